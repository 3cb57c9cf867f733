#pragma once
// Code attached to a state of an animator controller. Each animator creates its
// own instances (from the state's factories) when it binds its controller.
#include "platform/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // The state became the layer's current state.
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // Once per animator step while the state is current, after its time advanced.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // The layer left the state (called before the next state's OnStateEnter).
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

} // namespace engine
