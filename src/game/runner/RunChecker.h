#pragma once
// A behaviour on the run state of the runner's animation state machine:
// reports when the run state is entered and left (the footsteps listen).
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Event.h"

namespace Game {

class RunChecker : public engine::StateMachineBehaviour {
public:
    static inline engine::Event<> OnStartedRunning;
    static inline engine::Event<> OnStoppedRunning;

    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        OnStartedRunning.Raise();
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        OnStoppedRunning.Raise();
    }
};

} // namespace Game
