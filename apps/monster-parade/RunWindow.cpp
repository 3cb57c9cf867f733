/*
 * Opens a DesktopHost, fills its world with either the gallery or whatever the caller's setup
 * function builds, and runs it to an exit code. A run with a pictures folder takes its own path: a
 * CaptureDirector requests the pictures and ends the run, and the code tells whether it completed.
 * Without window support compiled in, RunWindow only prints an error and returns 1.
 */
#include "apps/monster-parade/RunWindow.h"

#include <cstdio>
#include <filesystem>

#include "apps/monster-parade/AppIdentity.h"
#include "apps/monster-parade/CommandLine.h"
#include "platform/core/Log.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#include "tools/ArtGallery.h"
#include "tools/CaptureDirector.h"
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
    if (!run.screenshot.empty() || !run.shotsDir.empty()) {
        // A capture must not depend on the machine's speed or on window focus.
        o.screenshotPath = run.screenshot;
        // With a screenshot path, a count of 0 or the default -1 becomes 1, so the first frame is
        // taken, while 90 stays 90. Without a path it is 0, as the pictures folder asks for its
        // images through the director instead.
        o.screenshotFrames = run.screenshot.empty() ? 0 : (run.frames > 0 ? run.frames : 1);
        o.fixedFrameTime = 1.0f / 60.0f;
        o.pauseOnFocusLoss = false;
    }
    engine::DesktopHost host(o);
    if (!host.ok()) {
        std::fprintf(stderr, "monster-parade: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    // Pause and quit share one function, so it has to bear being called more than once in a run.
    if (run.flush) {
        host.onPause = run.flush;
        host.onQuit = run.flush;
    }
    if (run.gallery)
        engine::ArtGallery::Create();
    else if (setupGame)
        setupGame(host.world());
    if (!run.shotsDir.empty()) {
        // The pictures' folder is made up front, so a missing one fails here and not picture by picture.
        std::error_code ec;
        // The error code is not tested, since what counts is whether a folder stands there
        // afterwards; one that existed already passes too.
        std::filesystem::create_directories(run.shotsDir, ec);
        if (!std::filesystem::is_directory(run.shotsDir, ec)) {
            std::fprintf(stderr, "monster-parade: --shots %s: not a folder that can be made\n",
                         run.shotsDir.c_str());
            return 2;
        }
        engine::GameObject* go = engine::GameObject::Create("CaptureDirector");
        // Capturing spans the menu and a run, so the director's object has to outlive scene
        // changes.
        host.world().DontDestroyOnLoad(go);
        auto* director = go->AddComponent<Game::CaptureDirector>();
        director->moments = Game::CaptureDirector::RunnerMoments();
        director->input = &host.input();
        const std::string dir = run.shotsDir;
        // The host is held by reference, which holds because Run returns before this function's
        // locals go away.
        director->capture = [&host, dir](const std::string& name) {
            host.RequestScreenshot(dir + "/" + name + ".png");
            std::printf("monster-parade: %s/%s.png\n", dir.c_str(), name.c_str());
        };
        // This stays false until the director reports a complete set, so a window closed early
        // gives exit code 1.
        bool all = false;
        director->quit = [&host, &all](bool complete) {
            all = complete;
            host.RequestQuit();
        };
        // No frame limit is passed: run.frames plays no part here, and the director's quit ends
        // the run.
        host.Run(-1);
        if (!all) std::fprintf(stderr, "monster-parade: not every picture was taken\n");
        return all ? 0 : 1;
    }
    // When a screenshot is wanted, run.frames has already gone into screenshotFrames, so it is not
    // also used as a limit that could end the run before the picture.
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
