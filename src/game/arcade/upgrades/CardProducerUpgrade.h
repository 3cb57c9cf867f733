#pragma once
// The card machine's upgrades: the card level it makes (bought at its level
// area, or in the panel) and its speed (1 + 0.1 x level). Each card level
// gives the machine its own look. Save list: [card level, speed level].
#include <memory>
#include <vector>

#include "game/arcade/upgrades/Upgradable.h"
#include "platform/core/Event.h"

namespace engine {
class Material;
class MeshRenderer;
class TextLabel;
} // namespace engine

namespace Game {

class CardProducer;
class UpgradeSave;

class CardProducerUpgrade : public Upgradable {
public:
    CardProducer* cardProducer = nullptr;
    int cardLevel = 0;
    int speedLevel = 0;
    int maxLevel = 2; // the highest card level the machine can make
    UpgradeSave* upgradeSave = nullptr;
    std::vector<std::shared_ptr<engine::Material>> upgrradeMats; // one per card level
    std::vector<engine::MeshRenderer*> renderers;
    engine::TextLabel* levelLabel = nullptr; // "LV 2" on the machine

    void SaveData() override;
    void LoadData() override;
    void UpgradeWithKey(UpgradeType type) override;
    void UpgradeCardLevel();
    void UpgradeCardSpeed();
    // From the level area: the level reached so far (negative counts as 0). Levels only
    // grow, so a level bought in the panel is kept.
    void SetCardLevel(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyLevel();
    engine::EventToken _areaToken;
};

} // namespace Game
