/*
 * Plays an animator controller on an object. Bind turns the controller's parameters, layers,
 * states and transitions into flat arrays that refer to each other by index, and each step works
 * on those. A step advances the layers in order, taking transitions, firing clip events and
 * calling state behaviours, then blends the layers' poses and writes the result to the part
 * transforms. Callbacks can switch states or replace the controller in the middle of a step, so
 * the loops compare generation counters and ask Interrupted before they go on.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace engine {

namespace {

// Slack in time comparisons, so that an exit time missed by a rounding error still counts as
// reached.
constexpr double kEps = 1e-9;
// Ends a step in which transitions keep firing without using up time, such as two states with
// unconditional transitions to each other. Time still left in that step is dropped.
constexpr int kMaxIterationsPerStep = 64;
// Limit on callbacks nested in callbacks, for example an enter behaviour that plays a state whose
// own enter behaviour plays the first one again. EnterState refuses to go deeper.
constexpr int kMaxCallbackDepth = 16;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Keys that keep one warning per animator and subject apart.
constexpr int kKeyNoController = 0x13579bdf;
constexpr int kKeyParam = 0x2f1e3d4c;
constexpr int kKeyType = 0x4b5a6978;
constexpr int kKeyState = 0x6d7c8b9a;
constexpr int kKeyPart = 0x1a2b3c4d;
constexpr int kKeyBind = 0x55aa55aa;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "a float";
    case AnimatorParameterType::Int:
        return "an int";
    case AnimatorParameterType::Bool:
        return "a bool";
    case AnimatorParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}

// The masks built from these bits are tested against kPosition, kRotation and kScale, so the
// values have to agree with those constants.
uint8_t Bit(AnimationChannel::Property p) {
    switch (p) {
    case AnimationChannel::Property::Position:
        return 1;
    case AnimationChannel::Property::Rotation:
        return 2;
    case AnimationChannel::Property::Scale:
        return 4;
    }
    return 0;
}

// Depth-first search in child order, testing a child before its own descendants. With duplicate
// names the first one met wins, and root itself is not tested.
Transform* FindDescendant(Transform* root, std::string_view name) {
    for (Transform* c : root->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* found = FindDescendant(c, name)) return found;
    }
    return nullptr;
}

} // namespace

Animator::~Animator() = default;

// --- binding ----------------------------------------------------------------

bool Animator::EnsureBound() {
    // Code further up the stack may be using the arrays now, so the present binding stays in place
    // even when the controller was replaced or a rebind requested; both are dealt with on a later
    // call.
    if (Busy()) return _isBound && _bound;
    if (_rebindRequested) {
        _rebindRequested = false;
        Unbind();
    }
    // A null controller also counts as bound, so an animator without one does not go through
    // Unbind and Bind on every call.
    if (_isBound && _bound == controller) return _bound != nullptr;
    Bind();
    return _bound != nullptr;
}

// Only drops the binding; the next call of EnsureBound builds it again from the controller. While
// busy it leaves a request instead, which also makes Interrupted true and so ends the running
// loops.
void Animator::Rebind() {
    if (Busy()) {
        _rebindRequested = true;
        return;
    }
    _rebindRequested = false;
    Unbind();
}

void Animator::Unbind() {
    // Has to come before the arrays are cleared, since it reads the parts and their rest values.
    // Without it the next BindParts would capture an animated pose as the rest pose, and offsets
    // would pile up with each rebind.
    RestoreRest();
    _bound.reset();
    _isBound = false;
    _partsBound = false;
    _params.clear();
    _conditions.clear();
    _transitions.clear();
    _states.clear();
    _layers.clear();
    _channelSlots.clear();
    _behaviours.clear();
    _parts.clear();
    _view.Clear();
    _renderersFound = false;
    _posed = false;
    _bank.reset();
    _poseDirty = true;
}

int Animator::ParamIndex(int hash) const {
    for (size_t i = 0; i < _params.size(); ++i)
        if (_params[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Gives each distinct part name one slot, shared by the clips of all layers, and collects in its
// mask which properties they animate. SetPart and RestoreRest write only those properties, so
// other code can drive the remaining ones.
int Animator::PartSlot(const std::string& partName, uint8_t bit) {
    for (size_t i = 0; i < _parts.size(); ++i)
        if (_parts[i].name == partName) {
            _parts[i].mask |= bit;
            return static_cast<int>(i);
        }
    PartRun p;
    p.name = partName;
    p.mask = bit;
    _parts.push_back(std::move(p));
    return static_cast<int>(_parts.size()) - 1;
}

// The order of the sections matters: parameters come first because states and conditions look them
// up, a layer's states come before its transitions, which refer to them by index, and states are
// entered last. The run records point into the controller's own layers, states and transitions, so
// those vectors must not change while it is bound.
void Animator::Bind() {
    Unbind();
    _bound = controller;
    _isBound = true;
    if (!_bound) return;
    const AnimatorController& c = *_bound;

    for (const AnimatorParameter& p : c.parameters) {
        int hash = StringToHash(p.name);
        // The first parameter with a given hash wins, along with its type and default value.
        if (ParamIndex(hash) >= 0) {
            Warn(hash ^ kKeyBind, "duplicate parameter ", p.name);
            continue;
        }
        _params.push_back({hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& layer = c.layers[li];
        LayerRun l;
        l.def = &layer;
        l.stateBegin = static_cast<int>(_states.size());
        l.stateCount = static_cast<int>(layer.states.size());
        // The base layer has nothing below it to blend with, so its default weight is ignored.
        l.weight = li == 0 ? 1.0f : Mathf::Clamp01(layer.defaultWeight);

        for (const AnimatorState& s : layer.states) {
            StateRun r{};
            r.def = &s;
            r.clip = s.clip.get();
            r.layer = static_cast<int>(li);
            r.nameHash = StringToHash(s.name);
            r.tagHash = s.tag.empty() ? 0 : StringToHash(s.tag);
            r.length = s.length();
            r.loop = s.loop();
            r.speedParam = -1;
            if (!s.speedParameter.empty()) {
                int hash = StringToHash(s.speedParameter);
                // An unknown or non-float parameter leaves the index at -1, and StateSpeed then
                // uses the state's own speed alone.
                r.speedParam = ParamIndex(hash);
                if (r.speedParam >= 0 &&
                    _params[static_cast<size_t>(r.speedParam)].type != AnimatorParameterType::Float)
                    r.speedParam = -1;
                if (r.speedParam < 0)
                    Warn(hash ^ kKeyBind, "speed parameter is not a float parameter: ", s.speedParameter);
            }
            // Channel c of the clip uses the slot stored at slotBegin + c. EvaluateState walks the
            // clip's live channel list with that index, so channels must not be added to or
            // removed from a clip while it is bound.
            r.slotBegin = static_cast<int>(_channelSlots.size());
            if (r.clip)
                for (const AnimationChannel& ch : r.clip->channels)
                    _channelSlots.push_back(static_cast<int16_t>(PartSlot(ch.part, Bit(ch.property))));
            // The factories run for each binding, so behaviour objects are owned by this animator
            // and can keep state of their own. An empty factory or a null result leaves no entry.
            r.behaviourBegin = static_cast<int>(_behaviours.size());
            for (const StateBehaviourFactory& f : s.behaviours)
                if (f)
                    if (auto b = f()) _behaviours.push_back(std::move(b));
            r.behaviourCount = static_cast<int>(_behaviours.size()) - r.behaviourBegin;
            _states.push_back(r);
        }

        // Searches this layer only and returns an index into _states, so a transition cannot lead
        // into another layer. The first state with the name wins.
        auto stateIndex = [&](std::string_view stateName) {
            for (int i = 0; i < l.stateCount; ++i)
                if (layer.states[static_cast<size_t>(i)].name == stateName) return l.stateBegin + i;
            return -1;
        };
        // Resolves one transition; unusable ones are skipped with a warning.
        auto addTransition = [&](const AnimatorTransition& t) {
            int to = stateIndex(t.to);
            if (to < 0) {
                Warn(StringToHash(t.to) ^ kKeyBind, "transition to an unknown state: ", t.to);
                return;
            }
            TransRun tr{&t,
                        to,
                        static_cast<int>(_conditions.size()),
                        0,
                        t.hasExitTime ? t.exitTime : 0.0f,
                        t.canTransitionToSelf};
            for (const AnimatorCondition& cond : t.conditions) {
                int hash = StringToHash(cond.parameter);
                int pi = ParamIndex(hash);
                if (pi < 0) {
                    Warn(hash ^ kKeyBind, "transition condition on an unknown parameter: ", cond.parameter);
                    // Drops the conditions already appended for this transition, which no
                    // transition record would refer to.
                    _conditions.resize(static_cast<size_t>(tr.condBegin));
                    return;
                }
                AnimatorParameterType type = _params[static_cast<size_t>(pi)].type;
                bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                bool ok = false;
                // If takes a bool or a trigger, IfNot only a bool, Greater and Less a float or an
                // int, Equals and NotEqual only an int. ConditionsHold reads the value field
                // without checking the pairing again, so unfit conditions have to be refused here.
                switch (cond.mode) {
                case AnimatorConditionMode::If:
                    ok = flag;
                    break;
                case AnimatorConditionMode::IfNot:
                    ok = type == AnimatorParameterType::Bool;
                    break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                    ok = !flag;
                    break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual:
                    ok = type == AnimatorParameterType::Int;
                    break;
                }
                if (!ok) {
                    Warn(hash ^ kKeyBind ^ kKeyType,
                         "transition condition does not fit the parameter's type: ", cond.parameter);
                    _conditions.resize(static_cast<size_t>(tr.condBegin));
                    return;
                }
                _conditions.push_back({pi, cond.mode, cond.threshold});
            }
            tr.condCount = static_cast<int>(_conditions.size()) - tr.condBegin;
            _transitions.push_back(tr);
        };

        // Each group of transitions lies in one unbroken run of _transitions, so a begin and a
        // count describe it. The controller's order is kept within a group and acts as priority,
        // because TryTransitions takes the first that passes.
        l.anyBegin = static_cast<int>(_transitions.size());
        for (const AnimatorTransition& t : layer.transitions)
            if (t.fromAnyState()) addTransition(t);
        l.anyCount = static_cast<int>(_transitions.size()) - l.anyBegin;
        for (int i = 0; i < l.stateCount; ++i) {
            StateRun& r = _states[static_cast<size_t>(l.stateBegin + i)];
            r.transBegin = static_cast<int>(_transitions.size());
            for (const AnimatorTransition& t : layer.transitions)
                if (!t.fromAnyState() && t.from == r.def->name) addTransition(t);
            r.transCount = static_cast<int>(_transitions.size()) - r.transBegin;
        }
        // Such a transition was matched by no state in the loop above, so this is where it gets
        // reported.
        for (const AnimatorTransition& t : layer.transitions)
            if (!t.fromAnyState() && stateIndex(t.from) < 0)
                Warn(StringToHash(t.from) ^ kKeyBind, "transition from an unknown state: ", t.from);

        l.defaultState = -1;
        // An empty default name means the first state, and an unknown one falls back to it with a
        // warning. A layer without states keeps -1 and is not entered.
        if (l.stateCount > 0) {
            l.defaultState = layer.defaultState.empty() ? l.stateBegin : stateIndex(layer.defaultState);
            if (l.defaultState < 0) {
                Warn(StringToHash(layer.defaultState) ^ kKeyBind,
                     "unknown default state: ", layer.defaultState);
                l.defaultState = l.stateBegin;
            }
        }
        _layers.push_back(l);
    }

    const size_t n = _parts.size();
    _accum.assign(n, PartPose{});
    _to.assign(n, PartPose{});
    _from.assign(n, PartPose{});
    _toMask.assign(n, 0);
    _fromMask.assign(n, 0);
    _poseDirty = true;
    // Animators of one controller bind it alike (states and parts in the same
    // order), so they can share its evaluated poses.
    if (c.poseTimeStep > 0.0f) {
        std::shared_ptr<AnimatorPoseBank>& bank = c._poseBank;
        const int parts = static_cast<int>(n), states = static_cast<int>(_states.size());
        // The bank hangs on the controller, so it outlives one binding. It is replaced when it was
        // made for another controller or when the time step or the counts changed, since its slots
        // are addressed by state and hold one pose per part.
        if (!bank || bank->owner() != &c || bank->step() != c.poseTimeStep || bank->partCount() != parts ||
            bank->stateCount() != states)
            bank = std::make_shared<AnimatorPoseBank>(&c, c.poseTimeStep, parts, states);
        _bank = bank;
    }

    // States are entered only when every layer is complete, since an enter behaviour may query or
    // switch other layers. It may also ask for a rebind, in which case entering the remaining
    // layers is pointless.
    for (size_t li = 0; li < _layers.size(); ++li) {
        if (_layers[li].defaultState >= 0)
            EnterState(static_cast<int>(li), _layers[li].defaultState, 0.0f, 0.0f);
        if (Interrupted()) break;
    }
}

// An empty name means the animator's own object and a name with a slash is a path from it. For a
// plain name descendants are tried first, so a child that shares the root's name is chosen over
// the root.
Transform* Animator::FindPart(std::string_view partName) const {
    Transform* root = transform();
    if (partName.empty()) return root;
    if (partName.find('/') != std::string_view::npos) return root->Find(partName);
    if (Transform* t = FindDescendant(root, partName)) return t;
    return gameObject()->name() == partName ? root : nullptr;
}

// Runs at the first step that finds a binding, not in Bind, so changes made to the transforms in
// between become part of the rest pose. A missing part keeps its slot with a null transform,
// because clips refer to slots by index; SetPart skips it.
void Animator::BindParts() {
    _partsBound = true;
    for (PartRun& p : _parts) {
        Transform* t = FindPart(p.name);
        p.transform = t;
        if (!t) {
            Warn(StringToHash(p.name) ^ kKeyPart, "no part named ", p.name);
            continue;
        }
        p.restPosition = t->localPosition();
        p.restRotation = t->localRotation();
        p.restScale = t->localScale();
    }
}

void Animator::RestoreRest() {
    if (!_partsBound) return;
    for (PartRun& p : _parts) {
        Transform* t = p.transform.Get();
        if (!t) continue;
        // Properties outside the mask were not written by this animator and have no reason to be
        // put back.
        if (p.mask & kPosition) t->SetLocalPosition(p.restPosition);
        if (p.mask & kRotation) t->SetLocalRotation(p.restRotation);
        if (p.mask & kScale) t->SetLocalScale(p.restScale);
    }
}

bool Animator::HasWarned(int key) const {
    return std::find(_warned.begin(), _warned.end(), key) != _warned.end();
}

// Callers XOR a name's hash with a constant for the kind of problem, so a missing parameter and a
// missing state of the same name are each reported once. The keys survive Unbind, so rebinding
// does not repeat a warning.
void Animator::Warn(int key, std::string_view what, std::string_view detail) const {
    if (HasWarned(key)) return;
    _warned.push_back(key);
    std::string_view owner = gameObject() ? std::string_view(gameObject()->name()) : std::string_view("?");
    Log::Warning(Log::Str("Animator on '", owner, "': ", what, detail));
}

// --- parameters -------------------------------------------------------------

Animator::Param* Animator::Access(int id, std::string_view paramName, AnimatorParameterType type,
                                  bool triggerAsBool) const {
    // Binding happens on first use, and that first use may be a const getter.
    auto* self = const_cast<Animator*>(this);
    if (!self->EnsureBound()) {
        Warn(kKeyNoController, "no controller");
        return nullptr;
    }
    auto label = [&] { return paramName.empty() ? Log::Str("id ", id) : std::string(paramName); };
    int index = ParamIndex(id);
    if (index < 0) {
        // Warn makes the same test, but asking first avoids building the label string on every
        // repeated call.
        if (!HasWarned(id ^ kKeyParam)) Warn(id ^ kKeyParam, "no parameter ", label());
        return nullptr;
    }
    Param& p = self->_params[static_cast<size_t>(index)];
    // GetBool may read a trigger, but SetBool on one is refused.
    bool fits = p.type == type || (triggerAsBool && p.type == AnimatorParameterType::Trigger);
    if (!fits) {
        if (!HasWarned(id ^ kKeyType))
            Warn(id ^ kKeyType, Log::Str("parameter is ", TypeName(p.type), ": "), label());
        return nullptr;
    }
    return &p;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
// animator is rebound, so it can wait over several steps.
void Animator::SetTrigger(std::string_view n) {
    if (Param* p = Access(StringToHash(n), n, AnimatorParameterType::Trigger)) Write(p->b, true);
}
void Animator::SetTrigger(int id) {
    if (Param* p = Access(id, {}, AnimatorParameterType::Trigger)) Write(p->b, true);
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = Access(StringToHash(n), n, AnimatorParameterType::Trigger)) Write(p->b, false);
}
void Animator::ResetTrigger(int id) {
    if (Param* p = Access(id, {}, AnimatorParameterType::Trigger)) Write(p->b, false);
}
void Animator::SetBool(std::string_view n, bool v) {
    if (Param* p = Access(StringToHash(n), n, AnimatorParameterType::Bool)) Write(p->b, v);
}
void Animator::SetBool(int id, bool v) {
    if (Param* p = Access(id, {}, AnimatorParameterType::Bool)) Write(p->b, v);
}
bool Animator::GetBool(std::string_view n) const {
    const Param* p = Access(StringToHash(n), n, AnimatorParameterType::Bool, true);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const Param* p = Access(id, {}, AnimatorParameterType::Bool, true);
    return p && p->b;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (Param* p = Access(StringToHash(n), n, AnimatorParameterType::Float)) Write(p->f, v);
}
void Animator::SetFloat(int id, float v) {
    if (Param* p = Access(id, {}, AnimatorParameterType::Float)) Write(p->f, v);
}
float Animator::GetFloat(std::string_view n) const {
    const Param* p = Access(StringToHash(n), n, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const Param* p = Access(id, {}, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (Param* p = Access(StringToHash(n), n, AnimatorParameterType::Int)) Write(p->i, v);
}
void Animator::SetInteger(int id, int v) {
    if (Param* p = Access(id, {}, AnimatorParameterType::Int)) Write(p->i, v);
}
int Animator::GetInteger(std::string_view n) const {
    const Param* p = Access(StringToHash(n), n, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const Param* p = Access(id, {}, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::HasParameter(int id) const {
    const_cast<Animator*>(this)->EnsureBound();
    return ParamIndex(id) >= 0;
}

// --- states -----------------------------------------------------------------

void Animator::FindStateForPlay(int hash, int& layer, int& state) {
    state = -1;
    for (size_t li = 0; li < _layers.size(); ++li) {
        if (layer >= 0 && static_cast<int>(li) != layer) continue;
        const LayerRun& l = _layers[li];
        for (int i = 0; i < l.stateCount; ++i)
            if (_states[static_cast<size_t>(l.stateBegin + i)].nameHash == hash) {
                layer = static_cast<int>(li);
                state = l.stateBegin + i;
                return;
            }
    }
}

void Animator::Switch(int hash, std::string_view stateName, float durationSeconds, int layer,
                      float normalizedTime) {
    if (!EnsureBound()) {
        Warn(kKeyNoController, "no controller");
        return;
    }
    int state = -1;
    FindStateForPlay(hash, layer, state);
    if (state < 0) {
        if (!HasWarned(hash ^ kKeyState)) {
            std::string label = stateName.empty() ? Log::Str("id ", hash) : std::string(stateName);
            Warn(hash ^ kKeyState, "no state to play: ", label);
        }
        return;
    }
    // A duration of zero or less switches at once, without a blend.
    EnterState(layer, state, normalizedTime, durationSeconds > 0.0f ? durationSeconds : 0.0f);
}

bool Animator::HasState(int layer, int stateNameHash) const {
    const_cast<Animator*>(this)->EnsureBound();
    int l = layer, s = -1;
    const_cast<Animator*>(this)->FindStateForPlay(stateNameHash, l, s);
    return s >= 0;
}

double Animator::StateSpeed(int state) const {
    const StateRun& s = _states[static_cast<size_t>(state)];
    double v = s.def->speed;
    if (s.speedParam >= 0) v *= _params[static_cast<size_t>(s.speedParam)].f;
    // Playback does not run backwards: a speed of 1.5 with a parameter of 2 gives 3, while a
    // parameter of -1 holds the state still.
    return v > 0.0 ? v : 0.0;
}

AnimatorStateInfo Animator::Info(int state, double time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const StateRun& s = _states[static_cast<size_t>(state)];
    info.nameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.name = s.def->name;
    // Not wrapped for loops: 2.5 seconds into a looping state of length 1 gives 2.5, halfway
    // through the third pass.
    info.normalizedTime = static_cast<float>(time / s.length);
    info.length = static_cast<float>(s.length);
    info.speed = s.def->speed;
    info.speedMultiplier = s.speedParam >= 0 ? _params[static_cast<size_t>(s.speedParam)].f : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    return Info(l.state, l.time);
}

const AnimationClip* Animator::GetCurrentAnimatorClip(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return nullptr;
    int s = _layers[static_cast<size_t>(layer)].state;
    return s >= 0 ? _states[static_cast<size_t>(s)].clip : nullptr;
}

// Looks at layer 0 only. During a blend the clip being blended to counts as playing, not the one
// fading out.
bool Animator::IsPlaying(std::string_view clipName) const {
    const AnimationClip* clip = GetCurrentAnimatorClip(0);
    return clip && clip->name == clipName;
}

bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
    return _layers[static_cast<size_t>(layer)].fromState >= 0;
}

int Animator::layerCount() const {
    const_cast<Animator*>(this)->EnsureBound();
    return static_cast<int>(_layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const_cast<Animator*>(this)->EnsureBound();
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].def->name == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return 0.0f;
    return _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    if (layer <= 0 || layer >= static_cast<int>(_layers.size())) return; // layer 0 stays at 1
    _layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
    _poseDirty = true;
}

void Animator::CallBehaviours(Callback kind, int layer, int state, double time) {
    const StateRun& s = _states[static_cast<size_t>(state)];
    if (s.behaviourCount == 0) return;
    // Taken once, so the behaviours of a state see the same values even if one of them changes a
    // parameter or the state.
    AnimatorStateInfo info = Info(state, time);
    unsigned gen = _layers[static_cast<size_t>(layer)].generation;
    ++_callbackDepth;
    for (int i = 0; i < s.behaviourCount; ++i) {
        StateMachineBehaviour* b = _behaviours[static_cast<size_t>(s.behaviourBegin + i)].get();
        switch (kind) {
        case Callback::Enter:
            b->OnStateEnter(*this, info, layer);
            break;
        case Callback::Update:
            b->OnStateUpdate(*this, info, layer);
            break;
        case Callback::Exit:
            b->OnStateExit(*this, info, layer);
            break;
        }
        if (Interrupted()) break;
        // A behaviour that switched the state away ends the enter/update calls
        // of this one; exit calls all run, the state has been left already.
        if (kind != Callback::Exit && _layers[static_cast<size_t>(layer)].generation != gen) break;
    }
    --_callbackDepth;
}

// Calls the old state's exit behaviours, sets up the blend and calls the new state's enter
// behaviours. If an exit behaviour starts another state itself, that nested call raises the
// generation and wins, and this one returns without entering its state.
void Animator::EnterState(int layer, int state, float normalizedTime, float blendSeconds) {
    if (_callbackDepth >= kMaxCallbackDepth) {
        Log::Error(Log::Str("Animator on '", gameObject()->name(), "': state changes nested too deeply"));
        return;
    }
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    unsigned gen = ++l.generation;
    int old = l.state;
    double oldTime = l.time;
    if (l.entered && old >= 0) {
        // Cleared before the exit calls, so that a nested EnterState does not send Exit to the old
        // state a second time.
        l.entered = false;
        CallBehaviours(Callback::Exit, layer, old, oldTime);
        if (Interrupted() || l.generation != gen) return;
    }
    if (blendSeconds > 0.0f && old >= 0) {
        // Only the state just left serves as the blend's source. When a blend was still running,
        // its older source is dropped.
        l.fromState = old;
        l.fromTime = oldTime;
        l.blend = 0.0f;
        l.blendDuration = blendSeconds;
    } else {
        l.fromState = -1;
        l.blend = l.blendDuration = 0.0f;
    }
    l.state = state;
    // The time is kept in clip seconds: a normalised start of 0.5 in a state 2 seconds long begins
    // at 1. Negative starts count as 0.
    l.time = static_cast<double>(normalizedTime > 0.0f ? normalizedTime : 0.0f) *
             _states[static_cast<size_t>(state)].length;
    // Lets the first StepState include events placed exactly at the start time. Later steps leave
    // out their start, because the step before has already covered it.
    l.freshStep = true;
    l.entered = true;
    _poseDirty = true;
    CallBehaviours(Callback::Enter, layer, state, l.time);
}

bool Animator::Interrupted() const {
    return _rebindRequested || controller != _bound;
}
// Disabling ends the stepping but is not an interruption: the binding is still valid, so Advance
// goes on to pose what was played.
bool Animator::StopStepping() const {
    return Interrupted() || !enabled();
}

// --- stepping ---------------------------------------------------------------

void Animator::LateUpdate() {
    Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float deltaSeconds) {
    if (!enabled() || !EnsureBound()) return;
    if (!_partsBound) BindParts();
    // A negative time or speed counts as 0. The layers still run with a delta of 0, so a
    // transition waiting on a parameter can be taken even while time stands still.
    double delta =
        static_cast<double>(deltaSeconds > 0.0f ? deltaSeconds : 0.0f) * (speed > 0.0f ? speed : 0.0f);
    ++_advancing;
    for (size_t li = 0; li < _layers.size() && !StopStepping(); ++li)
        AdvanceLayer(static_cast<int>(li), delta);
    --_advancing;
    // Pose what was played even if an event handler disabled the animator.
    if (Interrupted()) return;
    // Being unseen saves only the posing; states, events and behaviours have advanced above.
    // _posed makes sure a pose is written at least once after binding.
    if (cullingMode == CullingMode::CullUpdateTransforms && !Seen() && _posed) return; // stays dirty
    ApplyPose();
    _posed = true;
}

bool Animator::Seen() {
    // Found anew (first step, re-enabled, or the figure dressed anew after all went): pose now,
    // the group answers from the next rendered frame.
    if (!_renderersFound || (_hasRenderers && !_view.anyAlive())) {
        _renderersFound = true;
        std::vector<Renderer*> found;
        gameObject()->GetComponentsInChildren(found, true);
        _hasRenderers = !found.empty();
        if (_hasRenderers)
            _view.Watch(world().GetSystem<RenderWorld>(), found);
        else
            _view.Clear();
        return true;
    }
    // An object without renderers counts as seen, since its transforms may still matter to other
    // objects.
    return !_hasRenderers || _view.seen();
}

void Animator::OnDisable() {
    _view.Clear();
    _renderersFound = false;
}

bool Animator::ConditionsHold(const TransRun& t) const {
    // Each condition has to hold; a transition without conditions passes.
    for (int i = 0; i < t.condCount; ++i) {
        const CondRun& c = _conditions[static_cast<size_t>(t.condBegin + i)];
        const Param& p = _params[static_cast<size_t>(c.param)];
        float v = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is a float, so it is rounded to the nearest whole number first: 1.9999
            // matches the value 2.
            ok = p.i == static_cast<int>(std::lround(c.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            ok = p.i != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Stops an any-state transition from restarting the state that is already playing: with a bool
// that stays true it would otherwise fire again and again. A state's own transition to itself is
// not held back.
bool Animator::CanTake(const TransRun& t, int current, bool any) const {
    return !(any && t.to == current && !t.toSelf);
}

bool Animator::ExitReached(const TransRun& t, const StateRun& s, double prevN, double curN) const {
    double e = t.exitTime;
    if (e <= 0.0) return true;
    // With e = 0.9, a move from 1.8 to 1.95 gives k = 1 and passes, because 1.9 lies in between.
    // The next move, 1.95 to 2.1, gives k = 1 again and fails, as 1.9 is behind it. When both
    // times are equal, as right after a state change, nothing has been passed.
    if (s.loop && e < 1.0) {
        // Passes e, 1 + e, 2 + e, ... each once.
        double k = std::floor(curN + kEps - e);
        if (k < 0.0) return false;
        return k + e > prevN + kEps;
    }
    // Stays true from the exit time on, so a condition that is met only later can still take the
    // transition.
    return curN + kEps >= e;
}

// Tries the any-state transitions before the state's own and takes the first that passes. prevN
// and curN bound the stretch of normalised time just played, which ExitReached needs for looping
// states.
bool Animator::TryTransitions(int layer, double prevN, double curN) {
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    const int current = l.state;
    const StateRun& s = _states[static_cast<size_t>(current)];
    auto attempt = [&](const TransRun& t, bool any) {
        if (!CanTake(t, current, any) || !ExitReached(t, s, prevN, curN) || !ConditionsHold(t)) return false;
        // Triggers are used up before the new state is entered, so its behaviours find them
        // cleared, and one they set again stays set for the next transition.
        for (int i = 0; i < t.condCount; ++i) {
            const CondRun& c = _conditions[static_cast<size_t>(t.condBegin + i)];
            Param& p = _params[static_cast<size_t>(c.param)];
            if (p.type == AnimatorParameterType::Trigger) Write(p.b, false);
        }
        EnterState(layer, t.to, t.def->offset, t.def->duration);
        return true;
    };
    // A transition that no exit time gates depends only on the parameters and the
    // current state: when neither changed since every transition failed, only the
    // timed ones can pass now.
    const bool onlyTimed = l.failedState == current && l.failedGeneration == _paramGeneration;
    for (int i = 0; i < l.anyCount; ++i) {
        const TransRun& t = _transitions[static_cast<size_t>(l.anyBegin + i)];
        if ((!onlyTimed || t.exitTime > 0.0f) && attempt(t, true)) return true;
    }
    for (int i = 0; i < s.transCount; ++i) {
        const TransRun& t = _transitions[static_cast<size_t>(s.transBegin + i)];
        if ((!onlyTimed || t.exitTime > 0.0f) && attempt(t, false)) return true;
    }
    LayerRun& after = _layers[static_cast<size_t>(layer)];
    // Read as onlyTimed on the next call. This holds only while each change to a parameter also
    // moves _paramGeneration; a write that went around it could leave an untimed transition
    // waiting.
    after.failedState = current;
    after.failedGeneration = _paramGeneration;
    return false;
}

// Finds the earliest clip time ahead at which a timed transition whose conditions hold now comes
// due, or infinity. AdvanceLayer ends its sub-step there, so the transition happens at its exit
// time and not at the end of the frame.
double Animator::NextExitTime(int layer) const {
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    const StateRun& s = _states[static_cast<size_t>(l.state)];
    const double n = l.time / s.length;
    double best = kInf;
    auto consider = [&](const TransRun& t, bool any) {
        double e = t.exitTime;
        if (e <= 0.0 || !CanTake(t, l.state, any) || !ConditionsHold(t)) return;
        double c;
        if (s.loop && e < 1.0) {
            // The next pass of e strictly ahead: with e = 0.9, n = 0.5 gives 0.9, while n = 0.9
            // and n = 1.2 both give 1.9.
            c = std::floor(n + kEps - e) + 1.0 + e;
        } else {
            // Already behind, so there is no moment to stop at; TryTransitions can take it without
            // waiting.
            if (e <= n + kEps) return;
            c = e;
        }
        best = std::min(best, c * s.length);
    };
    for (int i = 0; i < l.anyCount; ++i)
        consider(_transitions[static_cast<size_t>(l.anyBegin + i)], true);
    for (int i = 0; i < s.transCount; ++i)
        consider(_transitions[static_cast<size_t>(s.transBegin + i)], false);
    return best;
}

// The blend runs in the animator's time, not at the speed of either state, so its duration does
// not depend on them. The state fading out keeps playing at its own speed, but its events do not
// fire.
void Animator::AdvanceBlend(LayerRun& l, double realDelta) {
    if (l.fromState < 0 || realDelta <= 0.0) return;
    l.blend += static_cast<float>(realDelta);
    l.fromTime += realDelta * StateSpeed(l.fromState);
    // With the source dropped, the current state counts in full from here on.
    if (l.blend >= l.blendDuration) l.fromState = -1;
    _poseDirty = true;
}

// Plays delta in pieces that end at exit times. At 0.8 in a state of length 1 and speed 1, with an
// exit at 0.9 and a delta of 0.2, the first pass plays up to 0.9, the second takes the transition,
// and the remaining 0.1 is played in the new state.
void Animator::AdvanceLayer(int layer, double delta) {
    double remaining = delta;
    auto normalized = [&]() {
        const LayerRun& l = _layers[static_cast<size_t>(layer)];
        return l.state >= 0 ? l.time / _states[static_cast<size_t>(l.state)].length : 0.0;
    };
    // The stretch of normalised time that the next TryTransitions judges. It is empty at the start
    // and after a state change, so time played earlier or in another state does not count as
    // passing an exit time.
    double winPrev = normalized(), winCur = winPrev;
    for (int iteration = 0; iteration < kMaxIterationsPerStep; ++iteration) {
        LayerRun& l = _layers[static_cast<size_t>(layer)];
        if (l.state < 0) {
            AdvanceBlend(l, remaining);
            return;
        }
        if (TryTransitions(layer, winPrev, winCur)) {
            if (StopStepping()) return;
            winPrev = winCur = normalized();
            continue;
        }
        // The stretch up to here has been tested, so the next one starts where it ended and a
        // looping exit time is neither taken twice nor left out.
        winPrev = winCur;
        if (remaining <= 0.0) break;
        double spd = StateSpeed(l.state);
        // The state stands still, but time goes on for the blend, so fading into a state with
        // speed 0 still comes to an end.
        if (spd <= 0.0) {
            AdvanceBlend(l, remaining);
            remaining = 0.0;
            break;
        }
        double target = l.time + remaining * spd;
        double used = remaining;
        double exitAt = NextExitTime(layer);
        if (exitAt < target) {
            target = exitAt;
            // Converts clip time back to animator time: at speed 2, an exit 0.4 seconds of clip
            // ahead uses up 0.2 seconds of the step.
            used = std::max(0.0, (exitAt - l.time) / spd);
        }
        unsigned gen = l.generation;
        double length = _states[static_cast<size_t>(l.state)].length;
        StepState(layer, target);
        remaining = std::max(0.0, remaining - used);
        if (StopStepping()) return;
        if (l.generation != gen) { // an event handler switched the state
            AdvanceBlend(l, used);
            winPrev = winCur = normalized();
            continue;
        }
        AdvanceBlend(l, used);
        winCur = target / length;
    }
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    // Update is called once per step, for the state the layer ended in, and not for states it
    // merely passed through.
    if (l.state >= 0 && l.entered) CallBehaviours(Callback::Update, layer, l.state, l.time);
}

// Moves the state's time to target and fires the events after the old time up to and including
// target. Returns false when a handler stopped the animator or switched the state, in which case
// the remaining events do not fire.
bool Animator::StepState(int layer, double target) {
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    const StateRun& s = _states[static_cast<size_t>(l.state)];
    const double t0 = l.time;
    const bool fresh = l.freshStep;
    // Set before the events fire, so handlers see the new time, and the start time of a state that
    // a handler enters is not overwritten.
    l.time = target;
    l.freshStep = false;
    _poseDirty = true;
    if (!s.clip || s.clip->events().empty() || target <= t0) return true;

    const std::vector<AnimationEvent>& events = s.clip->events();
    const unsigned gen = l.generation;
    const double len = s.length;
    auto fireRange = [&](double lo, double hi, bool inclusive) {
        for (const AnimationEvent& e : events) {
            double et = e.time;
            // Events are sorted by time, so the rest lie beyond the range as well. One placed
            // after the clip's length does not fire.
            if (et > hi || et > len + kEps) break;
            if (et > lo || (inclusive && et >= lo)) {
                FireEvent(e);
                if (StopStepping() || l.generation != gen) return false;
            }
        }
        return true;
    };
    if (!s.loop) return fireRange(t0, target, fresh);

    double k0 = std::floor(t0 / len);
    const double k1 = std::floor(target / len);
    bool inclusive = fresh;
    // After a very long step only the latest passes fire their events and the earlier ones are
    // dropped. The pass holding the start time is then skipped, so there is no start left to
    // include.
    if (k1 - k0 > kMaxLoopsPerStep) {
        k0 = k1 - kMaxLoopsPerStep;
        inclusive = false;
    }
    // Shifts the range into each pass. With length 1, a step from 0.8 to 2.1 tests the ranges
    // 0.8..2.1, -0.2..1.1 and -1.2..0.1: an event at 0.5 fires once, in the second pass, and one
    // at 0.05 twice, in the second and third.
    for (double k = k0; k <= k1; k += 1.0) {
        double base = k * len;
        if (!fireRange(t0 - base, target - base, inclusive && k == k0)) return false;
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& e) {
    ++_dispatching;
    ++_callbackDepth;
    // Handlers added during a dispatch wait in _pendingHandlers, so this vector neither grows nor
    // moves the function being called, and a new handler does not receive the event that led to
    // its creation.
    const size_t n = _handlers.size();
    for (size_t i = 0; i < n; ++i) {
        if (!_handlers[i].live || _handlers[i].hash != e.functionHash) continue;
        _handlers[i].fn(e);
        if (Interrupted()) break;
    }
    if (!Interrupted()) onAnimationEvent.Raise(e);
    --_callbackDepth;
    // Only the outermost dispatch tidies up, because the loops of outer ones still index into
    // _handlers.
    if (--_dispatching == 0) {
        if (_handlersDirty) {
            std::erase_if(_handlers, [](const Handler& h) { return !h.live; });
            _handlersDirty = false;
        }
        if (!_pendingHandlers.empty()) {
            for (Handler& h : _pendingHandlers)
                if (h.live) _handlers.push_back(std::move(h));
            _pendingHandlers.clear();
        }
    }
}

void Animator::AddEventHandler(std::string_view functionName,
                               std::function<void(const AnimationEvent&)> handler) {
    if (!handler) return;
    Handler h{StringToHash(functionName), true, std::move(handler)};
    (_dispatching > 0 ? _pendingHandlers : _handlers).push_back(std::move(h));
}

void Animator::RemoveEventHandlers(std::string_view functionName) {
    int hash = StringToHash(functionName);
    for (Handler& h : _pendingHandlers)
        if (h.hash == hash) h.live = false;
    // Erasing now could shift or destroy the handler that is running. A marked one is skipped at
    // once, even by the dispatch under way, and erased when the outermost one ends.
    if (_dispatching > 0) {
        for (Handler& h : _handlers)
            if (h.hash == hash && h.live) {
                h.live = false;
                _handlersDirty = true;
            }
    } else {
        std::erase_if(_handlers, [hash](const Handler& h) { return h.hash == hash; });
    }
}

// --- posing -----------------------------------------------------------------

void Animator::EvaluateState(int state, double time, PartPose* poses, uint8_t* masks) const {
    std::fill(poses, poses + _parts.size(), PartPose{});
    std::fill(masks, masks + _parts.size(), uint8_t{0});
    if (state < 0) return;
    const StateRun& s = _states[static_cast<size_t>(state)];
    if (!s.clip) return;
    // A looping state starts over at its length, while others hold the last pose once they have
    // ended.
    double local = s.loop ? std::fmod(time, s.length) : std::clamp(time, 0.0, s.length);
    const float t = static_cast<float>(local), len = static_cast<float>(s.length);
    const std::vector<AnimationChannel>& channels = s.clip->channels;
    for (size_t c = 0; c < channels.size(); ++c) {
        int slot = _channelSlots[static_cast<size_t>(s.slotBegin) + c];
        if (slot < 0) continue;
        // Channels that share a part compose onto the same pose in the clip's order.
        channels[c].Apply(t, len, poses[static_cast<size_t>(slot)]);
        masks[static_cast<size_t>(slot)] |= Bit(channels[c].property);
    }
}

// Returns the state's pose from the shared bank when there is one, otherwise evaluated into the
// scratch vectors given. Two poses needed together must be given different scratch vectors, or the
// second would overwrite the first.
AnimatorPoseBank::Slot Animator::StatePose(int state, double time, std::vector<PartPose>& scratch,
                                           std::vector<uint8_t>& scratchMasks) {
    const StateRun* s = state >= 0 ? &_states[static_cast<size_t>(state)] : nullptr;
    if (!_bank || !s || !s->clip) {
        EvaluateState(state, time, scratch.data(), scratchMasks.data());
        return {scratch.data(), scratchMasks.data(), true};
    }
    // The clip time rounded to the bank's step; a clip that has ended keeps its
    // exact last pose in a bucket of its own.
    const double step = _bank->step();
    // With length 1 and step 0.1 there are 12 buckets: 0 to 10 for the rounded times and 11 for a
    // clip that has ended. A time of 0.26 falls into bucket 3 and is evaluated at 0.3.
    const int buckets = static_cast<int>(std::floor(s->length / step + 0.5)) + 2;
    int bucket;
    double at;
    const double local =
        s->loop ? time - std::floor(time / s->length) * s->length : std::clamp(time, 0.0, s->length);
    if (!s->loop && local >= s->length) {
        bucket = buckets - 1;
        at = s->length;
    } else {
        bucket = std::min(static_cast<int>(std::floor(local / step + 0.5)), buckets - 2);
        // Rounding up can go past the end: with length 0.97 and step 0.1, bucket 10 stands for 1.0
        // and is evaluated at 0.97.
        at = std::min(bucket * step, s->length);
    }
    AnimatorPoseBank::Slot slot = _bank->At(state, bucket, buckets);
    // The first animator to need a bucket evaluates it, and others that share the bank reuse the
    // result.
    if (!slot.ready) {
        EvaluateState(state, at, slot.poses, slot.masks);
        _bank->MarkReady(state, bucket);
    }
    return slot;
}

// Blends the layers from the bottom up into one pose per part and writes them. It does nothing
// while no state, time or weight has changed, so code that alters one of these has to set
// _poseDirty.
void Animator::ApplyPose() {
    if (!_poseDirty || _parts.empty()) return;
    _poseDirty = false;
    const size_t n = _parts.size();
    const LayerRun& base = _layers[0];
    // The shortcut needs no masks: a property the state does not animate is still at its rest
    // value in the evaluated pose.
    if (_layers.size() == 1 && !(base.fromState >= 0 && base.blendDuration > 0.0f)) {
        // One layer playing one state: its pose is the whole pose.
        const AnimatorPoseBank::Slot pose = StatePose(base.state, base.time, _to, _toMask);
        for (size_t p = 0; p < n; ++p)
            SetPart(_parts[p], pose.poses[p]);
        return;
    }
    // The accumulators start at the rest pose, which is what the lowest layer blends over.
    std::fill(_accum.begin(), _accum.end(), PartPose{});

    for (size_t li = 0; li < _layers.size(); ++li) {
        const LayerRun& l = _layers[li];
        float w = li == 0 ? 1.0f : l.weight;
        if (w <= 0.0f) continue;
        bool blending = l.fromState >= 0 && l.blendDuration > 0.0f;
        float bt = blending ? Mathf::Clamp01(l.blend / l.blendDuration) : 1.0f;
        const AnimatorPoseBank::Slot toPose = StatePose(l.state, l.time, _to, _toMask);
        const AnimatorPoseBank::Slot fromPose =
            blending ? StatePose(l.fromState, l.fromTime, _from, _fromMask)
                     : AnimatorPoseBank::Slot{_from.data(), _fromMask.data(), true};
        for (size_t p = 0; p < n; ++p) {
            uint8_t mTo = toPose.masks[p], mFrom = blending ? fromPose.masks[p] : uint8_t{0};
            if (!(mTo | mFrom)) continue; // this layer leaves the part to the layers below
            PartPose& acc = _accum[p];
            const PartPose& to = toPose.poses[p];
            const PartPose& from = fromPose.poses[p];
            // A side that does not animate a property holds the value from below.
            if ((mTo | mFrom) & kPosition) {
                Vector3 v = (mTo & kPosition) ? to.position : acc.position;
                // The cross-fade within the layer comes first, then the layer's weight over the
                // result from below. At bt = 0.5, from 0 to 4 gives 2; at weight 0.5 over a value
                // of 1 below, the result is 1.5.
                if (blending) v = Vector3::Lerp((mFrom & kPosition) ? from.position : acc.position, v, bt);
                acc.position = Vector3::Lerp(acc.position, v, w);
            }
            if ((mTo | mFrom) & kRotation) {
                Quaternion v = (mTo & kRotation) ? to.rotation : acc.rotation;
                if (blending)
                    v = Quaternion::Slerp((mFrom & kRotation) ? from.rotation : acc.rotation, v, bt);
                // At full weight the rotation is taken unchanged, without passing through Slerp,
                // which keeps a resting part exactly equal for the comparison in SetPart.
                acc.rotation = w >= 1.0f ? v : Quaternion::Slerp(acc.rotation, v, w);
            }
            if ((mTo | mFrom) & kScale) {
                Vector3 v = (mTo & kScale) ? to.scale : acc.scale;
                if (blending) v = Vector3::Lerp((mFrom & kScale) ? from.scale : acc.scale, v, bt);
                acc.scale = Vector3::Lerp(acc.scale, v, w);
            }
        }
    }

    // Covers each slot, including parts that no layer touched this time. Their accumulators still
    // hold the rest pose, so they return to rest once the state that moved them is gone.
    for (size_t p = 0; p < n; ++p)
        SetPart(_parts[p], _accum[p]);
}

// Combines the pose with the captured rest values, not with the transform's present ones, so
// repeated steps do not add up. Changes other code makes to an animated property are overwritten
// at the next pose.
void Animator::SetPart(PartRun& part, const PartPose& pose) {
    Transform* t = part.transform.Get();
    if (!t) return;
    // A part at rest compares equal exactly (rest * identity == rest); the
    // transform normalises a rotation that moved.
    Vector3 position;
    Quaternion rotation;
    bool setPosition = false, setRotation = false;
    if (part.mask & kPosition) {
        position = part.restPosition + pose.position;
        setPosition = t->localPosition() != position;
    }
    if (part.mask & kRotation) {
        rotation = part.restRotation * pose.rotation;
        setRotation = t->localRotation() != rotation;
    }
    if (setPosition && setRotation)
        t->SetLocalPositionAndRotation(position, rotation);
    else if (setPosition)
        t->SetLocalPosition(position);
    else if (setRotation)
        t->SetLocalRotation(rotation);
    if (part.mask & kScale) {
        // The pose holds a factor: a rest scale of 2 with a factor of 1.1 gives 2.2.
        Vector3 v = Vector3::Scale(part.restScale, pose.scale);
        if (t->localScale() != v) t->SetLocalScale(v);
    }
}

} // namespace engine
