/*
 * Turns the argument list into a CommandLine in one pass from left to right. A flag sets its
 * field, an option with a value takes the next argument through a local helper, and numbers go
 * through one strict parser with a range per option. The first mistake ends the pass with false
 * and a message, while fields set before it keep their new values. When an option with a value is
 * repeated, the last one wins. Whether the options fit together is not checked here.
 */
#include "apps/monster-parade/CommandLine.h"

#include <charconv>
#include <cstring>

static bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && out >= lo && out <= hi;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Writes the message itself, so callers only return false. The value may look like an
        // option: "--report --window" names a file called --window.
        auto value = [&](const char* what) -> const char* {
            // An empty value is as missing as none (an unset variable in a script).
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--version")
            out.version = true;
        else if (a == "--headless")
            out.headless = true;
        else if (a == "--verbose")
            out.verbose = true;
        else if (a == "--gallery")
            out.gallery = true;
        else if (a == "--lineup")
            out.lineup = true;
        else if (a == "--autoplay")
            out.autoplay = true;
        else if (a == "--window")
            out.window = true;
        else if (a == "--levels") {
            const char* v = value("a level count");
            if (!v) return false;
            // The comma expression sets the message and returns false in one statement. The upper
            // limit fits an int, so the cast below loses nothing.
            if (!ParseInt(v, 1, 100000000, n)) return error = "--levels needs a whole number >= 1", false;
            out.levels = static_cast<int>(n);
        } else if (a == "--bot") {
            const char* v = value("a bot name (smart or careless)");
            if (!v) return false;
            out.bot = v;
            if (out.bot != "smart" && out.bot != "careless")
                return error = "unknown bot '" + out.bot + "' (smart or careless)", false;
        } else if (a == "--report") {
            const char* v = value("a file name");
            if (!v) return false;
            out.report = v;
        } else if (a == "--factory") {
            out.factory = true;
        } else if (a == "--factory-walk") {
            // Walking needs an open factory and a run without a window, so one option sets all
            // three fields.
            out.factory = out.factoryWalk = out.headless = true;
        } else if (a == "--factory-journal") {
            const char* v = value("a file name");
            if (!v) return false;
            out.factoryJournal = v;
            out.headless = true;
        } else if (a == "--check-restore") {
            const char* v = value("a journal file");
            if (!v) return false;
            out.checkRestore = v;
        } else if (a == "--fortune-wheel") {
            out.fortuneWheel = true;
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            out.screenshot = v;
        } else if (a == "--preview-level") {
            const char* v = value("a level id");
            if (!v) return false;
            // 0 is accepted as an id, because the field uses -1 for no preview.
            if (!ParseInt(v, 0, 1000000, n)) return error = "--preview-level needs a level id", false;
            out.previewLevel = static_cast<int>(n);
        } else if (a == "--frames") {
            const char* v = value("a frame count");
            if (!v) return false;
            if (!ParseInt(v, 0, 100000000, n)) return error = "--frames needs a whole number >= 0", false;
            out.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return false;
            // The upper limit is the largest uint32_t, so the cast keeps each accepted seed
            // exactly.
            if (!ParseInt(v, 0, 4294967295LL, n))
                return error = "--seed needs a number from 0 to 4294967295", false;
            out.seed = static_cast<uint32_t>(n);
        } else if (a == "--shots") {
            const char* v = value("a directory");
            if (!v) return false;
            out.shotsDir = v;
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            // Starts at 1, because 0 in the field stands for the saved level.
            if (!ParseInt(v, 1, 1000000000, n))
                return error = "--level needs a level number of 1 or more", false;
            out.level = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const char* v = value("a directory");
            if (!v) return false;
            out.dataDir = v;
        } else if (a == "--assets") {
            const char* v = value("a directory");
            if (!v) return false;
            out.assetsDir = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
