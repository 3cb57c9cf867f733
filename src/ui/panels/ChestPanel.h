#pragma once
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game::UI::Panels {

// The panel shown in the Chest state.
class ChestPanel : public engine::Component {
public:
    static inline engine::Event<> OnTurnOffClicked;
    static inline engine::Event<> OnUnlock;
    static inline engine::Event<> OnChestFinished;
    static inline engine::Event<> OpenChest;
    static inline engine::Event<> OnClaim;
};

} // namespace Game::UI::Panels
