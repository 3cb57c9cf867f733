/*
 * Runs one row of the upgrade list, with one or two columns that each sell the next level of an
 * upgrade for coins or for a rewarded video. SetItem fills the first column and must come before
 * AddSecondColumn, which finds its owner through the first column's type. PriceColumn does the
 * drawing for both and stores the price that the click handlers later check and charge. Purchases
 * leave the row as events: the money spent, then the upgrade type. UpdateItem redraws the row from
 * the owner's current level.
 */
#include "ui/arcade/UpgradeItem.h"

#include <string>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/upgrades/Upgradable.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game::UI {

namespace {
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
constexpr engine::Color kPipOn{1.0f, 0.78f, 0.24f, 1.0f};
constexpr engine::Color kPipOff{0.82f, 0.85f, 0.92f, 1.0f};
} // namespace

// Yields null when the game manager or arcade controller is absent, or when no owner is registered
// for the type; PriceColumn and Rewarded both treat null as nothing to sell.
Upgradable* UpgradeItem::OwnerOf(UpgradeType type) {
    GameManager* gm = GameManager::Instance;
    auto* arcade = gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
    if (!arcade) return nullptr;
    auto it = arcade->upgradableList.find(type);
    return it == arcade->upgradableList.end() ? nullptr : it->second;
}

void UpgradeItem::Awake() {
    first.buyButton.button->onClick.Subscribe([this] { OnUpgradeButtonClicked(); });
    second.buyButton.button->onClick.Subscribe([this] { OnUpgradeButton2Clicked(); });
    first.rewardedButton.button->onClick.Subscribe([this] { OnRewardButtonClicked(); });
    second.rewardedButton.button->onClick.Subscribe([this] { OnRewardButton2Clicked(); });
    second.rewardedButton.rect->gameObject()->SetActive(false);
}

void UpgradeItem::OnDestroy() {
    engine::Tweens::Kill(this);
}

void UpgradeItem::SetButton(UpgradeType type, const std::string& name) {
    upgradeType = type;
    if (first.infoText) first.infoText->SetText(name);
}

// Returns false, with the column and price untouched, when the owner is missing, inactive or does
// not serve the type. Otherwise level counts the upgrades already bought and indexes the next
// price. With prices 50, 100 and 200, level 1 shows "LV 2 > 3", one lit pip and $100; level 3
// shows "LV 4  MAX". Three prices therefore give four displayed levels.
bool UpgradeItem::PriceColumn(Column& c, const UpgradeData::UpgradeInfo* info, UpgradeType type,
                              Upgradable* owner, int& price, bool isSecond) {
    if (!info || !owner || !owner->gameObject()->activeInHierarchy() || !owner->Serves(type)) return false;
    const int level = owner->LevelOf(type);
    const int levels = static_cast<int>(info->prices.size());
    c.infoText->SetText(info->name);
    const bool max = level >= levels;
    c.levelText->SetText(max ? "LV " + std::to_string(level + 1) + "  MAX"
                             : "LV " + std::to_string(level + 1) + " > " + std::to_string(level + 2));
    for (size_t i = 0; i < c.pips.size(); ++i)
        c.pips[i]->SetColor(static_cast<int>(i) < level ? kPipOn : kPipOff);
    engine::GameObject* reward = c.rewardedButton.rect->gameObject();
    if (!max) {
        price = info->prices[static_cast<size_t>(level)];
        c.priceText->SetText("$" + std::to_string(price));
        UIKit::SetButtonColor(c.buyButton, activeColor);
        // Needed on each redraw, as an earlier pass may have switched the button off.
        c.buyButton.button->SetInteractable(true);
        // The first column offers its video at every level below the maximum, the second only when
        // the coins fall short.
        reward->SetActive(!isSecond);
    } else {
        price = 0;
        c.priceText->SetText("MAX");
        UIKit::SetButtonColor(c.buyButton, disabledColor);
        c.buyButton.button->SetInteractable(false);
        reward->SetActive(false);
    }
    // Having exactly the price counts as affordable. With 80 coins and a price of 100, both
    // columns turn grey, but only the second stops taking clicks.
    if (!max && ArcadeIdleCurrency::currencyAmount < price) {
        UIKit::SetButtonColor(c.buyButton, disabledColor);
        // The first column stays clickable (it offers the free coins); the second does not
        // and offers its video instead.
        if (isSecond) {
            c.buyButton.button->SetInteractable(false);
            reward->SetActive(true);
        }
    }
    // Must follow every change to the reward button, since the buy button's place depends on
    // whether the two share the space.
    c.buyButton.rect->SetAnchoredPosition(reward->activeSelf() ? c.buyPosition : c.buyPositionAlone);
    return true;
}

void UpgradeItem::SetItem(const UpgradeData::UpgradeInfo& info, UpgradeType type) {
    // Keeps the address, not a copy, so the upgrade data must outlive the row.
    upgradeInfo = &info;
    upgradeType = type;
    if (!PriceColumn(first, upgradeInfo, type, OwnerOf(type), _price, false)) gameObject()->SetActive(false);
}

void UpgradeItem::AddSecondColumn(const UpgradeData::UpgradeInfo& info, UpgradeType type) {
    upgradeInfo2 = &info;
    upgradeType2 = type;
    _secondItemActive = true;
    if (button2Parent) button2Parent->SetActive(true);
    // The two types of a row share one owner.
    PriceColumn(second, upgradeInfo2, type, OwnerOf(upgradeType), _price2, true);
}

void UpgradeItem::UpdateItem() {
    if (!PriceColumn(first, upgradeInfo, upgradeType, OwnerOf(upgradeType), _price, false)) {
        gameObject()->SetActive(false);
        return;
    }
    if (_secondItemActive)
        PriceColumn(second, upgradeInfo2, upgradeType2, OwnerOf(upgradeType), _price2, true);
}

void UpgradeItem::OnUpgradeButtonClicked() {
    // Being short of coins raises an event instead of passing silently, which is why PriceColumn
    // leaves this button clickable.
    if (ArcadeIdleCurrency::currencyAmount < _price) {
        UpgradeItemEvents::OnDontHaveMoney.Raise();
        return;
    }
    // The amount goes out before _price is cleared; the other way round the charge would be 0.
    UpgradeItemEvents::OnMoneySpend.Raise(_price);
    _price = 0;
    PlayIncrease();
    UpgradeItemEvents::OnUpgradeClicked.Raise(upgradeType);
}

void UpgradeItem::OnUpgradeButton2Clicked() {
    // Not clickable when unaffordable; checked again so a stale row never overdraws.
    if (ArcadeIdleCurrency::currencyAmount < _price2) return;
    UpgradeItemEvents::OnMoneySpend.Raise(_price2);
    _price2 = 0;
    PlayIncrease();
    UpgradeItemEvents::OnUpgradeClicked.Raise(upgradeType2);
}

void UpgradeItem::OnRewardButtonClicked() {
    Rewarded(upgradeType, true);
}

void UpgradeItem::OnRewardButton2Clicked() {
    Rewarded(upgradeType2, false);
}

void UpgradeItem::Rewarded(UpgradeType type, bool isFirst) {
    // The reward may arrive after the row is destroyed, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<UpgradeItem> self(this);
    auto reward = [self, type, isFirst] {
        UpgradeItem* row = self.Get();
        if (!row) return;
        // A level won by video is still a level on sale (the row may have reached MAX meanwhile).
        const UpgradeData::UpgradeInfo* info = isFirst ? row->upgradeInfo : row->upgradeInfo2;
        // Looked up by the first column's type for both columns, as they share an owner; the level
        // is then read for the type that was requested.
        Upgradable* owner = OwnerOf(row->upgradeType);
        // With three prices, an owner already at level 3 gets nothing, which keeps the level from
        // passing the end of the price list.
        if (!info || !owner || owner->LevelOf(type) >= static_cast<int>(info->prices.size())) return;
        // No OnMoneySpend here: the video pays for the level.
        UpgradeItemEvents::OnUpgradeClicked.Raise(type);
        row->PlayIncrease();
        if (isFirst) Analytics::DesignEvent("UpgradeRewardedButton:" + std::string(ToString(type)));
    };
    if (ZeltoSDKManager* ads = Ads())
        ads->ShowRewarded({}, reward, {});
    else
        reward();
}

void UpgradeItem::PlayIncrease() {
    if (!increaseText) return;
    engine::Transform* t = increaseText->transform();
    // Stops the previous run, including its delayed hide. After a second purchase 0.5 s into the
    // animation, the old call would otherwise switch the text off 0.3 s into the new one.
    engine::Tweens::Kill(t);
    increaseText->gameObject()->SetActive(true);
    t->SetLocalScale(engine::Vector3::one() * 0.6f);
    // A text without a RectTransform still pops in scale but does not rise.
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (rect) rect->SetAnchoredPosition({0, 0});
    engine::Tweens::ScaleTo(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    if (rect)
        engine::Tweens::Value(0.0f, 70.0f, 0.8f,
                              [rect](float y) {
                                  rect->SetAnchoredPosition({0, y});
                              })
            .SetUpdate(true)
            .SetTarget(t);
    engine::Ref<engine::GameObject> go(increaseText->gameObject());
    // Fires as the 0.8 s rise ends. Giving it the text's transform as target lets the Kill at the
    // top of the next run cancel it.
    engine::Tweens::DelayedCall(
        0.8f,
        [go] {
            if (engine::GameObject* g = go.Get()) g->SetActive(false);
        },
        true)
        .SetTarget(t);
}

} // namespace Game::UI
