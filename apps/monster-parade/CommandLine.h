#pragma once
#include <cstdint>
#include <string>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    int frames = -1; // -1: until the game quits (headless: a default run)
    uint32_t seed = 1;
    std::string dataDir;
};

inline constexpr const char* kUsage =
    "Usage: monster-parade [options]\n"
    "\n"
    "Options:\n"
    "  --headless        run without a window on a fixed 1/60 s frame time\n"
    "  --frames N        stop after N frames (headless default: 600)\n"
    "  --seed S          seed of the game's random generator (default 1)\n"
    "  --data-dir DIR    where preferences and saves live\n"
    "                    (default $XDG_DATA_HOME/monster-parade)\n"
    "  --verbose         print info log lines too\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n";

// Returns false with a message on a bad command line.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
int RunHeadless(const CommandLine& cmd);
