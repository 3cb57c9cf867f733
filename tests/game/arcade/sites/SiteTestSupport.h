#pragma once
// The factory's building sites in the real game: finding a site (shown or not),
// money for the player, and building every site at once for tests that need the
// whole floor.
#include <string_view>

#include "../FactoryTestSupport.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/sites/BuildableAreaSave.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "game/arcade/sites/UnlockSystem.h"

namespace FactoryTest {

// A direct child of the factory's root, active or not.
inline engine::GameObject* Child(FactoryGame& g, std::string_view name) {
    engine::Transform* t = g.arcade()->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
inline Game::BuildableArea* Site(FactoryGame& g, std::string_view name) {
    engine::GameObject* go = Child(g, name);
    return go ? go->GetComponent<Game::BuildableArea>() : nullptr;
}
// Sets the factory balance as coins collected or spent would.
inline void SetMoney(int amount) {
    int delta = amount - Game::ArcadeIdleCurrency::currencyAmount;
    if (delta > 0) Game::ArcadePlayerCarrier::OnMoneyCollected.Raise(delta);
    if (delta < 0) Game::ArcadePlayerCarrier::OnMoneySpend.Raise(-delta);
}
// Builds the sites in their order, each revealed by the one before (no payment).
inline void BuildAllSites(FactoryGame& g) {
    for (int guard = 0; guard < 16; ++guard) {
        engine::GameObject* system = Child(g, "UnlockSystem");
        auto* unlock = system ? system->GetComponent<Game::UnlockSystem>() : nullptr;
        if (!unlock) return;
        int i = Game::UnlockSystem::unlockIndex;
        if (i < 0 || i >= static_cast<int>(unlock->unlockOrder.size())) break;
        unlock->unlockOrder[static_cast<size_t>(i)]->CreateBuilding(true);
        g.host->Run(2);
    }
}

} // namespace FactoryTest
