/*
 * Records each haptic request and passes it to the installed sink, or writes it to the log when
 * there is none. The static methods share one state object, created on first use.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
struct HapticsState {
    Haptics::Sink sink;
    std::vector<HapticType> requests;
};
HapticsState& State() {
    static HapticsState s;
    return s;
}
} // namespace

const char* HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::Selection:
        return "Selection";
    case HapticType::Success:
        return "Success";
    case HapticType::Warning:
        return "Warning";
    case HapticType::Failure:
        return "Failure";
    case HapticType::LightImpact:
        return "LightImpact";
    case HapticType::MediumImpact:
        return "MediumImpact";
    case HapticType::HeavyImpact:
        return "HeavyImpact";
    case HapticType::RigidImpact:
        return "RigidImpact";
    case HapticType::SoftImpact:
        return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    HapticsState& s = State();
    // The record stops at 4096 entries until Clear is called, which bounds memory if nobody reads
    // it. Requests beyond that still reach the sink.
    if (s.requests.size() < 4096) s.requests.push_back(type);
    if (s.sink)
        s.sink(type);
    else
        Log::Info(Log::Str("haptic: ", HapticTypeName(type)));
}

void Haptics::SetSink(Sink sink) {
    // An empty sink is valid and brings back the logging in Play.
    State().sink = std::move(sink);
}
// Returns the live list, so its contents change with the next Play or Clear.
const std::vector<HapticType>& Haptics::Requests() {
    return State().requests;
}
void Haptics::Clear() {
    State().requests.clear();
}

} // namespace engine
