/*
 * Runs a visit to the factory from the game state. Awake subscribes to state changes and publishes
 * this controller, the camera target and the joystick; CheckState then opens or closes the visit.
 * Opening places the worker, switches the camera, restarts the ad timer and fills the start pile,
 * and closing tells listeners, disables the worker's character controller and reports the visit's
 * length. Managers may be absent, so each use of them is guarded.
 */
#include "game/arcade/ArcadeIdleController.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/CameraController.h"
#include "game/runner/InputHandler.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

namespace {
constexpr const char* kTimer = "Arcade";

ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}

CameraController* Rig() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->cameraController : nullptr;
}
} // namespace

void ArcadeIdleController::Awake() {
    if (GameManager* gm = GameManager::Instance) {
        _stateToken =
            gm->OnGameStateChanged.Subscribe([this](GameState a, GameState b) { CheckState(a, b); });
        gm->arcadeIdleController = this;
    }
    if (CameraController* rig = Rig()) rig->SetArcadeIdleCameraTarget(player);
    if (InputHandler::Instance && joystick) InputHandler::Instance->joystick = joystick;
}

// The subscription only hears later changes, so a state already set is picked up here. The
// isActive test keeps a visit opened since Awake from being started twice, which would restart its
// timer and add samples again.
void ArcadeIdleController::Start() {
    // A visit opened before the scene finished loading starts now.
    if (GameManager* gm = GameManager::Instance;
        gm && gm->CurrentGameState() == GameState::ArcadeIdle && !isActive)
        Activate();
}

void ArcadeIdleController::OnDestroy() {
    if (GameManager* gm = GameManager::Instance) {
        gm->OnGameStateChanged.Unsubscribe(_stateToken);
        // The shared pointers are cleared only while they still refer to this scene's objects, so
        // a successor that has registered itself is kept.
        if (gm->arcadeIdleController == this) gm->arcadeIdleController = nullptr;
    }
    if (InputHandler::Instance && InputHandler::Instance->joystick == joystick)
        InputHandler::Instance->joystick = nullptr;
}

void ArcadeIdleController::CheckState(GameState oldState, GameState newState) {
    if (newState == GameState::ArcadeIdle)
        Activate();
    else if (oldState == GameState::ArcadeIdle)
        Deactivate();
}

void ArcadeIdleController::Activate() {
    Analytics::StartTimer(kTimer);
    isActive = true;
    gameObject()->SetActive(true);
    // The worker is placed before the camera is activated and its damping reset, so the camera
    // starts from the new position.
    if (arcadePlayerController) arcadePlayerController->SetPos();
    if (CameraController* rig = Rig()) {
        rig->ActivateCamera(CameraController::CameraType::ArcadeIdle, 0.0f);
        if (rig->arcadeIdleCamera) rig->arcadeIdleCamera->ResetDamping();
    }
    _timer = 0.0f;
    if (InputHandler::Instance) InputHandler::Instance->isActive = true;
    CreateStartItems();
    OnStateChanged.Raise(true);
}

void ArcadeIdleController::Deactivate() {
    // Both events go out while isActive is still true; listeners that read the flag during them
    // see the visit as open.
    OnFinished.Raise();
    OnStateChanged.Raise(false);
    isActive = false;
    // The scene stays loaded between visits: take the worker out of the physics so the
    // pads it was left on stop paying, selling and opening screens while another mode
    // plays. The next visit's SetPos puts it back.
    if (arcadePlayerController && arcadePlayerController->characterController)
        arcadePlayerController->characterController->SetEnabled(false);
    int64_t ms = Analytics::StopTimer(kTimer);
    // Milliseconds become seconds: 1500 is reported as 1.5.
    Analytics::DesignEvent("ArcadeSession", static_cast<float>(ms) / 1000.0f);
}

void ArcadeIdleController::CreateStartItems() {
    if (!startCollection || !CollectableManager::Instance) return;
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    int w = GameManager::Instance ? GameManager::Instance->finishResult : 0;
    int c = startCollection->CollectableCount();
    int n = w * s.winLaneMultiplier;
    // Samples already in the pile count towards the limit. With 3 lanes, a multiplier of 5, a
    // limit of 20 and 10 in the pile, 15 is cut to 10. A pile over the limit makes n negative, and
    // the loop adds nothing.
    if (n + c > s.maxCollectableInStart) n = s.maxCollectableInStart - c;
    for (int i = 0; i < n; ++i)
        if (Collectables::Collectable* sample =
                CollectableManager::Instance->GetFromPool(CollectableType::Sample))
            startCollection->AddCollectableNoTween(sample);
}

void ArcadeIdleController::Update() {
    _timer += engine::Time::deltaTime();
    if (_timer > kInterstitialSeconds) {
        if (ZeltoSDKManager* ads = Ads()) ads->ShowInterAd();
        // Reset even when there is no ads manager, so the next try comes a full interval later.
        _timer = 0.0f;
    }
}

} // namespace Game
