/*
 * Lets the bot play a number of levels in a row and prints a line for each and a summary at the
 * end. The report path, the display and the pictures folder are tested before the session and the
 * host are made, so a long run does not end on a mistake that was visible at the start; these
 * cases return 2. The headless and the desktop host then share one level loop, which knows them
 * only as an input, a step function and an optional picture callback. The session must exist
 * before the first scene is loaded.
 */
#include "apps/monster-parade/RunAutoplay.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/monster-parade/CommandLine.h"
#include "apps/monster-parade/GameSession.h"
#include "apps/monster-parade/RunWindow.h"
#include "content/GameContent.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/LevelController.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweens.h"
#include "scenes/GameScenes.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/LevelRecord.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#endif

namespace fs = std::filesystem;
using namespace Game::Autoplay;

namespace {

// Whether a file can be written at `path`: its folder exists and takes a new file, and the
// path is not a folder. Leaves nothing behind.
bool CanWriteFile(const fs::path& path, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return why = "it is a folder", false;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) return why = "its folder does not exist", false;
    // The process id keeps two runs that test the same folder at once from touching each other's
    // file.
    const fs::path probe = folder / (".autoplay-probe-" + std::to_string(getpid()));
    {
        std::ofstream out(probe);
        if (!out) return why = "its folder cannot be written", false;
    }
    fs::remove(probe, ec);
    // An existing file needs a test of its own: a folder that takes new files can still hold a
    // read-only one.
    if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0)
        return why = "the file cannot be written", false;
    return true;
}

bool PrepareShotsFolder(const fs::path& dir, std::string& why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // What counts is whether the folder is there now, so one that existed before is as good as a
    // new one.
    if (!fs::is_directory(dir, ec)) return why = ec ? ec.message() : "it is not a folder", false;
    return CanWriteFile(dir / "probe.png", why);
}

// Writes the whole file next to its place and moves it there, so a reader never sees half of it.
bool WriteWhole(const fs::path& path, const std::string& text) {
    // Placed beside the target so that the rename stays within one file system, where it replaces
    // the old file in a single step.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Flushed by hand, because a full disk may show only when the buffered text is written
        // out. Returning here leaves an earlier report untouched.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// What a long run watches between levels: resident memory, live objects, running tweens and the
// listeners of the game's busiest notifications.
struct Counters {
    long residentKiB = 0;
    size_t objects = 0;
    int tweens = 0;
    int listeners = 0;
};

Counters Measure() {
    Counters c;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        // The first two numbers are the total and the resident size, both in pages. With pages of
        // 4096 bytes, 2560 resident pages give 10240 KiB. If the file cannot be opened or read,
        // the value stays 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
            c.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
    if (engine::World* w = engine::World::Current()) c.objects = w->objects().size();
    c.tweens = engine::Tweens::ActiveCount();
    c.listeners = Game::CurrencyController::OnMoneyHeldChanged.ListenerCount() +
                  Game::FollowersController::OnFollowerCountChanged.ListenerCount() +
                  Game::PlayerController::OnRoadFinished.ListenerCount() +
                  Game::PlayerController::OnEnteredLastSpline.ListenerCount() +
                  Game::FinishController::OnBattleFinished.ListenerCount() +
                  Game::FinishController::OnFightStarted.ListenerCount();
    return c;
}

// Here level is how many levels this run has played, not the number of the level in the game.
void PrintCounters(int level, const Counters& c) {
    std::printf("counters after %d levels: resident %.1f MiB, objects %zu, tweens %d, listeners %d\n", level,
                static_cast<double>(c.residentKiB) / 1024.0, c.objects, c.tweens, c.listeners);
}

// Levels played, won and lost, factory visits, error lines logged and the most memory resident
// at the end of any level so far.
void PrintRunCounts(const RunSummary& s, int errors, long maxResidentKiB) {
    // Lost is not counted by itself: 10 levels with 7 won print as 3 lost.
    std::printf("run after %d levels: won %d, lost %d, factory visits %d, errors %d, max resident %.1f MiB\n",
                s.levels, s.won, s.levels - s.won, s.factoryVisits, errors,
                static_cast<double>(maxResidentKiB) / 1024.0);
}

std::string ShotName(int index, int level, const std::string& what) {
    char name[96];
    // The leading zeros make the names sort in the order the pictures were taken: index 7 on level
    // 12 with "menu" gives 00007-level0012-menu.png. A text too long for the buffer is cut, not
    // written past its end.
    std::snprintf(name, sizeof name, "%05d-level%04d-%s.png", index, level, what.c_str());
    return name;
}

// Plays the levels on the given input and step; prints as it goes.
int PlayLevels(const CommandLine& cmd, engine::Input& input, const std::function<void()>& step,
               const std::function<void(const std::string&)>& shot) {
    AutoplayBot::Policy policy = AutoplayBot::Policy::Smart;
    AutoplayBot::ParsePolicy(cmd.bot, policy);
    AutoplaySession session(policy, cmd.seed, input, step);
    int shots = 0;
    if (shot)
        session.onMoment = [&](const std::string& what) {
            // The level is read when the picture is taken, since it changes during the run. The
            // numbering starts at 1 and runs on across levels.
            shot(ShotName(++shots, Save::LevelSaveData::GetLevel(), what));
        };
    if (!session.WaitForMenu()) {
        std::fprintf(stderr, "monster-parade: autoplay: the menu did not come\n");
        return 1;
    }
    // The records are kept for the report only, so a long run holds nothing that grows.
    std::vector<LevelRecord> records;
    RunSummary summary;
    long long frames = 0;
    int errors = 0;
    long maxResidentKiB = 0;
    const bool longRun = cmd.levels >= 100;
    const auto start = std::chrono::steady_clock::now();
    int code = 0;
    for (int i = 0; i < cmd.levels; ++i) {
        LevelRecord r = session.PlayLevel();
        Add(summary, r);
        frames += r.frames;
        if (!cmd.report.empty()) records.push_back(r);
        std::printf("%s\n", FormatLine(r).c_str());
        // Long runs print what they hold every hundred levels (and after the first), and the
        // run's counts every thousand.
        if (longRun) {
            // The errors are added up before the log is cleared. In the other order they would be
            // lost, and without clearing, the same entries would be counted again after the next
            // level.
            errors += engine::Log::Count(engine::Log::Level::Error);
            engine::Log::Clear();
            const Counters now = Measure();
            maxResidentKiB = std::max(maxResidentKiB, now.residentKiB);
            // Prints after levels 1, 100, 200 and so on; the first line gives a base to compare
            // the later ones with. The maximum above is still updated after each level.
            if (i == 0 || (i + 1) % 100 == 0) PrintCounters(i + 1, now);
            if ((i + 1) % 1000 == 0) PrintRunCounts(summary, errors, maxResidentKiB);
        }
        // Keeps output that goes to a file or pipe up to date, even if the run is killed later.
        std::fflush(stdout);
        // The stuck level has already been added to the summary and the records, so both still
        // include it after the break.
        if (r.stuck) {
            std::fprintf(stderr, "monster-parade: autoplay: level %d (id %d) did not end; stopping\n",
                         r.played, r.levelId);
            code = 1;
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", FormatSummary(summary).c_str());
    // A frame stands for 1/60 s of game time, so 7200 frames print as 120.0 s however long they
    // really took.
    std::printf("autoplay: %lld frames (%.1f s of game time) in %.2f s\n", frames,
                static_cast<double>(frames) / 60.0, seconds);
    if (!cmd.report.empty() && !WriteWhole(cmd.report, ReportJson(cmd.bot, cmd.seed, records))) {
        std::fprintf(stderr, "monster-parade: cannot write the report '%s'\n", cmd.report.c_str());
        return 1;
    }
    return code;
}

} // namespace

int RunAutoplay(const CommandLine& cmd, std::shared_ptr<const Game::GameContent> content) {
    std::string why;
    if (!cmd.report.empty() && !CanWriteFile(cmd.report, why)) {
        std::fprintf(stderr, "monster-parade: cannot write the report '%s': %s\n", cmd.report.c_str(),
                     why.c_str());
        return 2;
    }
    // Pictures need a window as well, even when nobody watches; with --shots alone it is opened
    // hidden.
    const bool wantWindow = cmd.window || !cmd.shotsDir.empty();
    const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (wantWindow && (!HasWindowSupport() || !haveDisplay)) {
        std::fprintf(stderr, "monster-parade: %s needs a display (run it under xvfb-run when headless)\n",
                     cmd.window ? "--window" : "--shots");
        return 2;
    }
    if (!cmd.shotsDir.empty() && !PrepareShotsFolder(cmd.shotsDir, why)) {
        std::fprintf(stderr, "monster-parade: cannot use the shots folder '%s': %s\n", cmd.shotsDir.c_str(),
                     why.c_str());
        return 2;
    }

    GameSession session(cmd.dataDir);
    // Comes after the session, which sets up the stores, and before the first scene, so the game
    // starts on this level. 0 keeps the saved one.
    if (cmd.level > 0) Save::LevelSaveData::SetLevel(cmd.level);
    if (!wantWindow) {
        engine::HeadlessHost::Options options;
        options.seed = cmd.seed;
        engine::HeadlessHost host(options);
        Game::RegisterGameScenes(host.world().scenes(), std::move(content));
        host.world().scenes().LoadSceneNow(Game::kSplashSceneIndex);
        return PlayLevels(
            cmd, host.input(), [&host] { host.Step(); }, nullptr);
    }
#ifdef MP_HAVE_WINDOW
    engine::DesktopOptions o;
    o.title = "monster-parade autoplay";
    o.seed = cmd.seed;
    o.fixedFrameTime = 1.0f / 60.0f; // the same frames as headless; paced to real time in a window
    o.hidden = !cmd.window;
    // With --window the frames are paced so that one can watch. For pictures alone, neither pacing
    // nor vsync holds the run back.
    o.paceFrames = cmd.window;
    o.vsync = cmd.window;
    o.pauseOnFocusLoss = false;
    engine::DesktopHost host(o);
    if (!host.ok()) {
        std::fprintf(stderr, "monster-parade: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    host.onPause = [&session] { session.Flush(); };
    Game::RegisterGameScenes(host.world().scenes(), std::move(content));
    host.world().scenes().LoadSceneNow(Game::kSplashSceneIndex);
    const fs::path dir = cmd.shotsDir;
    // Stays empty without --shots, which the level loop takes as a wish for no pictures.
    std::function<void(const std::string&)> shot;
    if (!cmd.shotsDir.empty())
        shot = [&host, dir](const std::string& name) { host.RequestScreenshot((dir / name).string()); };
    return PlayLevels(
        cmd, host.input(),
        [&host, &session] {
            if (!host.Step()) { // the window was closed
                // std::exit does not destroy local objects, so the session's destructor will not
                // run and the saved values have to be flushed here.
                session.Flush();
                std::exit(0);
            }
        },
        shot);
#else
    return 1;
#endif
}
