#pragma once
#include "platform/services/Haptics.h"

namespace Game {

// The one gate to the haptics service: feedback only while vibration is on.
class HapticManager {
public:
    static void Haptic(engine::HapticType type);
};

} // namespace Game
