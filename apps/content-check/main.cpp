// The designers' content checker: loads the assets folder and reports every
// problem the game would run into, one per line with its file and field.
#include <cstdio>
#include <cstring>
#include <string>

#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "persistence/RemoteConfigValues.h"

namespace {

constexpr const char* kUsage =
    "Usage: content-check [options]\n"
    "\n"
    "Checks the game's content: the stage table and templates, the level records,\n"
    "the monster catalogue and the environment, against the level lists in force.\n"
    "\n"
    "Options:\n"
    "  --assets DIR              the assets folder (default: this build's)\n"
    "  --level-order LIST        check against this levelOrder instead of the default\n"
    "  --repeating-levels LIST   check against this repeatingLevels instead of the default\n"
    "  --help                    print this help and exit\n";

} // namespace

// Exits with 0 when no problem was collected, 1 when there is at least one and 2 for a bad option,
// so a script can tell broken content from a wrong call.
int main(int argc, char** argv) {
    std::string dir = Game::ContentLoader::DefaultAssetsDir();
    // Both lists are copied, so the options replace them for this check only and the configured
    // values stay as they are.
    std::string order = Game::RemoteConfigValues::levelOrder;
    std::string repeat = Game::RemoteConfigValues::repeatingLevels;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. At the end of the line it returns null; the conditions below then fall through
        // to the last else, and a lone --assets is reported as a bad option.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--assets" && (v = value())) {
            dir = v;
        } else if (a == "--level-order" && (v = value())) {
            order = v;
        } else if (a == "--repeating-levels" && (v = value())) {
            repeat = v;
        } else {
            std::fprintf(stderr, "content-check: bad option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    Game::GameContent content;
    Game::ContentDiagnostics problems;
    // Check runs whatever Load has found, and both are handed the same collector, so one run can
    // report the problems of both.
    Game::ContentLoader::Load(dir, content, problems);
    Game::ContentChecker::Check(content, order, repeat, problems);
    if (!problems.ok()) {
        std::fputs(problems.Report().c_str(), stdout);
        std::printf("content-check: %d problem(s) in %s\n", problems.count(), dir.c_str());
        return 1;
    }
    std::printf("content-check: %s is fine: %zu levels, %zu stage templates, %zu monster kinds, %zu follower "
                "templates, %zu arenas\n",
                dir.c_str(), content.levels.size(), content.stageTemplates.size(),
                content.monsters.followers.size(), content.monsters.generatedFollowers.size(),
                content.environment.arenas.size());
    return 0;
}
