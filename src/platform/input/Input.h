#pragma once
// Touches, the mouse as pointer 0, the joystick axes and the screen. Hosts feed
// raw pointer events between frames; at the start of each frame the Input system
// turns them into the frame's touch list with phases, so a touch that begins
// and ends between two frames still reports Began, then Ended.
#include <array>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame
    Vector2 rawPosition;   // where it began
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0.0f;
    int tapCount = 1;
};

class Input final : public WorldSystem {
public:
    static constexpr float kFallbackDpi = 160.0f;
    static constexpr int kMaxTouches = 10;

    // --- host side ---
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    void CancelAll();
    // Joystick axes from keys (-1..1); the on-screen joystick adds these.
    void SetKeyAxes(Vector2 axes) { _keyAxes = axes; }
    void SetScreen(int width, int height, float dpi);
    void OnPhase(FramePhase phase) override;

    // --- game side (of the current world) ---
    static Input* Get();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 keyAxes();

    const std::vector<Touch>& touches() const { return _touches; }

private:
    struct Raw {
        int id = -1;
        Vector2 position;
        Vector2 start;
        Vector2 lastFramePosition;
        bool down = false;
        bool began = false; // pressed since the last frame
        bool released = false;
        bool reported = false; // Began already reported
    };
    Raw* Find(int id);

    std::array<Raw, kMaxTouches> _raw{};
    std::vector<Touch> _touches;
    Vector2 _mouse;
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    Vector2 _keyAxes;
};

// Screen size in pixels and its DPI (never 0).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
};

} // namespace engine
