#pragma once
// Turns the first finger on the screen into a per-frame drag in pixels and in
// inches, so steering feels the same on screens of any density. Only touch 0
// counts: a second finger is ignored, and when the finger being followed
// lifts while another stays down, the one left over starts afresh (no jump).
// On a keyboard, the held left/right keys (arrows or A/D) add a drag at a
// steady finger-like rate, so the runner steers as if a finger slid across
// the screen at keyboardInchesPerSecond.
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Game {

class Joystick;

class InputHandler : public engine::Component {
public:
    // Used when the platform reports no screen density: the density of a
    // baseline phone screen, so an inch of drag stays a plausible distance.
    static constexpr float kFallbackDpi = 160.0f;
    // Keyboard steering: the drag a held key stands for, in inches per second.
    static constexpr float kKeyboardInchesPerSecond = 1.6f;

    static inline InputHandler* Instance = nullptr;

    static float ScreenDPI() { return _screenDPI; }
    // This frame's drag; the first reader in a frame brings it up to date, so
    // readers see the current frame whatever order the components update in.
    static engine::Vector2 DeltaMousePosition() {
        Refresh();
        return _deltaMousePosition;
    }
    static engine::Vector2 DeltaMouseInchesPosition() { return DeltaMousePosition() / _screenDPI; }
    static engine::Camera* GameCamera() { return _gameCamera; }
    static void SetGameCamera(engine::Camera* gameCamera) { _gameCamera = gameCamera; }

    static bool GetMouseButtonDown();
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    static engine::Vector3 GetMousePosition();
    // The engine's screen density, kFallbackDpi when it reports none.
    static float GetScreenDPI();

    // The arcade mode's on-screen joystick; walking with it is allowed while isActive.
    Joystick* joystick = nullptr;
    bool isActive = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Refresh();
    static void Step(float unscaledDeltaTime);

    static inline int _updatedFrame = -1;
    static inline float _keyboardRate = kKeyboardInchesPerSecond;
    static inline float _screenDPI = kFallbackDpi;
    static inline engine::Vector2 _deltaMousePosition;
    static inline engine::Vector3 _lastMousePosition;
    static inline engine::Vector3 _firstMousePosition;
    static inline engine::Camera* _gameCamera = nullptr;
    static inline int _followedFinger = -1;
};

} // namespace Game
