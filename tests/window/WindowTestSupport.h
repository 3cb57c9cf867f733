/*
 * Gives window tests a real desktop host driven by synthetic input, and reads back the pixels it
 * drew. Pushed events carry a mark that the SDL event filter looks for, then wait in SDL's queue
 * until the host steps a frame. Positions are in engine pixels with the origin at the bottom left,
 * and are converted on the way into SDL and on the way out of a capture. Call Capture before
 * sampling, since the samplers read the last captured frame.
 */
#pragma once
// A desktop host showing the gallery, with synthetic SDL input pushed through
// SDL's own event queue, and pixel sampling of captured frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/host/sdl/DesktopHost.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "tools/ArtGallery.h"

namespace wintest {

using namespace engine;

struct Rgb {
    int r = 0, g = 0, b = 0;
    // The weights add up to 10, so the result stays within 0 to 255: (255, 128, 0) gives (765 +
    // 768 + 0) / 10 = 153.
    int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// A fixed step with no pacing makes a frame count stand for the same game time on any machine: 60
// frames are one second. Focus loss must not pause the game, as other windows may take the focus.
inline DesktopOptions TestOptions() {
    DesktopOptions o;
    o.fixedFrameTime = 1.0f / 60.0f;
    o.audio = false;
    o.vsync = false;
    o.pauseOnFocusLoss = false;
    o.paceFrames = false;
    return o;
}

class GalleryWindow {
public:
    // Marks synthetic events (mouse `which`, touch id, window data1, key padding), so that the
    // X server's own pointer and focus changes (other test windows come and go) are dropped.
    static constexpr Sint32 kSynthetic = 0x5e57;

    explicit GalleryWindow(DesktopOptions o = TestOptions()) {
        // Installed before the host exists, so that events arriving while the window opens are
        // filtered too.
        SDL_SetEventFilter(KeepSynthetic, nullptr);
        host = std::make_unique<DesktopHost>(o);
        if (host->ok()) gallery = ArtGallery::Create();
    }
    ~GalleryWindow() {
        // The window goes first, while the filter is still in place; the filter is global to SDL
        // and must be removed for later tests.
        host.reset();
        SDL_SetEventFilter(nullptr, nullptr);
    }

    // SDL drops an event when its filter returns 0. SDL_PushEvent runs the filter as well, so a
    // pushed mouse, touch, key or focus event without the mark would be lost. Other kinds, such as
    // resize or quit, pass through.
    static int KeepSynthetic(void*, SDL_Event* e) {
        switch (e->type) {
        case SDL_MOUSEMOTION:
            return e->motion.which == static_cast<Uint32>(kSynthetic);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e->button.which == static_cast<Uint32>(kSynthetic);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return e->tfinger.touchId == kSynthetic;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // This padding field is one byte wide, so it holds just the high byte of kSynthetic.
            return e->key.padding2 == 0x5e;
        case SDL_WINDOWEVENT:
            if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                return e->window.data1 == kSynthetic;
            return 1;
        default:
            return 1;
        }
    }

    bool ok() const { return host->ok(); }
    void Run(int frames) { host->Run(frames); }

    // Engine pixels (origin bottom-left) to SDL window coordinates (origin top-left).
    SDL_Point ToWindow(Vector2 p) const {
        // Window size and pixel size can differ on high-density displays. With a 540x960 window of
        // 1080x1920 pixels, (270, 1440) becomes (135, 240).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(host->window(), &ww, &wh);
        float sx = static_cast<float>(ww) / static_cast<float>(host->pixelWidth());
        float sy = static_cast<float>(wh) / static_cast<float>(host->pixelHeight());
        return {static_cast<int>(p.x * sx),
                static_cast<int>((static_cast<float>(host->pixelHeight()) - p.y) * sy)};
    }

    // Only queues the event; the game sees it on a later Step. Motion and button events use
    // different members of the SDL union, hence the two branches.
    void PushMouse(Uint32 type, Vector2 p) {
        SDL_Point w = ToWindow(p);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(host->window());
            e.motion.which = static_cast<Uint32>(kSynthetic);
            e.motion.x = w.x;
            e.motion.y = w.y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(host->window());
            e.button.which = static_cast<Uint32>(kSynthetic);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = w.x;
            e.button.y = w.y;
        }
        SDL_PushEvent(&e);
    }

    void PushFinger(Uint32 type, SDL_FingerID finger, Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = kSynthetic;
        e.tfinger.fingerId = finger;
        // SDL finger positions are fractions of the window from its top left, so a point a quarter
        // of the way up gets y = 0.75.
        e.tfinger.x = p.x / static_cast<float>(host->pixelWidth());
        e.tfinger.y = 1.0f - p.y / static_cast<float>(host->pixelHeight());
        e.tfinger.pressure = 1.0f;
        SDL_PushEvent(&e);
    }

    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(host->window());
        e.window.event = event;
        // Focus events need this mark to get past KeepSynthetic.
        e.window.data1 = kSynthetic;
        SDL_PushEvent(&e);
    }

    void PushKey(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(host->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.padding2 = 0x5e;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }

    // Press and release fall in separate frames, so the UI sees the button held for one frame;
    // another frame follows for the response.
    void Click(Vector2 p) {
        PushMouse(SDL_MOUSEBUTTONDOWN, p);
        host->Step();
        PushMouse(SDL_MOUSEBUTTONUP, p);
        host->Step();
        host->Step();
    }

    void Drag(Vector2 from, Vector2 to, int steps = 8) {
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        host->Step();
        for (int i = 1; i <= steps; ++i) {
            // t ends at exactly 1, so the last motion reaches the target before the release. With
            // 8 steps the drag takes 11 frames.
            float t = static_cast<float>(i) / static_cast<float>(steps);
            PushMouse(SDL_MOUSEMOTION, from + (to - from) * t);
            host->Step();
        }
        PushMouse(SDL_MOUSEBUTTONUP, to);
        host->Step();
        host->Step();
    }

    // Draws one more frame and keeps its pixels.
    void Capture() {
        host->RequestCapture();
        host->Step();
    }

    // Pixel at engine coordinates (origin bottom-left) of the last capture.
    Rgb At(Vector2 p) const {
        int w = host->captureWidth(), h = host->captureHeight();
        // Captured rows run top to bottom: at height 100, y = 0 reads row 99. Points outside give
        // black, which looks the same as a black pixel.
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        const uint8_t* px = host->lastCapture().data() + (static_cast<size_t>(y) * w + x) * 4;
        return {px[0], px[1], px[2]};
    }

    // Average colour of a square of side 2*half around p.
    Rgb Average(Vector2 p, int half = 4) const {
        // Both ends are included, so half = 4 samples 9 x 9 = 81 pixels. Samples outside the
        // capture count as black and darken the result.
        long r = 0, g = 0, b = 0, n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                Rgb c = At(p + Vector2(static_cast<float>(dx), static_cast<float>(dy)));
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
    static Vector2 Center(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // A point at fractions (fx, fy) across a rectangle's screen box.
    static Vector2 Within(const RectTransform* rt, float fx, float fy) {
        // (0, 0) is corner 0, (1, 1) is corner 2, and (0.5, 0.5) equals Center.
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
    }

    std::unique_ptr<DesktopHost> host;
    // Stays null when the host failed to open, so check ok() first.
    ArtGallery* gallery = nullptr;
};

} // namespace wintest
