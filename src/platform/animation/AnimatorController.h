#pragma once
// The data of an animation state machine: parameters, layers of states holding
// clips, transitions between them and state behaviours. Plain data, built once
// and shared (shared_ptr<const AnimatorController>) by many animators; each
// Animator keeps its own parameter values and playback. States and transitions
// are referred to by name and resolved when an animator binds the controller.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : uint8_t {
    If,       // trigger set, or bool true
    IfNot,    // bool false
    Greater,  // float or int > threshold
    Less,     // float or int < threshold
    Equals,   // int == threshold
    NotEqual, // int != threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    // With an exit time the transition waits until the source state's normalised
    // time reaches exitTime (on a looping state with exitTime < 1: each time a
    // loop passes that fraction). An exit time <= 0 does not gate.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f; // cross-fade in seconds (0 = cut)
    float offset = 0.0f;   // normalised start time in the destination state
    // For transitions from any state: may it restart the state already playing?
    bool canTransitionToSelf = false;

    bool fromAnyState() const { return from.empty(); }

    AnimatorTransition& If(std::string parameter) {
        return Add(AnimatorConditionMode::If, std::move(parameter), 0);
    }
    AnimatorTransition& IfNot(std::string parameter) {
        return Add(AnimatorConditionMode::IfNot, std::move(parameter), 0);
    }
    AnimatorTransition& Greater(std::string parameter, float threshold) {
        return Add(AnimatorConditionMode::Greater, std::move(parameter), threshold);
    }
    AnimatorTransition& Less(std::string parameter, float threshold) {
        return Add(AnimatorConditionMode::Less, std::move(parameter), threshold);
    }
    AnimatorTransition& Equals(std::string parameter, int value) {
        return Add(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
    }
    AnimatorTransition& NotEqual(std::string parameter, int value) {
        return Add(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& Offset(float normalizedTime) {
        offset = normalizedTime;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }

private:
    AnimatorTransition& Add(AnimatorConditionMode mode, std::string parameter, float threshold) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // none: an empty state (parts rest, length 1 s)
    float speed = 1.0f;
    std::string speedParameter; // optional float parameter multiplying speed
    std::string tag;
    std::vector<StateBehaviourFactory> behaviours;

    bool loop() const { return clip && clip->loop; }
    float length() const { return clip ? clip->effectiveLength() : 1.0f; }

    template <class T, class... Args> AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back(
            [args...]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(args...); });
        return *this;
    }
    AnimatorState& AddBehaviour(StateBehaviourFactory factory) {
        behaviours.push_back(std::move(factory));
        return *this;
    }
    AnimatorState& Speed(float value) {
        speed = value;
        return *this;
    }
    AnimatorState& SpeedParameter(std::string parameter) {
        speedParameter = std::move(parameter);
        return *this;
    }
    AnimatorState& Tag(std::string value) {
        tag = std::move(value);
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    // Layers above 0 override the layers below them on the channels their
    // current clip animates, mixed by weight. Layer 0 always has weight 1.
    float defaultWeight = 1.0f;
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> transitions; // evaluated any-state first, then in order
    std::string defaultState;                   // empty: the first state
};

class AnimatorPoseBank;

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::deque<AnimatorLayer> layers; // layer 0 ("Base Layer") exists from construction
    // With a step above 0, every animator of this controller poses a state from a
    // clip time rounded to a multiple of the step (seconds) and the poses are
    // evaluated once and kept for all of them, so a crowd costs little more than
    // one figure. One frame's worth (1/60 s) is not to be seen: each figure
    // still moves every frame, at most half a frame's time off. 0 (the default):
    // each animator evaluates its own pose at its exact time. Timing, events and
    // transitions are exact either way. Clips must not change once animators play
    // them.
    float poseTimeStep = 0.0f;

    AnimatorController();
    explicit AnimatorController(std::string controllerName);

    AnimatorParameter& AddTrigger(std::string parameterName);
    AnimatorParameter& AddFloat(std::string parameterName, float defaultValue = 0.0f);
    AnimatorParameter& AddInt(std::string parameterName, int defaultValue = 0);
    AnimatorParameter& AddBool(std::string parameterName, bool defaultValue = false);

    AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1.0f);
    // Adds a state to a layer (layer indices past the end are clamped to the last layer).
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = nullptr,
                            int layer = 0);
    AnimatorTransition& AddTransition(std::string from, std::string to, int layer = 0);
    AnimatorTransition& AddAnyStateTransition(std::string to, int layer = 0);
    void SetDefaultState(std::string stateName, int layer = 0);

    const AnimatorParameter* FindParameter(std::string_view parameterName) const;
    const AnimatorState* FindState(std::string_view stateName, int layer = 0) const;

private:
    friend class Animator;
    AnimatorLayer& Layer(int layer);

    // The poses kept for poseTimeStep, made by the first animator that needs them.
    mutable std::shared_ptr<AnimatorPoseBank> _poseBank;
};

} // namespace engine
