#include "apps/monster-parade/RunWindow.h"

#include <cstdio>

#include "apps/monster-parade/AppIdentity.h"
#include "apps/monster-parade/CommandLine.h"
#include "platform/core/Log.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#include "tools/ArtGallery.h"
#endif

bool HasWindowSupport() {
#ifdef MP_HAVE_WINDOW
    return true;
#else
    return false;
#endif
}

int RunWindow(const WindowRun& run, const std::function<void(engine::World&)>& setupGame) {
#ifdef MP_HAVE_WINDOW
    engine::DesktopOptions o;
    o.title = AppIdentity::Title;
    o.width = run.width;
    o.height = run.height;
    o.seed = run.seed;
    o.vsync = run.vsync;
    if (!run.screenshot.empty()) {
        // A capture must not depend on the machine's speed or on window focus.
        o.screenshotPath = run.screenshot;
        o.screenshotFrames = run.frames > 0 ? run.frames : 1;
        o.fixedFrameTime = 1.0f / 60.0f;
        o.pauseOnFocusLoss = false;
    }
    engine::DesktopHost host(o);
    if (!host.ok()) {
        std::fprintf(stderr, "monster-parade: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    if (run.flush) {
        host.onPause = run.flush;
        host.onQuit = run.flush;
    }
    if (run.gallery)
        engine::ArtGallery::Create();
    else if (setupGame)
        setupGame(host.world());
    int code = host.Run(run.screenshot.empty() ? run.frames : -1);
    if (!run.screenshot.empty() && !host.screenshotTaken()) return kExitNoScreenshot;
    return code;
#else
    (void)run;
    (void)setupGame;
    std::fprintf(stderr, "monster-parade: this build has no window support\n");
    return 1;
#endif
}
