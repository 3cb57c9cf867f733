/*
 * Finds the button that can be pressed right now on the game screen that is up, and the point to
 * press. The UI root and the advertisement overlay are searched for in the current world and kept
 * in _ui and _ads, and the lookups start from those two. Showing filters the candidates, so a
 * button returned was active and interactable at the time of the call. In the factory LeaveButton
 * asks FactoryScreenButton first, because the screens it handles cover the way out.
 */
#include "tools/autoplay/ScreenButtons.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/AdsOverlayView.h"
#include "ui/GameUI.h"
#include "ui/panels/ArcadeIdlePanel.h"
#include "ui/panels/FinishFailPanel.h"
#include "ui/panels/FinishSuccessPanel.h"
#include "ui/panels/FortuneWheelPanel.h"
#include "ui/panels/GameplayPanel.h"
#include "ui/widgets/FreeCoinWidget.h"

namespace Game::Autoplay {

namespace {
// Walks the world's objects up to the first match, which is slow in a large scene; hence the
// callers keep the result.
template <class T> T* Find() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    for (engine::GameObject* go : w->objects())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

engine::Button* Showing(engine::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable() ? b : nullptr;
}
} // namespace

UI::GameUI* ScreenButtons::Ui() {
    // Searched again for as long as the reference is empty, so a call made before the UI exists
    // does not spoil later ones.
    if (!_ui) _ui = Find<UI::GameUI>();
    return _ui.Get();
}

AdsOverlayView* ScreenButtons::Ads() {
    if (!_ads) _ads = Find<AdsOverlayView>();
    return _ads.Get();
}

engine::Button* ScreenButtons::LeaveButton(GameState state) {
    UI::GameUI* ui = Ui();
    if (!ui) return nullptr;
    switch (state) {
    case GameState::FinishSuccess:
        return ui->finishSuccessPanel ? Showing(ui->finishSuccessPanel->passButton) : nullptr;
    case GameState::FinishFail:
        return ui->finishFailPanel ? Showing(ui->finishFailPanel->retryButton) : nullptr;
    case GameState::ArcadeIdle: {
        bool wait = false;
        if (engine::Button* b = FactoryScreenButton(wait)) return b;
        // With wait set, a covering screen is up but has nothing to press yet, so the pass button
        // beneath it must not be offered.
        if (wait || !ui->arcadeIdlePanel) return nullptr;
        return Showing(ui->arcadeIdlePanel->passLevel);
    }
    default:
        return nullptr;
    }
}

// Null has two meanings, told apart by wait: false when no covering screen is up, true when one is
// up but its button is not ready. The offer is looked at before the wheel.
engine::Button* ScreenButtons::FactoryScreenButton(bool& wait) {
    wait = false;
    UI::GameUI* ui = Ui();
    if (!ui) return nullptr;
    // The free-coin offer (a payment found no money) covers the screen: its advertisement
    // closed first, then no thanks.
    if (ui->arcadeIdlePanel && ui->arcadeIdlePanel->freeCoinPanel &&
        ui->arcadeIdlePanel->freeCoinPanel->isShown()) {
        AdsOverlayView* view = Ads();
        if (engine::Button* ad = view ? Showing(view->bigNativeCloseButton()) : nullptr) return ad;
        engine::Button* b = Showing(ui->arcadeIdlePanel->freeCoinPanel->closeButton);
        wait = !b;
        return b;
    }
    UI::Panels::FortuneWheelPanel* wheel = ui->fortuneWheelPanel;
    if (wheel && wheel->gameObject()->activeInHierarchy()) {
        // Once the prize card is up only the claim button counts. Before that the close button
        // does, except during a spin, when b stays null and wait turns true.
        engine::Button* b = nullptr;
        if (wheel->prizeCard && wheel->prizeCard->activeInHierarchy())
            b = Showing(wheel->claimButton);
        else if (!wheel->wheel.IsSpinning())
            b = Showing(wheel->closeButton);
        wait = !b;
        return b;
    }
    return nullptr;
}

engine::Button* ScreenButtons::PassLostLevelButton() {
    UI::GameUI* ui = Ui();
    return ui && ui->finishFailPanel ? Showing(ui->finishFailPanel->passButton) : nullptr;
}

engine::Button* ScreenButtons::FightButton() {
    UI::GameUI* ui = Ui();
    return ui && ui->gameplayPanel ? Showing(ui->gameplayPanel->fightButton) : nullptr;
}

engine::Button* ScreenButtons::AdCloseButton() {
    AdsOverlayView* view = Ads();
    if (!view || !view->overlayObject() || !view->overlayObject()->activeInHierarchy()) return nullptr;
    return Showing(view->closeButton());
}

engine::Vector2 CentreOf(const engine::Button* button) {
    // Layout is brought up to date first, or a panel that has just appeared could still report old
    // corners.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 corners[4];
    button->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 40) and (300,
    // 120) give (200, 80).
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

} // namespace Game::Autoplay
