#pragma once
// Decorations paid at a level area: each decoration has a price (one of the
// settings' decorUnlockPrices lists) and the area's UpgradeSave holds what is
// still owed on each; the paid share reveals it, and an optional object shows
// once the last one is whole.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class GameObject;
}

namespace Game {

class DecorTransitionController;
class UpgradeArea;
class UpgradeSave;

class DecorUnlockController : public engine::Component {
public:
    static constexpr float kActivateSeconds = 3.0f;

    std::vector<DecorTransitionController*> decorControllers; // in unlock order
    engine::GameObject* objectToActivateOnUnlock = nullptr;
    UpgradeArea* upgradeArea = nullptr;
    UpgradeSave* upgradeSave = nullptr;
    int index = 1; // which price list of the settings: 1, 2 or 3 (others keep decorUnlockPrices)
    std::vector<int> decorUnlockPrices;

    void UpdateDecors();
    // The paid share of decoration i: (price - owed) / price, 1 for a free one.
    float FractionOf(size_t i) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    size_t _decorIndex = 0;
    engine::EventToken _upgradeToken, _updateToken;
};

} // namespace Game
