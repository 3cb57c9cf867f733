#pragma once
// One row of the upgrade panel: a type's name, its level and the price of the
// next level, bought with arcade money or for a rewarded video; "MAX" once
// every level on sale is bought. Two types with the same row id share a row,
// the second in a column of its own. A row whose owner is not in the factory
// yet (a machine not built) hides itself.
#include <vector>

#include "game/arcade/upgrades/UpgradeData.h"
#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "ui/UIKit.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Game {
class Upgradable;
}

namespace Game::UI {

class UpgradeItem : public engine::Component {
public:
    // The parts of one column, built by UpgradePanelCreator.
    struct Column {
        engine::GameObject* root = nullptr;
        engine::Image* iconBack = nullptr;
        engine::Text* infoText = nullptr;  // the type's name
        engine::Text* levelText = nullptr; // "LV 2/5"
        engine::Text* priceText = nullptr; // "$40" or "MAX" on the buy button
        std::vector<engine::Image*> pips;  // one per level on sale
        UIKit::ButtonParts buyButton;
        UIKit::ButtonParts rewardedButton;
        // Where the price button stands beside the video button, and alone.
        engine::Vector2 buyPosition, buyPositionAlone;
    };

    static constexpr engine::Color kActive{0.30f, 0.80f, 0.35f, 1.0f};
    static constexpr engine::Color kDisabled{0.72f, 0.75f, 0.82f, 1.0f};

    Column first, second;
    engine::GameObject* button2Parent = nullptr; // the second column
    engine::Text* increaseText = nullptr;        // "+1 LEVEL", played on a purchase ("Upgrade")
    engine::Color disabledColor = kDisabled;
    engine::Color activeColor = kActive;
    UpgradeType upgradeType = UpgradeType::PlayerCapacity;
    UpgradeType upgradeType2 = UpgradeType::PlayerSpeed;
    const UpgradeData::UpgradeInfo* upgradeInfo = nullptr;
    const UpgradeData::UpgradeInfo* upgradeInfo2 = nullptr;

    void SetItem(const UpgradeData::UpgradeInfo& info, UpgradeType type);
    void AddSecondColumn(const UpgradeData::UpgradeInfo& info, UpgradeType type);
    void UpdateItem();
    void SetButton(UpgradeType type, const std::string& name);

    void OnUpgradeButtonClicked();
    void OnUpgradeButton2Clicked();
    void OnRewardButtonClicked();
    void OnRewardButton2Clicked();

    int price() const { return _price; }
    int price2() const { return _price2; }
    bool secondItemActive() const { return _secondItemActive; }
    // The owner of a type in the factory (null before the factory is loaded).
    static Upgradable* OwnerOf(UpgradeType type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Prices one column; false when its owner is not in the factory.
    bool PriceColumn(Column& c, const UpgradeData::UpgradeInfo* info, UpgradeType type, Upgradable* owner,
                     int& price, bool second);
    void PlayIncrease();
    void Rewarded(UpgradeType type, bool first);

    int _price = 0;
    int _price2 = 0;
    bool _secondItemActive = false;
};

} // namespace Game::UI
