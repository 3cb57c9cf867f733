/*
 * Plays the game by synthetic input and takes a picture at each chosen moment. Update runs once a
 * frame: it stops when done or out of time, then feeds a tap or the pilot, then checks the current
 * moment. Moments are taken strictly in order, so one that never becomes ready holds back the rest
 * until maxFrames.
 */
#include "tools/CaptureDirector.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerController.h"
#include "platform/input/Input.h"

namespace Game {

namespace {
GameState State() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->CurrentGameState() : GameState::None;
}
PlayerController* Runner() {
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    return levels && levels->playerController ? levels->playerController->GetComponent<PlayerController>()
                                              : nullptr;
}
CameraController::CameraType Camera() {
    GameManager* gm = GameManager::Instance;
    CameraController* rig = gm && gm->gameplayController ? gm->gameplayController->cameraController : nullptr;
    // Without a rig this reports the start camera, so the gate moment is not taken for ready.
    return rig ? rig->activeCameraType : CameraController::CameraType::StartCamera;
}
} // namespace

std::vector<CaptureDirector::Moment> CaptureDirector::RunnerMoments() {
    return {
        {"1-start", [] { return State() == GameState::Menu; }, 100},
        {"2-run", [] { return State() == GameState::Gameplay; }, 60 * 6},
        {"3-gate", [] { return Camera() == CameraController::CameraType::MysteryGateCamera; }, 60 * 2 + 40},
        // The last piece of the road, the finish arch ahead.
        {"4-end",
         [] {
             PlayerController* r = Runner();
             GameManager* gm = GameManager::Instance;
             const size_t roads = gm && gm->gameplayController && gm->gameplayController->levelController
                                      ? gm->gameplayController->levelController->roadSplines().size()
                                      : 0;
             // With 10 road pieces this holds from index 8 on.
             return r && roads > 1 && static_cast<size_t>(r->splineIndex()) + 2 >= roads;
         },
         40},
    };
}

void CaptureDirector::Update() {
    if (!input) return;
    ++_frames;
    if (_next >= moments.size() || _frames > maxFrames) {
        // Reports true when all pictures were taken, false when the frame limit came first.
        // Clearing input makes later updates return at once.
        if (quit) quit(_next >= moments.size());
        input = nullptr;
        return;
    }
    // Play: start from the menu once its picture is taken, and let the pilot run.
    const GameState state = State();
    if (_tapFrames > 0) {
        if (--_tapFrames == 0)
            input->PointerUp(0, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.6f});
    } else if (state == GameState::Menu && _next > 0) {
        input->PointerDown(0, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.6f});
        // The finger lifts two updates later, and the pilot sends nothing meanwhile.
        _tapFrames = 2;
    } else {
        pilot.Frame(*input);
    }

    Moment& m = moments[_next];
    if (_waited < 0) {
        if (m.ready && m.ready()) _waited = 0;
        return;
    }
    // Counts from the frame after ready turned true, and ready is not asked again: 40 means the
    // 40th update after it.
    if (++_waited < m.afterFrames) return;
    if (capture) capture(m.name);
    ++_next;
    _waited = -1;
}

} // namespace Game
