// The game executable: parses the command line and runs the game on the
// headless host or, where this build has one, in a window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/monster-parade/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

using namespace engine;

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

    if (!cmd.headless) {
        std::printf("monster-parade: this build has no window yet; running the headless host instead.\n");
        cmd.headless = true;
    }
    return RunHeadless(cmd);
}
