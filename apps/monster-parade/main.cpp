// The game executable: parses the command line, loads and checks the content,
// and runs the game in a window or on the headless host.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/monster-parade/CommandLine.h"
#include "apps/monster-parade/FortuneWheelOpener.h"
#include "apps/monster-parade/GameSession.h"
#include "apps/monster-parade/PreviewWindow.h"
#include "apps/monster-parade/RunAutoplay.h"
#include "apps/monster-parade/RunWindow.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/LevelPreview.h"
#include "persistence/LevelSaveData.h"
#include "platform/core/Log.h"
#include "scenes/GameScenes.h"
#include "tools/MonsterLineup.h"

using namespace engine;

// Each mode returns as soon as it is chosen, so the order of the tests decides which option wins:
// help, version, preview, autoplay, then the windowed or headless game. Exit code 2 stands for a
// bad command line, rejected content or pictures that cannot be drawn in this mode.
int main(int argc, char** argv) {
    CommandLine cmd;
    std::string error;
    if (!ParseCommandLine(argc, argv, cmd, error)) {
        std::fprintf(stderr, "monster-parade: %s\nTry 'monster-parade --help'.\n", error.c_str());
        return 2;
    }
    if (cmd.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("monster-parade %s\n", MP_VERSION);
        return 0;
    }
    Log::SetEcho(true);
    Log::SetVerbose(cmd.verbose);

    const std::string assets =
        cmd.assetsDir.empty() ? Game::ContentLoader::DefaultAssetsDir() : cmd.assetsDir;
    // Both the preview and the headless game use this text to explain a screenshot that was not
    // written.
    const char* noScreenshot = HasWindowSupport() ? "a headless run cannot take screenshots"
                                                  : "this build has no window, so it cannot take screenshots";

    // Negative means no preview was asked for, so level 0 counts as a request. This branch comes
    // before the content check below and returns without loading content here; it passes on only
    // the assets folder.
    if (cmd.previewLevel >= 0) {
        // In a window: fly along the road, or write an overview of it.
        if (!cmd.headless && HasWindowSupport())
            return RunPreviewWindow(cmd.previewLevel, cmd.screenshot, cmd.seed, assets);
        Game::LevelPreviewOptions options;
        options.assetsDir = assets;
        options.screenshotPath = cmd.screenshot;
        options.seed = cmd.seed;
        if (!cmd.screenshot.empty()) {
            // The lambda copies only a pointer, which stays valid because both possible texts are
            // string literals. Its return value reports the missing picture as kExitNoScreenshot.
            options.present = [noScreenshot](engine::World&, const Game::LevelManager&,
                                             const Game::LevelPreviewOptions& o) {
                std::printf("preview: %s; no screenshot was written to %s\n", noScreenshot,
                            o.screenshotPath.c_str());
                return kExitNoScreenshot;
            };
        }
        return Game::RunLevelPreview(cmd.previewLevel, options);
    }

    // The game refuses to start on content the checker rejects.
    auto content = std::make_shared<Game::GameContent>();
    Game::ContentDiagnostics problems;
    if (!Game::ContentChecker::LoadAndCheck(assets, *content, problems)) {
        std::fprintf(stderr, "monster-parade: the game content in %s has problems:\n%s", assets.c_str(),
                     problems.Report().c_str());
        return 2;
    }

    // Autoplay is settled before the display and window tests, so none of them affects it.
    if (cmd.autoplay) return RunAutoplay(cmd, content);

    // Without a display there is no window to open: say so and play headless.
    const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // The gallery and the lineup are left out because they have no headless form; without a
    // display they still go on to RunWindow, which reports the failure to open.
    if (!cmd.headless && HasWindowSupport() && !haveDisplay && !cmd.gallery && !cmd.lineup) {
        std::printf("monster-parade: no display found; running the headless host instead.\n");
        cmd.headless = true;
    }
    // This has to follow the display test, which may just have switched the run to headless.
    if (!cmd.shotsDir.empty() && (cmd.headless || !HasWindowSupport())) {
        std::fprintf(stderr, "monster-parade: --shots draws its pictures in a window (try xvfb-run)\n");
        return 2;
    }
    // The gallery and the lineup count as windowed even with --headless or in a build without a
    // window, where RunWindow prints its error and returns 1.
    const bool windowed = cmd.gallery || cmd.lineup || (!cmd.headless && HasWindowSupport());
    // Refusing here avoids playing a whole headless run that could never produce the requested
    // picture.
    if (!windowed && !cmd.screenshot.empty()) {
        std::fprintf(stderr,
                     "monster-parade: %s; no screenshot was written to %s (run it with a display, for "
                     "example under xvfb-run)\n",
                     noScreenshot, cmd.screenshot.c_str());
        return kExitNoScreenshot;
    }
    if (windowed) {
        // The session is declared ahead of the RunWindow calls because run.flush refers to it; it
        // stays alive until they have returned.
        GameSession session(cmd.dataDir);
        WindowRun run;
        run.seed = cmd.seed;
        run.frames = cmd.frames;
        run.screenshot = cmd.screenshot;
        run.gallery = cmd.gallery;
        run.shotsDir = cmd.shotsDir;
        // The level is stored before RunWindow builds the game, so the scenes start with it in
        // place. RunHeadless stores it itself, after opening its journal, which is why this sits
        // inside the windowed branch.
        if (cmd.level > 0) Save::LevelSaveData::SetLevel(cmd.level);
        run.flush = [&session] { session.Flush(); };
        // With both options given the gallery wins, because RunWindow then ignores the setup
        // function.
        if (cmd.lineup)
            return RunWindow(run, [content](World& world) { BuildMonsterLineup(world, *content); });
        const bool openWheel = cmd.fortuneWheel;
        // The setup function runs inside RunWindow once the window is open. Scenes are registered
        // before the splash is loaded by index, and the lambda shares ownership of the content.
        return RunWindow(run, [content, factory = cmd.factory, openWheel](World& world) {
            Game::RegisterGameScenes(world.scenes(), content);
            if (factory) Game::OpenFactoryOnMenu(world.scenes());
            world.scenes().LoadSceneNow(Game::kSplashSceneIndex);
            if (openWheel) FortuneWheelOpener::Create();
        });
    }
    // A run sent here for lack of a display has cmd.headless set and has already printed its
    // reason, so this message is left for builds that have no window.
    if (!cmd.headless)
        std::printf("monster-parade: this build has no window; running the headless host instead.\n");
    return RunHeadless(cmd, content);
}
