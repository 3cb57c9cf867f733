#pragma once
// The configured settings of the factory mode (designer data, read from the
// factory layout). Reached as GameManager::arcadeIdleSettings.
#include <map>
#include <vector>

#include "game/arcade/CollectableType.h"

namespace Game {

struct ArcadeIdleSettings {
    int startMoney = 10;            // arcade money held before the first visit
    int winLaneMultiplier = 2;      // start samples per battle lane won
    float playerSpeed = 5.0f;       // the arcade player's base speed, metres per second
    int playerStackSize = 4;        // items per column of the carried stack
    int maxCollectableInStart = 10; // cap of the start pile
    // Money paid per item by a plain sell area.
    std::map<Collectables::CollectableType, int> collectablePrice;
    std::vector<int> cardPrices;    // sale value of a card, per card level
    std::vector<int> monsterPrices; // sale value of a figure, per figure level
    std::vector<int> mergePrices;   // sale value of a merged card, per merged level (golden: twice)
    std::vector<int> bandCardUpgradePrices;
    std::vector<int> bandModelUpgradePrices;
    int scooterUnlockPrice = 0;
    std::vector<int> decorUnlockPrices1, decorUnlockPrices2, decorUnlockPrices3;

    // The plain sell price of a kind; false when the kind has none.
    bool TryGetPrice(Collectables::CollectableType type, int& price) const {
        auto it = collectablePrice.find(type);
        if (it == collectablePrice.end()) return false;
        price = it->second;
        return true;
    }
};

// GameManager's settings, or the defaults when there is no game manager (tools, tests).
const ArcadeIdleSettings& CurrentArcadeSettings();

} // namespace Game
