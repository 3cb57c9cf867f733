/*
 * Creates the menu's transparent tap panel with its pulsing hint, and turns a press into a request
 * to start gameplay. OnPointerDown first asks LevelHasRunner, which follows the GameManager
 * singleton through the gameplay and level controllers to the player's spline list. Only when that
 * check passes is the start handed to the GameManager.
 */
#include "game/runner/TapToStart.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/runner/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game {

TapToStart* TapToStart::Create(engine::Canvas* canvas) {
    engine::RectTransform* area = engine::RectTransform::Create("TapToStart", canvas->transform());
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    // Alpha 0 makes the image invisible, yet it still gives the area something for presses to hit.
    area->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color{1, 1, 1, 0});
    auto* tap = area->gameObject()->AddComponent<TapToStart>();

    engine::RectTransform* hint = engine::RectTransform::Create("TapHint", area->transform());
    hint->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    hint->SetAnchoredPosition({0, 330});
    hint->SetSizeDelta({900, 140});
    auto* text = hint->gameObject()->AddComponent<engine::Text>();
    text->SetText("TAP TO PLAY");
    text->SetFontSize(78.0f);
    text->SetBold(true);
    text->SetColor(engine::Color::white());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetOutline(true, engine::Color{0.1f, 0.25f, 0.55f, 1.0f}, 5.0f);
    // A press on the hint has to fall through to the area, whose object holds the handler.
    text->SetRaycastTarget(false);
    // A gentle pulse, on real time so it breathes whatever the game's time scale.
    engine::Tweens::ScaleTo(hint->transform(), 1.08f, 0.7f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true);
    return tap;
}

bool TapToStart::LevelHasRunner() {
    GameManager* gm = GameManager::Instance;
    // The cast gives null for a level controller of another type, which then counts as a flow
    // without levels.
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    if (!levels) return true; // a flow without levels (tests of the flow) starts as asked
    // From here on a level controller exists, so a missing player object, or one without a
    // PlayerController, makes the answer false instead of true.
    auto* runner =
        levels->playerController ? levels->playerController->GetComponent<PlayerController>() : nullptr;
    return runner && !runner->splineList.empty();
}

void TapToStart::OnPointerDown(engine::PointerEventData&) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (!LevelHasRunner()) {
        engine::Log::Error("This level has no runner on a road: the run cannot start; staying on the menu");
        return;
    }
    gm->CheckConnectionAndStartGameplay();
}

} // namespace Game
