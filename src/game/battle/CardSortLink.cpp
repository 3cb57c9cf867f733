/*
 * Answers what the depth sorters ask by reading the linked card and, for the finish, by walking
 * from the game singleton to the active level. Nothing is cached, so each answer follows the
 * current card and level, and a missing link gives a neutral answer: false, or a distance of 0.
 */
#include "game/battle/CardSortLink.h"

#include "game/battle/CardController.h"
#include "game/battle/FinishController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

namespace Game {

bool CardSortLink::isPlayable() const {
    return card && card->isPlayable;
}

float CardSortLink::distance() const {
    return card ? static_cast<float>(card->distance) : 0.0f;
}

void CardSortLink::RecalculateDistance() {
    if (card) card->RecalculateDistance();
}

// The hub stores its level controller under another type, hence the dynamic_cast; with no hub,
// level or finish the road counts as still running.
bool CardSortLink::finishStarted() const {
    GameManager* gm = GameManager::Instance;
    GameplayController* hub = gm ? gm->gameplayController : nullptr;
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    const LevelManager* level = levels ? levels->activeLevel : nullptr;
    return level && level->finishController && level->finishController->didFinishStart;
}

} // namespace Game
