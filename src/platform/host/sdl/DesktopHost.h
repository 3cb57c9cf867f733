#pragma once
// Runs a world in an SDL2 window with an OpenGL context: the same World and
// engine systems as the headless host, with the GL renderer and the SDL audio
// backend swapped in. Each frame: poll SDL events (touches, the left mouse
// button as touch 0, arrow keys/WASD as joystick axes, window and lifecycle
// events), run one world frame, draw the optional debug UI, save a requested
// screenshot, present, then wait out the rest of the frame at the target frame
// rate (Time::targetFrameRate(), 60 when unset).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderer;
class Input;
class SdlAudioBackend;
class DesktopTextMeasurer;

struct DesktopOptions {
    int width = 720; // window size in screen coordinates (portrait by default)
    int height = 1280;
    std::string title; // the window's title; the application names itself
    bool vsync = true;
    bool resizable = true;
    bool hidden = false; // tests may run without showing the window
    uint32_t seed = 1;
    // Fixed frame time in seconds (0: real time). Screenshot runs use 1/60 so
    // the captured frame does not depend on the machine's speed.
    float fixedFrameTime = 0.0f;
    // Pause the world (and call onPause) while the window has lost focus.
    bool pauseOnFocusLoss = true;
    // Wait out the rest of each frame at the target frame rate (benchmarks turn it off).
    bool paceFrames = true;
    // Open the SDL audio device (the dummy driver where there is no sound card).
    bool audio = true;
    // After `screenshotFrames` frames, write the frame to this PNG and stop Run.
    std::string screenshotPath;
    int screenshotFrames = 0;
};

class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // False when the window or the GL context could not be created (see error()).
    bool ok() const { return _window != nullptr; }
    const std::string& error() const { return _error; }

    World& world() { return *_world; }
    Input& input() { return *_input; }
    GlRenderer* renderer() { return _renderer; }
    SDL_Window* window() { return _window; }
    const DesktopOptions& options() const { return _options; }

    // Lifecycle hooks the game sets: focus lost / app sent to the background
    // (pause and flush saves), focus back, and the window closing.
    std::function<void()> onPause;
    std::function<void()> onResume;
    std::function<void()> onQuit;
    // Draws debug windows with Dear ImGui each frame (ImGui is set up on first use).
    std::function<void()> onImGui;

    // One frame: events, world, debug UI, present, pacing. False once quitting.
    bool Step();
    // Steps until quit, `frames` frames (>= 0) or the screenshot is written; returns the exit code.
    int Run(int frames = -1);
    void RequestQuit() { _quit = true; }
    bool quitting() const { return _quit; }
    bool paused() const { return _paused; }
    int frame() const { return _frame; }

    // Writes the next drawn frame to a PNG (read back just before it is presented).
    void RequestScreenshot(std::string path) { _pendingScreenshot = std::move(path); }
    // Keeps a copy of the next drawn frame in lastCapture().
    void RequestCapture() { _captureNext = true; }
    // RGBA8 pixels of the last screenshot or capture, top row first, pixelWidth() x pixelHeight().
    const std::vector<uint8_t>& lastCapture() const { return _capture; }
    int captureWidth() const { return _captureWidth; }
    int captureHeight() const { return _captureHeight; }
    // Whether the options' screenshot was written (Run stops after the attempt either way).
    bool screenshotTaken() const { return _screenshotTaken; }

    // Drawable size in pixels (what Screen and Input use).
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }

    // Handles one SDL event as the event loop would (tests push synthetic ones through SDL_PushEvent).
    void HandleEvent(const SDL_Event& event);

private:
    bool CreateWindowAndContext();
    void UpdateScreen();
    void UpdateKeyAxes();
    void Pause();
    void Resume();
    void DrawImGui();
    int TouchSlot(int64_t fingerId, bool allocate);
    void PaceFrame();

    DesktopOptions _options;
    std::string _error;
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    std::unique_ptr<World> _world;
    Input* _input = nullptr;
    GlRenderer* _renderer = nullptr;
    std::unique_ptr<DesktopTextMeasurer> _measurer;
    bool _videoInit = false;
    bool _quit = false;
    bool _paused = false;
    bool _imguiReady = false;
    bool _screenshotAttempted = false;
    bool _screenshotTaken = false;
    bool _captureNext = false;
    std::string _pendingScreenshot;
    std::vector<uint8_t> _capture;
    int _captureWidth = 0, _captureHeight = 0;
    bool _mouseDown = false;
    int _frame = 0;
    int _pixelWidth = 0, _pixelHeight = 0;
    float _pointScale = 1.0f; // drawable pixels per window coordinate
    enum : uint8_t { kKeyLeft = 1, kKeyRight = 2, kKeyUp = 4, kKeyDown = 8 };
    uint8_t _keys = 0; // arrow keys and WASD held
    int64_t _fingers[9] = {};
    bool _fingerUsed[9] = {};
    uint64_t _lastCounter = 0;
    uint64_t _frameStart = 0;
};

} // namespace engine
