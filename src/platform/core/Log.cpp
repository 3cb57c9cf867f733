/*
 * Keeps log lines in memory and can echo them to stderr. The functions share one LogState, reached
 * through State(): Write adds to it, Count and Contains scan it, and the setters change how later
 * writes behave.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<Log::Entry> entries;
    size_t capacity = 4096;
    bool echo = false;
    bool verbose = false;
};
LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}
const char* Prefix(Log::Level level) {
    switch (level) {
    case Log::Level::Info:
        return "info";
    case Log::Level::Warning:
        return "warning";
    default:
        return "error";
    }
}
} // namespace

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    // Erasing the front entry shifts all the others, so a write to a full log costs time in
    // proportion to its size.
    if (s.entries.size() >= s.capacity && !s.entries.empty()) s.entries.erase(s.entries.begin());
    s.entries.push_back({level, std::string(text)});
    // The precision argument bounds the output, as a string_view need not end in a null character.
    if (s.echo && (s.verbose || level != Level::Info))
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

const std::vector<Log::Entry>& Log::Entries() {
    return State().entries;
}

int Log::Count(Level level) {
    int n = 0;
    for (const Entry& e : State().entries)
        n += e.level == level ? 1 : 0;
    return n;
}

bool Log::Contains(std::string_view fragment, Level level) {
    for (const Entry& e : State().entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    State().entries.clear();
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}
void Log::SetCapacity(size_t capacity) {
    State().capacity = capacity > 0 ? capacity : 1;
}

} // namespace engine
