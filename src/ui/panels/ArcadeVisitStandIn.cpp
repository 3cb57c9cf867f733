/*
 * Ends an arcade visit as soon as this panel is shown, provided the GameManager has no
 * arcadeIdleController. OnShowPanel only queues the exit, and the queued call asks the manager to
 * unload.
 */
#include "ui/panels/ArcadeVisitStandIn.h"

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Game::UI::Panels {

ArcadeVisitStandIn* ArcadeVisitStandIn::Create(engine::Transform* canvas) {
    engine::RectTransform* root = engine::RectTransform::Create("ArcadeVisitStandIn", canvas);
    root->SetStretch({0, 0}, {1, 1});
    auto* panel = root->gameObject()->AddComponent<ArcadeVisitStandIn>();
    return panel;
}

void ArcadeVisitStandIn::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->arcadeIdleController) return;
    engine::Log::Info("Arcade visit skipped: the factory is not part of this build");
    // Next tween update, so the change to ArcadeIdle has reached every listener first.
    engine::Ref<GameManager> ref(gm);
    // Manager and state are both looked up again when the call fires, so if the manager is gone or
    // the game has already left ArcadeIdle, UnloadArcadeIdle is not called.
    engine::Tweens::DelayedCall(
        0.0f,
        [ref] {
            if (GameManager* g = ref.Get(); g && g->CurrentGameState() == GameState::ArcadeIdle)
                g->UnloadArcadeIdle();
        },
        true);
}

void ArcadeVisitStandIn::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
}

} // namespace Game::UI::Panels
