/*
 * Keeps one process-wide state behind static methods: a bounded event list, the named timers and
 * an optional output file. The event methods build an Event and pass it to Record, which writes it
 * to the file, if one is open, and then stores it. Timers are separate from events: StopTimer
 * returns a duration, and the caller decides whether to send it. There is no locking, so calls are
 * expected from one thread at a time.
 */
#include "services/analytics/Analytics.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Game {

namespace {

constexpr size_t kMaxEvents = 4096;

// Elapsed time is accumulated plus, while running, the time since startedAt. Pausing moves the
// current stretch into accumulated.
struct Timer {
    std::string name;
    double startedAt = 0.0;
    double accumulated = 0.0;
    bool running = false;
};

struct State {
    bool initialized = false;
    std::vector<Analytics::Event> events;
    std::vector<Timer> timers;
    std::filesystem::path filePath;
    std::ofstream file;
};

// Built on first use, so it is ready even for calls made during static initialization.
State& S() {
    static State state;
    return state;
}

double Now() {
    return engine::Time::unscaledTimeAsDouble();
}

// The pointer goes into the timers vector, so adding or erasing a timer invalidates it.
Timer* FindTimer(std::string_view name) {
    for (Timer& timer : S().timers)
        if (timer.name == name) return &timer;
    return nullptr;
}

void WriteLine(const Analytics::Event& event) {
    State& s = S();
    if (!s.file.is_open()) return;
    nlohmann::json line;
    if (event.kind == Analytics::Event::Kind::Progression) {
        line["type"] = "progression";
        line["status"] = Analytics::StatusName(event.status);
        line["progression"] = event.name;
    } else {
        line["type"] = "design";
        line["event"] = event.name;
        // JSON has no NaN or infinity, so such a value is left out and the event is still written.
        if (event.value && std::isfinite(*event.value)) line["value"] = *event.value;
    }
    line["time"] = Now();
    s.file << line.dump() << '\n';
    // Flushed per line so that recorded events do not sit in the stream's buffer if the process
    // ends abruptly.
    s.file.flush();
}

void Record(Analytics::Event event) {
    State& s = S();
    // Dropping half at once avoids shifting the whole list for each new event. At 4096 events the
    // oldest 2048 go, and the new one makes 2049.
    if (s.events.size() >= kMaxEvents) s.events.erase(s.events.begin(), s.events.begin() + kMaxEvents / 2);
    WriteLine(event);
    s.events.push_back(std::move(event));
}

} // namespace

void Analytics::Initialize() {
    S().initialized = true;
}

bool Analytics::IsInitialized() {
    return S().initialized;
}

void Analytics::SetLogFile(const std::filesystem::path& path) {
    State& s = S();
    // An open stream cannot be opened again, so the old file is closed first. If the new one fails
    // to open, events are still kept in memory.
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    if (path.empty()) return;
    s.file.open(path, std::ios::out | std::ios::app);
    if (!s.file.is_open())
        engine::Log::Error(engine::Log::Str("Cannot open the analytics file ", path.string()));
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Event event;
    event.kind = Event::Kind::Progression;
    event.status = status;
    event.name = progression;
    Record(std::move(event));
}

void Analytics::ProgressionEvent(ProgressionStatus status, int levelNumber) {
    ProgressionEvent(status, std::to_string(levelNumber));
}

void Analytics::DesignEvent(std::string_view eventId) {
    Event event;
    event.name = eventId;
    Record(std::move(event));
}

void Analytics::DesignEvent(std::string_view eventId, float value) {
    Event event;
    event.name = eventId;
    event.value = value;
    Record(std::move(event));
}

void Analytics::StartTimer(std::string_view name) {
    Timer* timer = FindTimer(name);
    // A known name reuses its entry, so names stay unique and a paused timer also starts again
    // from zero.
    if (!timer) timer = &S().timers.emplace_back(Timer{std::string(name)});
    timer->startedAt = Now();
    timer->accumulated = 0.0;
    timer->running = true;
}

void Analytics::PauseTimer(std::string_view name) {
    Timer* timer = FindTimer(name);
    // Pausing twice must not add the same stretch again.
    if (!timer || !timer->running) return;
    timer->accumulated += Now() - timer->startedAt;
    timer->running = false;
}

void Analytics::ResumeTimer(std::string_view name) {
    Timer* timer = FindTimer(name);
    if (!timer || timer->running) return;
    timer->startedAt = Now();
    timer->running = true;
}

// Started at 10.0, paused at 12.5, resumed at 20.0 and stopped at 21.0, a timer gives 2.5 + 1.0 =
// 3.5 seconds, so 3500. The entry is removed, and a second stop returns 0.
int64_t Analytics::StopTimer(std::string_view name) {
    Timer* timer = FindTimer(name);
    if (!timer) return 0;
    double seconds = timer->accumulated + (timer->running ? Now() - timer->startedAt : 0.0);
    std::erase_if(S().timers, [&](const Timer& t) { return t.name == name; });
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

// Refers to the live list: later events change it, and trimming or Clear invalidates references to
// its elements.
const std::vector<Analytics::Event>& Analytics::Events() {
    return S().events;
}

bool Analytics::Contains(std::string_view name) {
    for (const Event& event : S().events)
        if (event.name == name) return true;
    return false;
}

void Analytics::Clear() {
    S().events.clear();
    S().timers.clear();
}

const char* Analytics::StatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // Reached only by a value outside the enum.
    return "Start";
}

} // namespace Game
