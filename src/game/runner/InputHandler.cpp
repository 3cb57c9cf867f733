/*
 * Reads touch 0 and the horizontal key axis once per frame and keeps the resulting drag in static
 * state that any reader can query. Both the component's own update and the first reader in a frame
 * lead to the same step, and a frame stamp lets only the first of them do the work. The drag is
 * measured from the last position of the followed finger, whose id is remembered between frames.
 */
#include "game/runner/InputHandler.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace Game {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

namespace {
bool Held(TouchPhase p) {
    return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}
bool Lifted(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
} // namespace

bool InputHandler::GetMouseButtonDown() {
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool InputHandler::GetMouseButton() {
    return Input::touchCount() > 0 && Held(Input::GetTouch(0).phase);
}

bool InputHandler::GetMouseButtonUp() {
    return Input::touchCount() > 0 && Lifted(Input::GetTouch(0).phase);
}

engine::Vector3 InputHandler::GetMousePosition() {
    if (Input::touchCount() == 0) return {};
    engine::Vector2 p = Input::GetTouch(0).position;
    return {p.x, p.y, 0.0f};
}

float InputHandler::GetScreenDPI() {
    float dpi = engine::Screen::dpi();
    // The drag in inches is divided by this value, so zero, NaN and infinity must not get through.
    return std::isfinite(dpi) && dpi > 1.0f ? dpi : kFallbackDpi;
}

void InputHandler::Awake() {
    Instance = this;
    _screenDPI = GetScreenDPI();
    _gameCamera = engine::Camera::main();
    _deltaMousePosition = {};
    _followedFinger = -1;
    _updatedFrame = -1;
}

void InputHandler::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        _gameCamera = nullptr;
        // Refresh does nothing without an instance, so a drag left here would be reported to
        // readers on every later frame.
        _deltaMousePosition = {};
        _followedFinger = -1;
    }
}

void InputHandler::Update() {
    Refresh();
}

void InputHandler::Refresh() {
    if (!Instance) return;
    const int frame = engine::Time::frameCount();
    if (frame == _updatedFrame) return;
    _updatedFrame = frame;
    Step(engine::Time::unscaledDeltaTime());
}

void InputHandler::Step(float unscaledDeltaTime) {
    engine::Vector2 delta;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        engine::Vector3 p{t.position.x, t.position.y, 0.0f};
        // A new touch, or a finger that became touch 0 only now, starts without a jump.
        if (t.phase == TouchPhase::Began || t.fingerId != _followedFinger) {
            _firstMousePosition = p;
            _lastMousePosition = p;
        } else {
            delta = {p.x - _lastMousePosition.x, p.y - _lastMousePosition.y};
            _lastMousePosition = p;
        }
        // The lifting frame still delivers its last movement; after it no finger is followed, so
        // the next touch starts from its own position.
        _followedFinger = Lifted(t.phase) ? -1 : t.fingerId;
    } else {
        _followedFinger = -1;
    }
    const float keys = Input::keyAxes().x;
    // Scaling by frame time keeps the speed independent of frame rate: a key value of 1 at 1.6
    // inches per second, 160 dpi and a 0.02 s frame adds 5.12 pixels.
    if (keys != 0.0f) delta.x += keys * _keyboardRate * _screenDPI * unscaledDeltaTime;
    _deltaMousePosition = delta;
}

} // namespace Game
