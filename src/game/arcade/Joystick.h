#pragma once
// The floating on-screen joystick the arcade player walks by: touch 0 sets its
// centre where it goes down, dragging away deflects it (full deflection at
// `radiusInches`, the centre following a finger that drags further), and the
// host's arrow keys / WASD add their axes. Walking by it is switched on and
// off by InputHandler::isActive.
#include "platform/core/World.h"
#include "platform/math/Vector2.h"

namespace Game {

class Joystick : public engine::Component {
public:
    float radiusInches = 0.45f;

    float Horizontal() const { return _value.x; }
    float Vertical() const { return _value.y; }
    engine::Vector2 Direction() const { return _value; }
    // Where the finger went down and where the knob is, in screen pixels.
    bool isTouching() const { return _touching; }
    engine::Vector2 center() const { return _center; }
    engine::Vector2 knob() const { return _knob; }
    float radiusPixels() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector2 _value, _center, _knob;
    bool _touching = false;
};

} // namespace Game
