/*
 * Builds a still title card and, whenever it is shown, schedules the switch to the loading screen.
 */
#include "ui/panels/IntroPanel.h"

#include "game/flow/GameManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIKit.h"

namespace Game::UI {

IntroPanel* IntroPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("IntroPanel", canvas);
    UIKit::Fill(root, Palette::Sky, 0.0f, true);
    engine::RectTransform* title = UIKit::Box("Title", root->transform(), {0.5f, 0.5f}, {0, 80}, {1000, 360});
    UIKit::Title(title->transform(), "MONSTER\nPARADE", 150.0f, engine::Color::white(), Palette::Ink);
    kit.IconImage(root->transform(), Icon::Monster, {0.5f, 0.5f}, {0, 400}, {220, 220}, Palette::Gold);
    return root->gameObject()->AddComponent<IntroPanel>();
}

void IntroPanel::Awake() {
    isFaded = false;
}

void IntroPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // The manager is looked up when the delay ends, not when it starts, so if it is gone by then
    // the call is skipped. The target ties the pending call to this panel.
    engine::Tweens::DelayedCall(kLoadingDelaySeconds, [] {
        if (GameManager::Instance) GameManager::Instance->ShowLoading();
    }).SetTarget(this);
    gameObject()->SetActive(true);
}

} // namespace Game::UI
