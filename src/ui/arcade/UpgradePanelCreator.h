#pragma once
// Builds the upgrade panel's layouts as the pads announce themselves: one card
// per pad with a row per upgrade type (types sharing a row id share a row,
// in two columns), priced from the designer's UpgradeData.
#include <functional>
#include <vector>

#include "game/arcade/upgrades/UpgradeData.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "ui/arcade/LayoutItem.h"

namespace Game::UI {

class UIKit;

class UpgradePanelCreator : public engine::Component {
public:
    static constexpr float kCardWidth = 1000.0f;
    static constexpr float kRowHeight = 190.0f;
    static constexpr float kTwoColumnRowHeight = 310.0f;
    // The card's top edge under the money counter, its header (ribbon) and footer, and
    // the space between rows (part of each row's height).
    static constexpr float kTop = -300.0f;
    static constexpr float kHeader = 105.0f;
    static constexpr float kFooter = 36.0f;
    static constexpr float kRowGap = 16.0f;

    const UpgradeData* upgradeData = nullptr;
    engine::Transform* parent = nullptr; // where layouts go
    UIKit* kit = nullptr;
    std::vector<LayoutItem> layoutItems;
    std::function<void(int)> onClose; // a layout's close button (its pad id)

    void CreateUpgradeList(const std::vector<UpgradeType>& types, int layoutID);
    void ActivatePanel(int id);
    void DeactivatePanel(int id);
    // Refreshes the rows of the layouts with the id (-1: all).
    void UpdateItems(int id);
    LayoutItem* Find(int id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Fits the card to the rows that show (a row whose machine is not built yet hides).
    void Relayout(LayoutItem& layout);
    UpgradeItem* CreateRow(LayoutItem& layout, const UpgradeData::UpgradeInfo& first,
                           const UpgradeData::UpgradeInfo* second, float y);
    engine::EventToken _areaToken;
};

} // namespace Game::UI
