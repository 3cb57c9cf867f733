#pragma once
// The engine's log: info, warning and error lines, kept in memory (tests read
// them) and echoed to stderr by hosts that want it.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
    static void Write(Level level, std::string_view text);

    // Concatenates any streamable arguments: Log::Error(Log::Str("Invalid id: ", id)).
    template <class... Args> static std::string Str(const Args&... args) {
        std::ostringstream s;
        (s << ... << args);
        return s.str();
    }

    static const std::vector<Entry>& Entries();
    static int Count(Level level);
    static bool Contains(std::string_view fragment, Level level = Level::Error);
    static void Clear();
    // Echo lines to stderr (hosts turn this on; tests keep it off).
    static void SetEcho(bool echo);
    // Only Warning and above are echoed unless verbose is on.
    static void SetVerbose(bool verbose);
    // The in-memory log keeps at most this many entries (oldest dropped first).
    static void SetCapacity(size_t capacity);
};

} // namespace engine
