/*
 * Owns the window, the GL context and the world, and drives them one frame at a time. The
 * constructor builds the world first, then video, renderer, text measurer and audio; the
 * destructor takes them down in an order that keeps the GL context alive while anything still uses
 * it. Step polls SDL events into Input and the key bits, runs the world, draws the debug UI, reads
 * back any requested capture and presents. Window size, pixel scale and held keys are shared
 * between the event handlers and the frame. Run repeats Step and makes sure the quit hook gets its
 * call.
 */
#include "platform/host/sdl/DesktopHost.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineSystems.h"
#include "platform/host/sdl/DesktopTextMeasurer.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/ui/EventSystem.h"

#if __has_include(<imgui.h>)
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#define MP_HAVE_IMGUI 1
#endif

namespace engine {

namespace {

// Desktop monitors report ~96 dpi; phones far more. Used when SDL has no figure.
constexpr float kDesktopDpi = 96.0f;

// The software GL driver allocates and frees a vertex buffer of about 100 KiB for
// every instance it draws. With the C library's defaults each free hands the top of
// the heap back to the system and the next allocation faults fresh pages in again,
// which doubled the main thread's share of a crowded frame. Freed memory up to these
// sizes stays with the process for reuse.
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // The static initialiser runs the calls once per process, however many hosts are made, because
    // mallopt settings are process-wide. Blocks under 8 MiB then come from the heap rather than
    // their own mapping, and the heap top is trimmed only beyond 64 MiB of free space.
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 8 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)once;
#endif
}

} // namespace

DesktopHost::DesktopHost(DesktopOptions options) : _options(std::move(options)) {
    KeepFreedMemoryForReuse();
    // Touches and the mouse are separate pointers: no synthetic copies of either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    // The world and Input are made before anything in SDL can fail, so world() can still be used
    // when ok() is false.
    _world = std::make_unique<World>(_options.seed);
    InstallEngineSystems(*_world);
    _input = _world->GetSystem<Input>();

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = Log::Str("SDL video failed: ", SDL_GetError());
        Log::Error(_error);
        return;
    }
    // Set before the window is tried, so the destructor shuts the subsystems down even when window
    // creation fails.
    _videoInit = true;
    if (!CreateWindowAndContext()) {
        Log::Error(_error);
        return;
    }

    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Initialize()) {
        _error = "GL renderer failed to initialise";
        Log::Error(_error);
        return;
    }
    // Ownership moves to RenderWorld on the next line; this raw pointer stays usable only while
    // _world lives.
    _renderer = renderer.get();
    _world->GetSystem<RenderWorld>()->SetBackend(std::move(renderer));
    // The measurer holds a reference to the renderer's own font library, and EventSystem gets a
    // plain pointer to the measurer, which this host owns.
    if (_renderer->fonts().hasFonts()) {
        _measurer = std::make_unique<DesktopTextMeasurer>(_renderer->fonts());
        if (EventSystem* es = _world->GetSystem<EventSystem>()) es->SetTextMeasurer(_measurer.get());
    }

    if (_options.audio) {
        if (AudioSystem* audio = _world->GetSystem<AudioSystem>()) {
            auto backend = std::make_unique<SdlAudioBackend>(
                audio->mixer(), [](std::string_view line) { Log::Warning(line); });
            backend->Open();
            // The reason has to be read here, because the move below leaves `backend` empty.
            if (!backend->NoDeviceReason().empty()) Log::Info("audio: " + backend->NoDeviceReason());
            audio->SetBackend(std::move(backend));
        }
    }
    // Gives Input its real screen size and DPI before the first frame runs.
    UpdateScreen();
    // Start-up time is left out of the first frame's delta.
    _lastCounter = SDL_GetPerformanceCounter();
}

// ImGui goes first because its GL shutdown needs the context and its SDL shutdown the window. The
// measurer is then detached from EventSystem, since it refers to fonts that go away with the
// world's renderer. Context, window and SDL follow in the reverse order of their creation, each
// only if it was made.
DesktopHost::~DesktopHost() {
#ifdef MP_HAVE_IMGUI
    if (_imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
#endif
    // The world (and with it the renderer's GL objects and the audio device) goes first.
    if (_world)
        if (EventSystem* es = _world->GetSystem<EventSystem>()) es->SetTextMeasurer(nullptr);
    _world.reset();
    _measurer.reset();
    if (_glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Tries each context type with a window of its own. On failure _window ends up null, which is what
// ok() tests, and _error holds the last reason.
bool DesktopHost::CreateWindowAndContext() {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Desktop 3.3 core first, OpenGL ES 3.0 second: the shaders suit both.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    // SDL reads these attributes when it creates the window as well as the context, so they are
    // set before both, and a failed attempt needs a new window rather than only a new context.
    for (const Attempt& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _options.width, _options.height, flags);
        // A missing window ends the search at once; only a failed context leads to the second
        // attempt.
        if (!_window) {
            _error = Log::Str("SDL window failed: ", SDL_GetError());
            return false;
        }
        _glContext = SDL_GL_CreateContext(_window);
        if (_glContext) break;
        _error = Log::Str("GL context failed: ", SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_glContext) return false;
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_glContext));
    // A failure is logged only when vsync was wanted. PaceFrame runs with or without vsync, so the
    // frame rate stays limited.
    if (SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0) != 0 && _options.vsync)
        Log::Info("vsync unavailable: pacing frames by timer");
    Log::Info(Log::Str("GL: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

// Window coordinates and drawable pixels differ on high-DPI displays. A 720x1280 window with a
// 1440x2560 drawable gives _pointScale 2, which HandleEvent uses to turn mouse positions into
// pixels.
void DesktopHost::UpdateScreen() {
    if (!_window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
    // Without a usable drawable size the window size stands in, at least 1 by 1, so later
    // divisions and viewports never see zero.
    if (_pixelWidth <= 0 || _pixelHeight <= 0) {
        _pixelWidth = std::max(ww, 1);
        _pixelHeight = std::max(wh, 1);
    }
    _pointScale = ww > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(ww) : 1.0f;
    // The display's figure when it is plausible, else a desktop default scaled by the
    // high-DPI factor; Input keeps its own fallback for anything below 1.
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(_window);
    // Writing the test as !(ddpi >= 50) also rejects NaN. With _pointScale 2 the fallback is 96 *
    // 2 = 192.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi >= 50.0f) ||
        ddpi > 1000.0f)
        ddpi = kDesktopDpi * _pointScale;
    _input->SetScreen(_pixelWidth, _pixelHeight, ddpi);
}

// Works from the keys held now rather than from events, once per unpaused frame. Opposite keys
// cancel to 0.
void DesktopHost::UpdateKeyAxes() {
    float x = 0.0f, y = 0.0f;
    if (_keys & kKeyLeft) x -= 1.0f;
    if (_keys & kKeyRight) x += 1.0f;
    if (_keys & kKeyDown) y -= 1.0f;
    if (_keys & kKeyUp) y += 1.0f;
    // Scaling by 1/sqrt(2) keeps a diagonal at length 1: Left and Up give about (-0.707, 0.707),
    // not the longer (-1, 1).
    if (x != 0.0f && y != 0.0f) {
        x *= 0.70710678f;
        y *= 0.70710678f;
    }
    _input->SetKeyAxes({x, y});
}

// Maps SDL's 64-bit finger ids to slots 0 to 8. Callers add 1, giving pointer ids 1 to 9 and
// leaving 0 to the mouse, which together fill Input's ten touches. A tenth finger gets -1 and its
// events are dropped.
int DesktopHost::TouchSlot(int64_t fingerId, bool allocate) {
    for (int i = 0; i < 9; ++i)
        if (_fingerUsed[i] && _fingers[i] == fingerId) return i;
    // Motion and release never claim a slot, so a finger that was down when Pause cleared the
    // slots is ignored until it presses again.
    if (!allocate) return -1;
    for (int i = 0; i < 9; ++i)
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingers[i] = fingerId;
            return i;
        }
    return -1;
}

void DesktopHost::HandleEvent(const SDL_Event& e) {
#ifdef MP_HAVE_IMGUI
    if (_imguiReady) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        ImGuiIO& io = ImGui::GetIO();
        bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
        // Presses and wheel turns over a debug window stay out of the game. Motion and releases
        // still pass, so a drag that began in the game can finish over a debug window.
        if (mouse && io.WantCaptureMouse) return;
    }
#endif
    // Engine pointers are drawable pixels with the origin at the bottom-left.
    auto fromWindow = [this](int x, int y) {
        return Vector2(static_cast<float>(x) * _pointScale,
                       static_cast<float>(_pixelHeight) - static_cast<float>(y) * _pointScale);
    };
    // SDL gives finger positions as fractions of the window, so they scale by the drawable size
    // directly: (0.5, 0.25) on 1440x2560 becomes (720, 1920).
    auto fromTouch = [this](float x, float y) {
        return Vector2(x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight));
    };
    switch (e.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_APP_TERMINATING:
        _quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_LOWMEMORY:
        Pause();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        Resume();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Held keys are dropped even when pauseOnFocusLoss is off. Minimizing pauses whatever
            // that option says.
            _keys = 0;
            if (_options.pauseOnFocusLoss || e.window.event == SDL_WINDOWEVENT_MINIMIZED) Pause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // Restoring a window may send both events; Resume ignores the second.
            Resume();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Other keys leave this at 0, and both updates below then change nothing. Scancodes name
        // physical positions, so the WASD cluster stays in place on other keyboard layouts.
        uint8_t bit = 0;
        switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            bit = kKeyLeft;
            break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            bit = kKeyRight;
            break;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            bit = kKeyUp;
            break;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            bit = kKeyDown;
            break;
        default:
            break;
        }
        if (e.type == SDL_KEYDOWN)
            _keys |= bit;
        else
            _keys &= static_cast<uint8_t>(~bit);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            _mouseDown = true;
            _input->PointerDown(0, fromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // Hovering is not reported: without a held button there is no pointer 0 to move.
        if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
            _input->PointerMove(0, fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so one whose press went to the debug UI
        // or was cleared by Pause is ignored.
        if (e.button.button == SDL_BUTTON_LEFT && _mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
            _mouseDown = false;
            _input->PointerUp(0, fromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_FINGERDOWN: {
        int slot = TouchSlot(e.tfinger.fingerId, true);
        if (slot >= 0) _input->PointerDown(slot + 1, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        int slot = TouchSlot(e.tfinger.fingerId, false);
        if (slot >= 0) _input->PointerMove(slot + 1, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        int slot = TouchSlot(e.tfinger.fingerId, false);
        if (slot >= 0) {
            _input->PointerUp(slot + 1, fromTouch(e.tfinger.x, e.tfinger.y));
            _fingerUsed[slot] = false;
        }
        break;
    }
    default:
        break;
    }
}

// The early return keeps onPause to one call per pause, even when focus loss and minimizing both
// arrive. No world frame runs while paused, so Input turns cancelled pointers into Ended touches
// only once frames run again.
void DesktopHost::Pause() {
    if (_paused) return;
    _paused = true;
    // A held pointer would otherwise stay down while the window is away.
    _input->CancelAll();
    _input->SetKeyAxes({});
    _keys = 0;
    _mouseDown = false;
    for (bool& used : _fingerUsed)
        used = false;
    if (onPause) onPause();
}

void DesktopHost::Resume() {
    // Gaining focus without an earlier pause, as when the window first opens, must not call
    // onResume.
    if (!_paused) return;
    _paused = false;
    // The time spent away is not a frame.
    _lastCounter = SDL_GetPerformanceCounter();
    if (onResume) onResume();
}

// Sets ImGui up on the first frame that has a hook, then draws over the finished world frame. Step
// reads captures after this, so they include the debug UI.
void DesktopHost::DrawImGui() {
#ifdef MP_HAVE_IMGUI
    if (!onImGui) return;
    if (!_imguiReady) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        // Keeps ImGui from loading or saving its layout file.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(_window, _glContext);
        // The GLSL version line has to match the kind of context that was created, ES 3.0 or
        // desktop 3.3.
        _imguiReady = ImGui_ImplOpenGL3_Init(_renderer->isEs() ? "#version 300 es" : "#version 330");
        if (!_imguiReady) {
            Log::Warning("debug UI unavailable");
            // Dropping the hook stops the set-up from being tried again every frame.
            onImGui = nullptr;
            return;
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    onImGui();
    ImGui::Render();
    glViewport(0, 0, _pixelWidth, _pixelHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#endif
}

// Returns false when there is no window or the host is quitting, and true after a paused step even
// though nothing was drawn.
bool DesktopHost::Step() {
    if (!ok()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (_quit) {
        if (onQuit) {
            // The hook is copied and cleared before the call, so it runs once: neither Run nor a
            // nested Step can call it again.
            auto fn = onQuit;
            onQuit = nullptr;
            fn();
        }
        return false;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float real = static_cast<float>(static_cast<double>(now - _lastCounter) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
    _lastCounter = now;
    _frameStart = now;
    // _lastCounter has already moved on, so paused time does not build up. Events are polled about
    // 20 times a second here, and _frame does not advance.
    if (_paused) {
        // Nothing moves while away; keep the window responsive without spinning.
        SDL_Delay(50);
        return true;
    }
    UpdateKeyAxes();
    // A fixed time replaces the measured one. Otherwise a stall is capped, so a 2 s hitch advances
    // the world by 0.25 s only.
    float dt = _options.fixedFrameTime > 0.0f ? _options.fixedFrameTime : std::min(real, 0.25f);
    // Static accessors such as Input::touchCount() look up the current world, so this one must be
    // current before its frame runs.
    _world->MakeCurrent();
    _world->Frame(dt);
    DrawImGui();
    ++_frame;
    bool optionsScreenshot = false;
    // _frame already counts the frame just drawn: a setting of 30 captures the 30th, and 0
    // captures the first. The flag limits this to one attempt.
    if (!_options.screenshotPath.empty() && !_screenshotAttempted && _frame >= _options.screenshotFrames) {
        _pendingScreenshot = _options.screenshotPath;
        _screenshotAttempted = true;
        optionsScreenshot = true;
    }
    if (_captureNext || !_pendingScreenshot.empty()) {
        _captureNext = false;
        _captureWidth = _pixelWidth;
        _captureHeight = _pixelHeight;
        // The pixels must be read before the swap, since the back buffer's contents are undefined
        // afterwards. One read serves both a capture and a screenshot request.
        ReadFramebuffer(_captureWidth, _captureHeight, _capture);
        if (!_pendingScreenshot.empty()) {
            if (WritePng(_pendingScreenshot, _captureWidth, _captureHeight, _capture)) {
                Log::Info(Log::Str("screenshot written: ", _pendingScreenshot));
                if (optionsScreenshot) _screenshotTaken = true;
            } else
                Log::Error(Log::Str("could not write screenshot ", _pendingScreenshot));
            // A failed write is logged and dropped, not retried on the next frame.
            _pendingScreenshot.clear();
        }
    }
    SDL_GL_SwapWindow(_window);
    PaceFrame();
    // A RequestQuit made during this frame ends the loop here without the hook having run; Run
    // calls it then.
    return !_quit;
}

void DesktopHost::PaceFrame() {
    if (!_options.paceFrames) return;
    if (_options.fixedFrameTime > 0.0f && !_options.screenshotPath.empty()) return; // capture runs flat out
    int fps = Time::targetFrameRate();
    if (fps <= 0) fps = 60;
    // At 60 fps the budget is about 16.7 ms, counted from just after event polling, so world,
    // drawing and a blocking swap all use it up. A frame that is already over it does not wait.
    double budget = 1.0 / fps;
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / freq;
        double left = budget - spent;
        if (left <= 0.0) break;
        // Sleep most of the remainder, then spin the last millisecond for an even cadence.
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        else
            break;
    }
}

// A negative count runs until quit, and 0 runs nothing. Paused steps count towards `frames`. The
// result is 1 only when there is no window.
int DesktopHost::Run(int frames) {
    if (!ok()) return 1;
    int ran = 0;
    while (frames < 0 || ran < frames) {
        if (!Step()) break;
        ++ran;
        // Tests the attempt rather than its success, so a PNG that cannot be written still ends
        // the run.
        if (_screenshotAttempted) break;
    }
    // Covers a quit requested during a frame. If Step already ran the hook, onQuit is empty and
    // this is skipped.
    if (_quit && onQuit) {
        auto fn = onQuit;
        onQuit = nullptr;
        fn();
    }
    // Error lines are the game's to judge; the host reports only that it ran.
    return 0;
}

} // namespace engine
