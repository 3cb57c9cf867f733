#pragma once
// What the arcade panel's reward prompts report to the factory: the panel
// raises these when its buttons are pressed; factory objects listen.
#include "platform/core/Event.h"

namespace Game {

struct ArcadeIdlePanelEvents {
    static inline engine::Event<> OnRewardedClicked;
    static inline engine::Event<> OnRewardedGoldenCardClicked;
};

} // namespace Game
