/*
 * Hides negative-money tutorial zones once the remote settings have arrived, announces a zone's
 * hint when it is shown, and slows time until a skip brings it back. Time changes go through the
 * gameplay controller when one can be reached and are set directly on the engine otherwise, so a
 * zone also works without the game flow.
 */
#include "game/runner/InGameTutorialController.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/runner/PlayerController.h"
#include "persistence/RemoteConfig.h"

namespace Game {

namespace {
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
} // namespace

void InGameTutorialController::Awake() {
    if (!negativeMoneyTutorial) return;
    if (RemoteConfig::isInit) {
        Check(true);
    } else {
        // The handler captures this, so OnDestroy must remove it; _subscribed records that there
        // is a token to give back.
        _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool ok) { Check(ok); });
        _subscribed = true;
    }
}

void InGameTutorialController::OnDestroy() {
    if (_subscribed) RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
}

// The argument is ignored: the zone goes off whether the settings arrived with true or false.
void InGameTutorialController::Check(bool) {
    gameObject()->SetActive(false);
}

void InGameTutorialController::ShowTutorial() {
    OnTutorialStarted.Raise(this);
    if (!useTimeFreeze) return;
    GameplayController* gc = Hub();
    if (gc)
        gc->ChangeTimeScale(timeSlow, 0.0f);
    else
        engine::Time::SetTimeScale(timeSlow);
    auto* levels = gc ? dynamic_cast<LevelController*>(gc->levelController) : nullptr;
    if (levels && levels->playerController)
        if (auto* runner = levels->playerController->GetComponent<PlayerController>()) runner->ResetOffset();
}

void InGameTutorialController::SkipTutorial() {
    if (!useTimeFreeze) return;
    if (GameplayController* gc = Hub())
        gc->ChangeTimeScale(1.0f, kTimeBackDuration);
    else
        engine::Time::SetTimeScale(1.0f);
}

} // namespace Game
