#pragma once
// What the upgrade panel's rows report to the factory: a level bought (by
// money or by video), money spent on it, or a purchase refused for want of
// money. The rows raise these; the upgradable things and the balance listen.
#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/core/Event.h"

namespace Game {

struct UpgradeItemEvents {
    static inline engine::Event<UpgradeType> OnUpgradeClicked;
    static inline engine::Event<int> OnMoneySpend;
    static inline engine::Event<> OnDontHaveMoney;
};

} // namespace Game
