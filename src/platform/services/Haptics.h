#pragma once
// The haptics service. The game asks for feedback by type name; a sink does the
// rest (logs it, pulses the screen in the desktop host, vibrates on a phone).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* HapticTypeName(HapticType type);

class Haptics {
public:
    using Sink = std::function<void(HapticType)>;

    // Plays feedback of the given type (no fallback vibration, no gamepad rumble).
    static void Play(HapticType type);
    // Replaces the platform sink (the host sets one); the request log is always kept.
    static void SetSink(Sink sink);
    // Requests since the last Clear, for tests and the desktop host's on-screen pulse.
    static const std::vector<HapticType>& Requests();
    static void Clear();
};

} // namespace engine
