/*
 * Combines touch 0 and the key axes into one direction of length at most 1. Update stores it for
 * the getters, measuring the touch from a centre kept between frames. OnDisable clears it so that
 * no old deflection lingers.
 */
#include "game/arcade/Joystick.h"

#include "platform/input/Input.h"

namespace Game {

using engine::Vector2;

float Joystick::radiusPixels() const {
    float r = radiusInches * engine::Screen::dpi();
    // The floor also keeps the divisor in Update above zero if the dpi is reported as 0.
    return r < 24.0f ? 24.0f : r;
}

void Joystick::OnDisable() {
    _value = {};
    _touching = false;
}

void Joystick::Update() {
    Vector2 touch;
    float r = radiusPixels();
    if (engine::Input::touchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        // Testing _touching as well sets a centre for a finger that was already down, as after a
        // disable.
        if (t.phase == engine::TouchPhase::Began || !_touching) {
            _center = t.position;
            _touching = true;
        }
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            _touching = false;
        } else {
            Vector2 d = t.position - _center;
            float m = d.magnitude();
            // With r = 72 and the finger 108 away, the centre moves 36 towards it, leaving a
            // deflection of 1.
            if (m > r) {
                // The base follows a finger that drags past the rim.
                _center = t.position - d * (r / m);
                d = t.position - _center;
                m = r;
            }
            touch = d / r;
            _knob = _center + d;
        }
    } else {
        _touching = false;
    }
    Vector2 v = touch + engine::Input::keyAxes();
    float m = v.magnitude();
    _value = m > 1.0f ? v / m : v;
}

} // namespace Game
