/*
 * Passes each frame to the steering while a runner exists and the game is in the Gameplay state,
 * and releases the touch otherwise.
 */
#include "tools/RunnerPilot.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/runner/PlayerController.h"

namespace Game {

RunnerPilot::RunnerPilot() : steering(Autoplay::Steering::Policy::Smart, 1) {
    steering.homeHeight = 0.35f;
    steering.planEvery = 1;
}

void RunnerPilot::Frame(engine::Input& input) {
    GameManager* gm = GameManager::Instance;
    // Looked up anew on each call; no runner is kept between frames.
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    PlayerController* runner = levels && levels->playerController
                                   ? levels->playerController->GetComponent<PlayerController>()
                                   : nullptr;
    // A runner is found only through gm, so gm isn't null once the first test has passed.
    if (!runner || gm->CurrentGameState() != GameState::Gameplay) {
        steering.Release(input);
        return;
    }
    steering.Frame(input, runner);
}

} // namespace Game
