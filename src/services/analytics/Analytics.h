#pragma once
// The analytics service: progression events (start, complete, fail of a level),
// design events (a fixed string, optionally with a value) and named timers.
// Every event goes to an in-memory log (tests read it) and, once the host has
// set a file, one JSON object per line to that file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class Analytics {
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    struct Event {
        enum class Kind { Progression, Design };
        Kind kind = Kind::Design;
        ProgressionStatus status = ProgressionStatus::Start; // progression events only
        std::string name;                                    // progression string or design event id
        std::optional<float> value;                          // design events with a value
    };

    // Marks the service ready; events sent before are still recorded.
    static void Initialize();
    static bool IsInitialized();

    // The JSON-lines file events are appended to (the host puts it in the data directory);
    // an empty path stops writing to a file.
    static void SetLogFile(const std::filesystem::path& path);

    static void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    // The progression string is the level number in decimal.
    static void ProgressionEvent(ProgressionStatus status, int levelNumber);
    static void DesignEvent(std::string_view eventId);
    static void DesignEvent(std::string_view eventId, float value);

    // Timers run on the engine's unscaled (real) time. Starting a running timer restarts it.
    static void StartTimer(std::string_view name);
    static void PauseTimer(std::string_view name);
    static void ResumeTimer(std::string_view name);
    // Milliseconds since the timer started (pauses excluded); 0 for an unknown timer.
    static int64_t StopTimer(std::string_view name);

    // The events recorded since the last Clear (the oldest are dropped past a few thousand).
    static const std::vector<Event>& Events();
    static bool Contains(std::string_view name);
    // Forgets recorded events and running timers (the file is kept).
    static void Clear();

    static const char* StatusName(ProgressionStatus status);
};

} // namespace Game
