/*
 * Gives the audio controller a check for active gameplay and forwards the runner's start and stop
 * events to it until the component is destroyed.
 */
#include "game/flow/GameAudioLink.h"

#include "game/flow/GameplayController.h"
#include "game/runner/RunChecker.h"
#include "services/audio/AudioController.h"

namespace Game {

void GameAudioLink::Start() {
    if (!audio) return;
    engine::Ref<GameplayController> hub(gameplay);
    // Evaluated on each call, so it follows the hub's state and answers false without one.
    audio->isGameplayActive = [hub] { return hub && hub->IsActive(); };
    engine::Ref<AudioController> sound(audio);
    _startedToken = RunChecker::OnStartedRunning.Subscribe([sound] {
        if (sound) sound->SetPlayerRunning(true);
    });
    _stoppedToken = RunChecker::OnStoppedRunning.Subscribe([sound] {
        if (sound) sound->SetPlayerRunning(false);
    });
}

void GameAudioLink::OnDestroy() {
    RunChecker::OnStartedRunning.Unsubscribe(_startedToken);
    RunChecker::OnStoppedRunning.Unsubscribe(_stoppedToken);
}

} // namespace Game
