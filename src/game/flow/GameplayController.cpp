/*
 * Runs a level from start to finish and passes level changes on to the level controller.
 * StartGameplay marks play as active; either FinishGameplay ends it, reports the result, raises
 * the level number on success and tells listeners through OnGameplayFinished. The saved level
 * number is shared with the level controller, so the report has to come before the increase.
 */
#include "game/flow/GameplayController.h"

#include "game/flow/HapticManager.h"
#include "persistence/LevelSaveData.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"
#include "services/analytics/Analytics.h"
#include "services/audio/AudioController.h"

namespace Game {

using engine::HapticType;
using Save::LevelSaveData;

void GameplayController::StartGameplay() {
    Analytics::ProgressionEvent(Analytics::ProgressionStatus::Start, LevelSaveData::GetLevel());
    // Set before the event so that its listeners find IsActive true.
    _isActive = true;
    OnGameplayStarted.Raise();
}

void GameplayController::ReportProgression(bool success) {
    Analytics::ProgressionEvent(success ? Analytics::ProgressionStatus::Complete
                                        : Analytics::ProgressionStatus::Fail,
                                LevelSaveData::GetLevel());
}

void GameplayController::PlayWinSound() {
    if (audioController) audioController->RequestAudio(AudioType::Win);
}

void GameplayController::FinishGameplay(bool success) {
    // Reads the saved level number, so it must run before IncreaseLevel or the result would be
    // filed under the next level.
    ReportProgression(success);
    _isActive = false;
    if (success) {
        if (levelController) levelController->IncreaseLevel(false);
        HapticManager::Haptic(HapticType::Success);
        PlayWinSound();
    } else {
        HapticManager::Haptic(HapticType::Failure);
    }
    OnGameplayFinished.Raise(success);
}

void GameplayController::FinishGameplay(bool success, float delay, std::function<void()> onFinished,
                                        bool isCardFail) {
    // Play stops counting as active at once; the report, the level increase and the events wait
    // for the delay.
    _isActive = false;
    // Targeting this component ends the call silently should the hub be destroyed first.
    engine::Tweens::DelayedCall(delay, [gc = this, success, isCardFail, onFinished = std::move(onFinished)] {
        gc->ReportProgression(success); // the level just played, read before any increase
        if (success) gc->IncreaseLevel();
        if (onFinished) onFinished();
        gc->OnGameplayFinished.Raise(success);
        if (isCardFail) OnFailNotEnoughCards.Raise();
        HapticManager::Haptic(success ? HapticType::Success : HapticType::Failure);
        if (success) gc->PlayWinSound();
    }).SetTarget(this);
}

void GameplayController::ChangeTimeScale(float timeScale, float duration) {
    // A tween still running would go on writing its own values over the new scale.
    _timeScaleTween.Kill();
    if (duration <= 0.0f) {
        engine::Time::SetTimeScale(timeScale);
        return;
    }
    _timeScaleTween = engine::Tweens::To([] { return engine::Time::timeScale(); },
                                         [](float v) { engine::Time::SetTimeScale(v); }, timeScale, duration)
                          .SetUpdate(true);
}

void GameplayController::IncreaseLevel() {
    if (levelController) levelController->IncreaseLevel(false);
}

void GameplayController::PrepareNewLevel() {
    if (levelController) levelController->PrepareNewLevel();
}

// Steps back through the same finish event as a win, but without a progression report or win
// sound.
void GameplayController::PrevLevel() {
    if (levelController) levelController->DecreaseLevel();
    OnGameplayFinished.Raise(true);
    HapticManager::Haptic(HapticType::Success);
}

void GameplayController::GotoLevel(int value) {
    LevelSaveData::SetLevel(value);
    // Rereads the saved number, so it has to follow SetLevel.
    if (levelController) levelController->CalculateCurrentLevelIndex();
    FinishGameplay(true);
}

double GameplayController::CalculateDistance(engine::Vector3 position) const {
    if (!levelController) return 0.0;
    const auto& splines = levelController->roadSplines();
    double sum = 0.0;
    for (const engine::SplineComputer* spline : splines) {
        // A projection of 1 means the position is past this spline, so its whole length counts and
        // the search goes on; a null spline counts as passed too. With three splines, 1.0 on the
        // first and 0.25 on the second give 1.25, and a position past all of them gives 3.
        double p = spline ? spline->Project(position) : 1.0;
        if (p < 1.0) return sum + p;
        sum += 1.0;
    }
    return static_cast<double>(splines.size());
}

} // namespace Game
