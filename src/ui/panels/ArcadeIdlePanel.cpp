/*
 * Runs the arcade screen's overlay: the money counter, the button to the next level, two reward
 * prompts, the joystick picture and the way into the free-coin offer. Create builds the widgets
 * and hands them to the component, and Awake ties them to game events. Those subscriptions last
 * until OnDestroy, so handlers also run while the panel is hidden, and OnShowPanel therefore
 * resets what may have changed meanwhile. Clicks on the prompts go out again as events, so the
 * reward itself is granted elsewhere.
 */
#include "ui/panels/ArcadeIdlePanel.h"

#include <string>

#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadeIdlePanelEvents.h"
#include "game/arcade/GoldenCardActivator.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/rewards/RewardedPack.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/InputHandler.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/UIKit.h"
#include "ui/widgets/FreeCoinWidget.h"

namespace Game::UI::Panels {

using engine::Color;
using engine::Vector2;

namespace {
// Null when any link of the chain is missing, so callers test the result and simply go without
// advertisements.
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
} // namespace

ArcadeIdlePanel* ArcadeIdlePanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("ArcadeIdlePanel", canvas);
    engine::Transform* r = root->transform();

    // The arcade money, top centre.
    engine::RectTransform* bar = UIKit::Box("Money", r, {0.5f, 1.0f}, {0, -150}, {440, 120});
    UIKit::Fill(bar, Color(0.1f, 0.12f, 0.25f, 0.72f), 60.0f);
    engine::RectTransform* coin = UIKit::Box("Coin", bar->transform(), {0.0f, 0.5f}, {64, 0}, {92, 92});
    UIKit::Fill(coin, Palette::Gold, 46.0f);
    engine::RectTransform* inner = UIKit::Box("Inner", coin->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
    UIKit::Fill(inner, Color(1.0f, 0.9f, 0.5f, 1.0f), 28.0f);
    engine::RectTransform* amount = UIKit::Box("Amount", bar->transform(), {0.5f, 0.5f}, {40, 0}, {300, 110});
    engine::Text* money = UIKit::Title(amount->transform(), "0", 76.0f, Color::white(), Palette::Ink);

    UIKit::ButtonParts next = kit.MakeButton(r, "PassLevel", "NEXT LEVEL", {0.5f, 0.0f}, {0, 300}, {620, 170},
                                             Palette::Green, Icon::Play, 72.0f);

    // The golden-card prompt, raised by the golden machine's pad.
    engine::RectTransform* prompt = UIKit::Box("GoldenCardPrompt", r, {0.5f, 0.5f}, {0, 420}, {820, 360});
    kit.CardPanel(prompt, Palette::Card);
    engine::RectTransform* title =
        UIKit::Box("Title", prompt->transform(), {0.5f, 1.0f}, {0, -80}, {760, 100});
    UIKit::Title(title->transform(), "5 GOLDEN CARDS!", 70.0f, Palette::Gold, Palette::Ink);
    UIKit::ButtonParts watch = kit.MakeButton(prompt->transform(), "Watch", "WATCH", {0.5f, 0.0f}, {0, 110},
                                              {480, 150}, Palette::Orange, Icon::Play, 64.0f);

    // The sample crate's prompt, raised by the crate's pad.
    engine::RectTransform* pack = UIKit::Box("RewardedPackPrompt", r, {0.5f, 0.5f}, {0, 420}, {820, 360});
    kit.CardPanel(pack, Palette::Card);
    engine::RectTransform* packTitle =
        UIKit::Box("Title", pack->transform(), {0.5f, 1.0f}, {0, -80}, {760, 100});
    UIKit::Title(packTitle->transform(), "20 FREE SAMPLES!", 70.0f, Palette::Purple, Palette::Ink);
    UIKit::ButtonParts open = kit.MakeButton(pack->transform(), "Watch", "OPEN", {0.5f, 0.0f}, {0, 110},
                                             {480, 150}, Palette::Orange, Icon::Video, 64.0f);

    // The joystick under the finger.
    engine::RectTransform* ring = UIKit::Box("JoystickRing", r, {0, 0}, {0, 0}, {280, 280});
    UIKit::Fill(ring, Color(1, 1, 1, 0.28f), 140.0f);
    engine::RectTransform* knob = UIKit::Box("JoystickKnob", r, {0, 0}, {0, 0}, {130, 130});
    UIKit::Fill(knob, Color(1, 1, 1, 0.8f), 65.0f);

    auto* panel = root->gameObject()->AddComponent<ArcadeIdlePanel>();
    panel->passLevel = next.button;
    panel->rewardGoldenCardButton = watch.button;
    panel->rewardGoldenCardPanel = prompt->gameObject();
    panel->rewardPackButton = open.button;
    panel->rewardPackPanel = pack->gameObject();
    panel->_money = money;
    panel->_ring = ring;
    panel->_knob = knob;
    // Switched off only after every part is built; the panel stays hidden until it is shown.
    root->gameObject()->SetActive(false);
    return panel;
}

void ArcadeIdlePanel::Awake() {
    passLevel->onClick.Subscribe([this] { CheckLevelTime(); });
    rewardGoldenCardButton->onClick.Subscribe([this] { GetArcadeGoldenCardReward(); });
    rewardPackButton->onClick.Subscribe([this] { GetPackReward(); });
    // Lives as long as the game; the prompt follows the golden pad even while hidden.
    _moneyToken = ArcadeIdleCurrency::OnMoneyHeldChanged.Subscribe(
        [this](int amount) { _money->SetText(std::to_string(amount)); });
    _rewardToken =
        GoldenCardActivator::OnRewardRequested.Subscribe([this](bool on) { ShowGoldenCardReward(on); });
    _packToken = RewardedPack::OnRewardRequested.Subscribe([this](bool on) { ShowPackReward(on); });
    // The event reports changes only, so the amount held at the start has to be read once.
    _money->SetText(std::to_string(ArcadeIdleCurrency::currencyAmount));
    // Pads, building sites and upgrade rows each report a lack of money through an event of their
    // own; all three lead to the same offer.
    _areaNoMoneyToken = UpgradeArea::OnPlayerNeedMoney.Subscribe([this] { ShowFreeCoinPanel(); });
    _siteNoMoneyToken = BuildableArea::OnPlayerNeedMoney.Subscribe([this] { ShowFreeCoinPanel(); });
    _rowNoMoneyToken = UpgradeItemEvents::OnDontHaveMoney.Subscribe([this] { ShowFreeCoinPanel(); });
    // The cast gives null both for a missing controller and for one of another type, and in those
    // cases the earned amount is not added. The handler doesn't touch the panel, so it works
    // whether or not the panel is showing.
    _coinsToken = Widgets::FreeCoinWidget::OnGoldEarned.Subscribe([](int amount) {
        GameManager* gm = GameManager::Instance;
        if (auto* money =
                gm && gm->gameplayController
                    ? dynamic_cast<ArcadeIdleCurrency*>(gm->gameplayController->arcadeIdleCurrencyController)
                    : nullptr)
            money->AddMoneyNoAnim(amount);
    });
}

void ArcadeIdlePanel::ShowFreeCoinPanel() {
    // Create leaves `freeCoinPanel` unset, so it may be null. The activity test is needed because
    // the money events still arrive while this panel is hidden, and the offer must not pop up over
    // another screen.
    if (freeCoinPanel && gameObject()->activeInHierarchy()) freeCoinPanel->Show();
}

void ArcadeIdlePanel::HideFreeCoinPanel() {
    if (freeCoinPanel) freeCoinPanel->Hide();
}

void ArcadeIdlePanel::OnDestroy() {
    UpgradeArea::OnPlayerNeedMoney.Unsubscribe(_areaNoMoneyToken);
    BuildableArea::OnPlayerNeedMoney.Unsubscribe(_siteNoMoneyToken);
    UpgradeItemEvents::OnDontHaveMoney.Unsubscribe(_rowNoMoneyToken);
    Widgets::FreeCoinWidget::OnGoldEarned.Unsubscribe(_coinsToken);
    ArcadeIdleCurrency::OnMoneyHeldChanged.Unsubscribe(_moneyToken);
    GoldenCardActivator::OnRewardRequested.Unsubscribe(_rewardToken);
    RewardedPack::OnRewardRequested.Unsubscribe(_packToken);
    // Stops a pending delayed call that still has this panel as its target.
    engine::Tweens::Kill(this);
}

void ArcadeIdlePanel::OnShowPanel() {
    ShowWithObject();
    passLevel->gameObject()->SetActive(false);
    // Marks the start of this visit; CheckLevelTime measures from here.
    _time = engine::Time::time();
    _money->SetText(std::to_string(ArcadeIdleCurrency::currencyAmount));
    // The delayed call holds a reference it can test, not a bare pointer, so it does nothing if
    // the panel is gone when it fires.
    engine::Ref<ArcadeIdlePanel> self(this);
    // The level button stays hidden for the first `kPassLevelDelay` of every visit. Setting the
    // panel as the target lets OnHidePanel cancel the call; otherwise the button and the native
    // advertisement would turn up after the player had left.
    engine::Tweens::DelayedCall(kPassLevelDelay, [self] {
        if (ArcadeIdlePanel* p = self.Get()) {
            p->passLevel->gameObject()->SetActive(true);
            if (ZeltoSDKManager* ads = Ads()) ads->ShowNativeLucency(0.8f, 0.32f);
        }
    }).SetTarget(this);
    // A pad may have raised a prompt while the panel was hidden, so both start closed on every
    // visit.
    ShowGoldenCardReward(false);
    ShowPackReward(false);
}

void ArcadeIdlePanel::OnHidePanel(bool faded) {
    // Cancels the delayed level button if the panel closes before it appears. The next visit
    // starts a new delay.
    engine::Tweens::Kill(this);
    HideFreeCoinPanel();
    HideWithObject();
    (void)faded;
}

bool ArcadeIdlePanel::passLevelVisible() const {
    // Hiding the panel doesn't clear the button's own flag, so that flag alone could still be true
    // on a hidden panel.
    return gameObject()->activeInHierarchy() && passLevel->gameObject()->activeSelf();
}

void ArcadeIdlePanel::ShowGoldenCardReward(bool isActive) {
    rewardGoldenCardPanel->SetActive(isActive);
}

void ArcadeIdlePanel::GetArcadeGoldenCardReward() {
    // Closed before the event is raised, so a listener that asks for the prompt again during the
    // event isn't overruled afterwards.
    ShowGoldenCardReward(false);
    ArcadeIdlePanelEvents::OnRewardedGoldenCardClicked.Raise();
}

void ArcadeIdlePanel::ShowPackReward(bool isActive) {
    rewardPackPanel->SetActive(isActive);
}

void ArcadeIdlePanel::GetPackReward() {
    // Same order as for the golden cards: close first, then tell the listeners.
    ShowPackReward(false);
    ArcadeIdlePanelEvents::OnRewardedClicked.Raise();
}

void ArcadeIdlePanel::CheckLevelTime() {
    // Only a visit longer than the cooldown earns an interstitial. With a cooldown of 30, a panel
    // shown at 100 gives none at 125 or at exactly 130, but does at 131. The arcade is unloaded
    // either way.
    if (engine::Time::time() - _time > static_cast<float>(RemoteConfigValues::arcadeInterCooldown))
        if (ZeltoSDKManager* ads = Ads()) ads->ShowInterAd();
    if (GameManager* gm = GameManager::Instance) gm->UnloadArcadeIdle();
}

engine::Canvas* ArcadeIdlePanel::Canvas() const {
    return gameObject()->GetComponentInParent<engine::Canvas>();
}

void ArcadeIdlePanel::LateUpdate() {
    Joystick* stick = InputHandler::Instance ? InputHandler::Instance->joystick : nullptr;
    // Without an input handler or a joystick this is false, and the picture stays hidden.
    bool show = stick && stick->isTouching();
    _ring->gameObject()->SetActive(show);
    _knob->gameObject()->SetActive(show);
    engine::Canvas* canvas = Canvas();
    // Positions matter only while a finger is down, so the conversion is skipped otherwise.
    if (!show || !canvas) return;
    // The stick reports screen points, which must be converted to canvas units or the ring would
    // drift from the finger whenever the canvas is scaled.
    _ring->SetAnchoredPosition(canvas->ScreenToCanvasPoint(stick->center()));
    _knob->SetAnchoredPosition(canvas->ScreenToCanvasPoint(stick->knob()));
}

} // namespace Game::UI::Panels
