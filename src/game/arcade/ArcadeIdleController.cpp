#include "game/arcade/ArcadeIdleController.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadeJoystick.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

namespace {
constexpr const char* kTimer = "Arcade";
constexpr int kLivePriority = 50;

ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
} // namespace

void ArcadeIdleController::Awake() {
    if (GameManager* gm = GameManager::Instance) {
        _stateToken = gm->OnGameStateChanged.Subscribe([this](GameState a, GameState b) { CheckState(a, b); });
        gm->arcadeIdleController = this;
    }
    if (arcadeCamera) {
        arcadeCamera->follow = player;
        arcadeCamera->lookAt = player;
        arcadeCamera->SetEnabled(false);
    }
}

void ArcadeIdleController::OnDestroy() {
    if (GameManager* gm = GameManager::Instance) {
        gm->OnGameStateChanged.Unsubscribe(_stateToken);
        if (gm->arcadeIdleController == this) gm->arcadeIdleController = nullptr;
    }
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
    if (arcadePlayerController) arcadePlayerController->SetPos();
    if (arcadeCamera) {
        arcadeCamera->SetEnabled(true);
        arcadeCamera->SetPriority(kLivePriority);
        arcadeCamera->ResetDamping();
    }
    _timer = 0.0f;
    if (joystick) joystick->isActive = true;
    CreateStartItems();
    OnStateChanged.Raise(true);
}

void ArcadeIdleController::Deactivate() {
    OnFinished.Raise();
    OnStateChanged.Raise(false);
    isActive = false;
    if (joystick) joystick->isActive = false;
    if (arcadeCamera) arcadeCamera->SetEnabled(false);
    int64_t ms = Analytics::StopTimer(kTimer);
    Analytics::DesignEvent("ArcadeSession", static_cast<float>(ms) / 1000.0f);
}

void ArcadeIdleController::CreateStartItems() {
    if (!startCollection || !CollectableManager::Instance) return;
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    int w = GameManager::Instance ? GameManager::Instance->finishResult : 0;
    int c = startCollection->CollectableCount();
    int n = w * s.winLaneMultiplier;
    if (n + c > s.maxCollectableInStart) n = s.maxCollectableInStart - c;
    for (int i = 0; i < n; ++i)
        if (Collectables::Collectable* sample = CollectableManager::Instance->GetFromPool(CollectableType::Sample))
            startCollection->AddCollectableNoTween(sample);
}

void ArcadeIdleController::Update() {
    _timer += engine::Time::deltaTime();
    if (_timer > kInterstitialSeconds) {
        if (ZeltoSDKManager* ads = Ads()) ads->ShowInterAd();
        _timer = 0.0f;
    }
}

} // namespace Game
