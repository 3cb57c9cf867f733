/*
 * Builds the lost-level screen and handles its two ways out, both of which lead to
 * GameManager::ReturnMenu. Retry goes there directly, while PassLevel first asks for a rewarded
 * video and raises the level only if that succeeds. The note about too few cards is switched on by
 * a gameplay event and off again when the panel hides.
 */
#include "ui/panels/FinishFailPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

namespace {
// Null when there is no manager or it has no gameplay controller, so callers must check the
// result.
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
ZeltoSDKManager* Ads() {
    GameplayController* hub = Hub();
    return hub ? hub->zeltoSDKManager : nullptr;
}
} // namespace

FinishFailPanel* FinishFailPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("FinishFailPanel", canvas);
    UIKit::Fill(root, Color(0.15f, 0.05f, 0.1f, 0.45f), 0.0f, true);
    engine::Transform* r = root->transform();

    engine::RectTransform* ribbon = UIKit::Box("Ribbon", r, {0.5f, 1.0f}, {0, -420}, {940, 200});
    UIKit::Fill(ribbon, Palette::Red, 60.0f);
    UIKit::Title(ribbon->transform(), "LEVEL FAILED", 96.0f, Color::white(), Color(0.45f, 0.08f, 0.08f, 1));

    engine::RectTransform* note = UIKit::Box("NotEnoughCards", r, {0.5f, 0.5f}, {0, 200}, {900, 150});
    UIKit::Fill(note, Color(1, 1, 1, 0.94f), 75.0f);
    UIKit::Label(note->transform(), "Not enough cards!", 70.0f, Palette::Red)->SetBold(true);

    UIKit::ButtonParts pass = kit.MakeButton(r, "PassLevel", "SKIP LEVEL", {0.5f, 0.5f}, {0, -80}, {660, 170},
                                             Palette::Orange, Icon::Video, 70.0f);
    UIKit::ButtonParts retry = kit.MakeButton(r, "Retry", "RETRY", {0.5f, 0.0f}, {0, 430}, {600, 170},
                                              Palette::Green, Icon::Retry, 80.0f);

    // Added after the widgets are built; the fields are filled in next, so Awake must not rely on
    // them.
    auto* panel = root->gameObject()->AddComponent<FinishFailPanel>();
    panel->retryButton = retry.button;
    panel->passButton = pass.button;
    panel->notEnoughCardsText = note->gameObject();
    note->gameObject()->SetActive(false);
    // The handlers hold a plain panel pointer and are not unsubscribed: both buttons sit under the
    // panel's own root object and go away with it.
    retry.button->onClick.Subscribe([panel] { panel->Retry(); });
    pass.button->onClick.Subscribe([panel] { panel->PassLevel(); });
    return panel;
}

void FinishFailPanel::Awake() {
    // The note is looked up when the event fires, not here, so it does not matter that Create
    // assigns it after adding the component.
    _notEnoughToken = GameplayController::OnFailNotEnoughCards.Subscribe([this] {
        if (notEnoughCardsText) notEnoughCardsText->SetActive(true);
    });
    _subscribed = true;
}

void FinishFailPanel::OnDestroy() {
    // The flag keeps a panel destroyed before its Awake from unsubscribing with a token it was
    // never given.
    if (_subscribed) GameplayController::OnFailNotEnoughCards.Unsubscribe(_notEnoughToken);
}

void FinishFailPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
    if (ZeltoSDKManager* ads = Ads()) {
        ads->ShowInterAd();
        ads->ShowBanner();
    }
}

void FinishFailPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    // The note belongs to the level just lost; the next loss may have another cause.
    if (notEnoughCardsText) notEnoughCardsText->SetActive(false);
    gameObject()->SetActive(false);
}

// The level number is left as it is, so the player meets the same level again.
void FinishFailPanel::Retry() {
    if (GameManager::Instance) GameManager::Instance->ReturnMenu();
}

void FinishFailPanel::PassLevel() {
    ZeltoSDKManager* ads = Ads();
    if (!ads) return;
    // The video's outcome may arrive after the panel is destroyed, so the callbacks go through a
    // Ref and do nothing once it is empty.
    engine::Ref<FinishFailPanel> self(this);
    auto failed = [self] {
        if (auto* p = self.Get()) p->PassFailed();
    };
    // The first and third callbacks share one handler, so both of those outcomes return to the
    // menu without raising the level.
    ads->ShowRewarded(
        failed,
        [self] {
            if (auto* p = self.Get()) p->PassSucceeded();
        },
        failed);
}

void FinishFailPanel::PassFailed() {
    if (GameManager::Instance) GameManager::Instance->ReturnMenu();
    if (notEnoughCardsText) notEnoughCardsText->SetActive(false);
}

void FinishFailPanel::PassSucceeded() {
    // The level goes up before the return to the menu, so anything that reads the level on the way
    // there gets the new number.
    if (GameplayController* hub = Hub()) hub->IncreaseLevel();
    if (GameManager::Instance) GameManager::Instance->ReturnMenu();
    if (notEnoughCardsText) notEnoughCardsText->SetActive(false);
    Analytics::DesignEvent("FailRewarded");
}

} // namespace Game::UI::Panels
