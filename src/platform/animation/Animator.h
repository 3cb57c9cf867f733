#pragma once
// Plays an AnimatorController on its object: per-animator parameter values,
// one current state per layer, transitions on parameters and exit times,
// cross-fades, state behaviours, clip events and the procedural pose of the
// object's named parts.
//
// Timing: the animator steps in LateUpdate, after Update, routines, tweens and
// physics, so parameters set during the frame take effect in the same frame.
// It uses the scaled frame time (time scale 0 freezes it) unless updateMode is
// UnscaledTime, times `speed` and each state's speed. Within one step it
// evaluates transitions, then advances the current state; an exit time that
// falls inside the step ends the state exactly there and the rest of the step
// goes to the next state, so a long step plays through chained states.
//
// Events fire exactly once each time playback passes their time, in time
// order: a step that spans several loops fires each crossed event once per
// loop (at most kMaxLoopsPerStep loops per step). An event at the start time
// of a state fires on the first step after the state is entered. Events of a
// state that is fading out do not fire.
//
// Transitions are taken at once: the old state's OnStateExit runs, then the
// new state's OnStateEnter, and the new state is the current one (for
// GetCurrentAnimatorStateInfo and IsPlaying) while the pose cross-fades from
// the old one over the transition's duration (IsInTransition is true then).
// Triggers used by a taken transition are reset; other triggers stay set until
// used or reset.
//
// Posing: the parts named by the controller's clips are found under the
// animator's object the first time it poses, and their local poses then are
// their rest poses. Every step, each part's animated properties are set to the
// rest pose combined with the layers' clip poses; a property animated by some
// clip of the controller but not by the current states returns to rest. The
// animator owns those properties of its parts: other code should move the
// animator's object or unanimated parts instead. A disabled animator neither
// advances nor poses. Re-enabling continues where it stopped.
//
// Culling: with cullingMode CullUpdateTransforms the animator still steps its
// states, parameters, events and behaviours exactly, but leaves its parts
// alone while no renderer under its object was seen by a camera in the last
// rendered frame; it poses on its first step, and again at once on the first
// step after one of them is seen (that frame still shows the pose it had when
// it left the view). The renderers are looked for on the first step after
// enabling and again when all of them are gone, and that step poses; without
// any it always poses.
//
// Crowds: animators sharing a controller with a poseTimeStep share its
// evaluated poses (see AnimatorController::poseTimeStep); set parameters by
// StringToHash ids to skip hashing names every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorPoseBank.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/VisibilityGroup.h"

namespace engine {

class Renderer;

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };

    static constexpr int kMaxLoopsPerStep = 1000;

    // Swapping the controller rebinds on next use: parameters return to their
    // defaults, the default states are entered and parts are re-resolved.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f; // multiplies every state's speed; negative counts as 0
    UpdateMode updateMode = UpdateMode::Normal;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    // Raised for every event fired, after the handlers registered by name.
    Event<const AnimationEvent&> onAnimationEvent;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> animatorController)
        : controller(std::move(animatorController)) {}
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Parameters by name or by StringToHash id. Unknown names and wrong types
    // log one warning per animator and name and change nothing (getters read 0).
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const; // also reads whether a trigger is set
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int id) const;

    // Switches at once to a state (layer -1: the first layer that has it) at a
    // normalised time, without a cross-fade; playing the current state restarts it.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        Switch(StringToHash(stateName), stateName, 0.0f, layer, normalizedTime);
    }
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f) {
        Switch(stateNameHash, {}, 0.0f, layer, normalizedTime);
    }
    // Like Play, cross-fading the pose over durationSeconds.
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1,
                   float normalizedTime = 0.0f) {
        Switch(StringToHash(stateName), stateName, durationSeconds, layer, normalizedTime);
    }
    void CrossFade(int stateNameHash, float durationSeconds, int layer = -1, float normalizedTime = 0.0f) {
        Switch(stateNameHash, {}, durationSeconds, layer, normalizedTime);
    }
    bool HasState(int layer, int stateNameHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    const AnimationClip* GetCurrentAnimatorClip(int layer = 0) const;
    // Is the clip of layer 0's current state named clipName?
    bool IsPlaying(std::string_view clipName) const;
    bool IsInTransition(int layer = 0) const;

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Handlers called for every fired event with this function name, in the
    // order added. Adding or removing during an event takes effect afterwards.
    void AddEventHandler(std::string_view functionName, std::function<void(const AnimationEvent&)> handler);
    void RemoveEventHandlers(std::string_view functionName);

    // The first behaviour of type T among this animator's state behaviours.
    template <class T> T* GetBehaviour() const {
        const_cast<Animator*>(this)->EnsureBound();
        for (const auto& b : _behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Steps by deltaSeconds of game time (before speed) and poses the parts.
    // LateUpdate calls it with the frame time; tools and tests may call it directly.
    void Advance(float deltaSeconds);
    // Returns the parts to their rest poses and forgets the binding: the next
    // use binds the controller afresh (default parameters and states, rest poses
    // captured again).
    void Rebind();

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    enum PropertyBit : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

    struct Param {
        int hash;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;
    };
    struct CondRun {
        int param;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct TransRun {
        const AnimatorTransition* def;
        int to; // state index
        int condBegin, condCount;
        // Copied from def: read every step.
        float exitTime; // <= 0: not gated by an exit time
        bool toSelf;
    };
    struct StateRun {
        const AnimatorState* def;
        const AnimationClip* clip;
        int layer;
        int nameHash, tagHash;
        double length;
        bool loop;
        int speedParam;
        int slotBegin; // into _channelSlots, one per clip channel
        int behaviourBegin, behaviourCount;
        int transBegin, transCount; // into _transitions
    };
    struct LayerRun {
        const AnimatorLayer* def;
        int stateBegin, stateCount;
        int anyBegin, anyCount; // any-state transitions in _transitions
        int defaultState;
        float weight;
        int state = -1;
        double time = 0.0; // clip seconds since entry (unwrapped)
        bool entered = false;
        bool freshStep = true;
        int fromState = -1; // fading-out state
        double fromTime = 0.0;
        float blend = 0.0f, blendDuration = 0.0f;
        unsigned generation = 0;
        // Every transition failed in failedState with the parameters at failedGeneration.
        int failedState = -1;
        uint64_t failedGeneration = 0;
    };
    struct PartRun {
        std::string name;
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
        uint8_t mask = 0; // properties animated by some clip
    };
    struct Handler {
        int hash;
        bool live;
        std::function<void(const AnimationEvent&)> fn;
    };

    // Parameter writes go through here: a change moves _paramGeneration.
    template <class V> void Write(V& slot, V value) {
        if (!(slot == value)) ++_paramGeneration;
        slot = value;
    }

    bool EnsureBound();
    void Bind();
    void Unbind();
    void BindParts();
    void RestoreRest();
    Transform* FindPart(std::string_view name) const;

    Param* Access(int id, std::string_view name, AnimatorParameterType type,
                  bool triggerAsBool = false) const;
    int ParamIndex(int hash) const;
    bool HasWarned(int key) const;
    void Warn(int key, std::string_view what, std::string_view detail = {}) const;
    int PartSlot(const std::string& name, uint8_t bit);
    enum class Callback { Enter, Update, Exit };
    void CallBehaviours(Callback kind, int layer, int state, double time);

    void AdvanceLayer(int layer, double delta);
    bool TryTransitions(int layer, double prevNormalized, double curNormalized);
    bool ConditionsHold(const TransRun& t) const;
    bool ExitReached(const TransRun& t, const StateRun& s, double prevN, double curN) const;
    bool CanTake(const TransRun& t, int current, bool any) const;
    double NextExitTime(int layer) const;
    bool StepState(int layer, double targetTime);
    bool Busy() const { return _advancing > 0 || _callbackDepth > 0; }
    void FireEvent(const AnimationEvent& e);
    void AdvanceBlend(LayerRun& l, double realDelta);
    void EnterState(int layer, int state, float normalizedTime, float blendSeconds);
    double StateSpeed(int state) const;
    AnimatorStateInfo Info(int state, double time) const;
    bool Interrupted() const; // the binding changed under a callback
    bool StopStepping() const;
    void FindStateForPlay(int hash, int& layer, int& state);
    void Switch(int hash, std::string_view stateName, float durationSeconds, int layer, float normalizedTime);

    void ApplyPose();
    // Whether a renderer under the object was seen, or none is there to tell.
    bool Seen();
    // Sets the animated properties of a part to its rest pose combined with pose.
    void SetPart(PartRun& part, const PartPose& pose);
    // A state's pose at a time into poses and masks (one per part).
    void EvaluateState(int state, double time, PartPose* poses, uint8_t* masks) const;
    // A state's pose at a time: from the controller's pose bank when it keeps
    // one, else evaluated into the scratch given.
    AnimatorPoseBank::Slot StatePose(int state, double time, std::vector<PartPose>& scratch,
                                     std::vector<uint8_t>& scratchMasks);

    // Binding of the controller (pointers into _bound stay valid while it is held).
    std::shared_ptr<const AnimatorController> _bound;
    bool _isBound = false;
    bool _partsBound = false;
    std::vector<Param> _params;
    uint64_t _paramGeneration = 1; // moves on every change of a parameter's value
    std::vector<CondRun> _conditions;
    std::vector<TransRun> _transitions;
    std::vector<StateRun> _states;
    std::vector<LayerRun> _layers;
    std::vector<int16_t> _channelSlots;
    std::vector<std::unique_ptr<StateMachineBehaviour>> _behaviours;
    std::vector<PartRun> _parts;
    VisibilityGroup _view; // the renderers under the object, for culling
    bool _renderersFound = false;
    bool _hasRenderers = false;
    bool _posed = false; // posed since binding

    // Pose scratch, sized to the parts at binding.
    std::vector<PartPose> _accum, _to, _from;
    std::vector<uint8_t> _toMask, _fromMask;
    bool _poseDirty = true;
    std::shared_ptr<AnimatorPoseBank> _bank; // the controller's shared poses, when it keeps them

    std::vector<Handler> _handlers;
    std::vector<Handler> _pendingHandlers;
    int _dispatching = 0;
    bool _handlersDirty = false;

    int _advancing = 0;
    int _callbackDepth = 0;
    bool _rebindRequested = false;
    mutable std::vector<int> _warned;
};

} // namespace engine
