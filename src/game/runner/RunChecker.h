#pragma once
#include "platform/core/Event.h"

namespace Game {

// Reports when the runner's run animation state is entered and left.
class RunChecker {
public:
    static inline engine::Event<> OnStartedRunning;
    static inline engine::Event<> OnStoppedRunning;
};

} // namespace Game
