/*
 * Keeps one pad's upgrade card on screen at a time, steered by events rather than direct calls.
 * `_openId` is the shared state: it names the pad whose card is wanted, or is -1 when there is
 * none. Pad events and the close button go through the overload with an id, which sets or clears
 * it. Purchase events go through the overload without one, which leaves it alone, so a panel
 * hidden for a while can come back on the same pad. Building and switching the layouts is left to
 * the creator.
 */
#include "ui/arcade/UpgradePanel.h"

#include "game/arcade/upgrades/PlayerUpgradeArea.h"
#include "game/arcade/upgrades/Upgradable.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"
#include "ui/arcade/UpgradePanelCreator.h"

namespace Game::UI {

namespace {
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
} // namespace

UpgradePanel* UpgradePanel::Create(engine::Transform* canvas, UIKit& kit, const UpgradeData* data) {
    engine::RectTransform* root = UIKit::Stretch("UpgradePanel", canvas);
    auto* creator = root->gameObject()->AddComponent<UpgradePanelCreator>();
    // CreateUpgradeList ignores a pad's announcement while any of these three is null.
    creator->upgradeData = data;
    creator->parent = root->transform();
    creator->kit = &kit;
    auto* panel = root->gameObject()->AddComponent<UpgradePanel>();
    panel->upgradePanelCreator = creator;
    // The root stays active so the panel hears the pads; hidden, it draws nothing (every
    // layout is switched off) and its canvas group takes no touches.
    return panel;
}

void UpgradePanel::Start() {
    isFaded = false;
    if (GameManager* gm = GameManager::Instance)
        _stateToken = gm->OnGameStateChanged.Subscribe([this](GameState a, GameState b) { Hide(a, b); });
    _padToken = PlayerUpgradeArea::OnPanelStateChanged.Subscribe(
        [this](bool isActive, int id) { UpdatePanelState(isActive, id); });
    _finishedToken = Upgradable::OnUpgradeFinished.Subscribe([this](bool on) { UpdatePanelState(on); });
    _shownToken = Upgradable::isUpgradeShown.Subscribe([this](bool on) { UpdatePanelState(on); });
    // Not enough money: the panel steps aside for the free-coin offer.
    _noMoneyToken = UpgradeItemEvents::OnDontHaveMoney.Subscribe([this] {
        if (IsShown()) HidePanel();
    });
    // Start uses the creator without a null check, so Create has to have assigned it by then.
    upgradePanelCreator->onClose = [this](int id) { UpdatePanelState(false, id); };
}

void UpgradePanel::OnDestroy() {
    // The handlers capture `this` and the events are not the panel's own, so each subscription
    // must end with the panel. Only the game manager can already be gone.
    if (GameManager* gm = GameManager::Instance) gm->OnGameStateChanged.Unsubscribe(_stateToken);
    PlayerUpgradeArea::OnPanelStateChanged.Unsubscribe(_padToken);
    Upgradable::OnUpgradeFinished.Unsubscribe(_finishedToken);
    Upgradable::isUpgradeShown.Unsubscribe(_shownToken);
    UpgradeItemEvents::OnDontHaveMoney.Unsubscribe(_noMoneyToken);
}

void UpgradePanel::Hide(GameState, GameState) {
    // Forgetting the pad stops a late purchase event from reopening the panel in the new state.
    _openId = -1;
    if (IsShown()) HidePanel();
}

void UpgradePanel::Open() {
    if (!IsShown()) ShowPanel();
}

void UpgradePanel::UpdatePanelState(bool isActive, int id) {
    if (!upgradePanelCreator) return;
    if (isActive) {
        if (!upgradePanelCreator->Find(id)) return; // its rows are not built yet
        _openId = id;
        Open();
        // Switches the other layouts off too, so going straight from one pad to another swaps
        // cards.
        upgradePanelCreator->ActivatePanel(id);
        UpdateItems(id);
        return;
    }
    // If pad 2 opens before pad 1 reports the player leaving, `_openId` is already 2 and the late
    // close of pad 1 is ignored.
    if (id != _openId) return; // another pad's panel is open
    upgradePanelCreator->DeactivatePanel(id);
    _openId = -1;
    if (IsShown()) HidePanel();
}

void UpgradePanel::UpdatePanelState(bool isActive) {
    if (!isActive) {
        // `_openId` is kept here, so a later true can bring the same card back.
        if (IsShown()) HidePanel();
        return;
    }
    if (_openId < 0) return; // a video's reward after the player stepped off: nothing to show
    if (!IsShown()) {
        Open();
        // Needed again because OnHidePanel switched every layout off.
        upgradePanelCreator->ActivatePanel(_openId);
    }
    UpdateItems(-1);
}

void UpgradePanel::UpdateItems(int id) {
    if (upgradePanelCreator) upgradePanelCreator->UpdateItems(id);
}

void UpgradePanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (ZeltoSDKManager* ads = Ads()) {
        ads->ShowInterAd();
        ads->ShowBigNative();
    }
}

void UpgradePanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    if (upgradePanelCreator)
        for (LayoutItem& l : upgradePanelCreator->layoutItems)
            if (l.scrollParent) l.scrollParent->SetActive(false);
    if (ZeltoSDKManager* ads = Ads()) ads->HideBigNativeShowBanner();
    (void)faded;
}

} // namespace Game::UI
