#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    bool gallery = false;
    bool lineup = false;
    bool factory = false;      // open the factory as soon as the menu stands
    bool fortuneWheel = false; // open the fortune wheel screen once the menu is up
    // Headless checks of the factory's saves (see scripts/kill-restore.sh).
    bool factoryWalk = false;   // walk the factory by itself, endlessly (implies factory)
    std::string factoryJournal; // write the factory's saved state and its writes here
    std::string checkRestore;   // the journal of a killed run to check the restored state against
    int frames = -1;            // -1: until the game quits (headless: a default run)
    uint32_t seed = 1;
    int previewLevel = -1; // a level id to preview, or -1
    std::string dataDir;
    std::string screenshot;
    std::string assetsDir; // empty: the build's assets folder
    std::string shotsDir;  // play by itself and write the runner's pictures here
    int level = 0;         // start on this level number (0: the saved one)
    // --autoplay: the bot plays `levels` levels (see RunAutoplay.h).
    bool autoplay = false;
    bool window = false;
    int levels = 1;
    std::string bot = "smart";
    std::string report; // with --autoplay, --shots names shotsDir
};

// Exit codes: 0 done, 1 failed to run (no window, no level), 2 bad command line or
// content, 3 the screenshot asked for was not written.
inline constexpr int kExitNoScreenshot = 3;

inline constexpr const char* kUsage =
    "Usage: monster-parade [options]\n"
    "\n"
    "Plays the game in a window (or, with --headless, without one).\n"
    "\n"
    "Options:\n"
    "  --headless           run without a window on a fixed 1/60 s frame time\n"
    "  --frames N           stop after N frames (headless default: 600)\n"
    "  --seed S             seed of the game's random generator (default 1)\n"
    "  --data-dir DIR       where preferences and saves live\n"
    "                       (default $XDG_DATA_HOME/monster-parade)\n"
    "  --screenshot FILE    write the frame after --frames N frames (default 1) to a PNG\n"
    "                       (needs a window; exit code 3 when it was not written)\n"
    "  --assets DIR         read the game content from DIR (default: the build's assets)\n"
    "  --shots DIR          play by itself and write pictures of a run to DIR: the menu,\n"
    "                       the run, a mystery gate's wheel, the end of the road\n"
    "  --level N            start on level number N (stored as the player's level)\n"
    "  --gallery            show the UI and art gallery instead of the game\n"
    "  --lineup             show every monster form of the catalogue side by side\n"
    "  --factory            open the factory as soon as the menu stands (as after a won level)\n"
    "  --fortune-wheel      open the fortune wheel screen once the menu is up (to look at it)\n"
    "  --factory-walk       headless: open the factory and walk it by itself, endlessly\n"
    "  --factory-journal FILE  headless: write the factory's saved state, every write to it\n"
    "                       and the state restored at the visit's start to FILE (JSON lines)\n"
    "  --check-restore FILE with --factory-journal: check the stored and the restored state\n"
    "                       against FILE, the journal of a run that was killed\n"
    "  --preview-level ID   build one level and show it (headless: print its road);\n"
    "                       with --screenshot, write an overview of the road\n"
    "  --autoplay           the bot plays levels from the saved level on, headless\n"
    "                       unless --window; one line per level and a summary\n"
    "    --levels N         how many levels (default 1)\n"
    "    --bot smart|careless  how the bot plays (default smart)\n"
    "    --report FILE      also write the levels as JSON\n"
    "    --shots DIR        with --autoplay: a PNG at every screen change and fight\n"
    "    --window           play in a window at real speed, to watch\n"
    "  --verbose            print info log lines too\n"
    "  --version            print the version and exit\n"
    "  --help               print this help and exit\n";

// Returns false with a message on a bad command line.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

namespace Game {
struct GameContent;
}
int RunHeadless(const CommandLine& cmd, std::shared_ptr<const Game::GameContent> content);
