#pragma once
// Pooled storage of one tween, sequence or delayed call. Internal to the tween
// module: game code holds Tween and Sequence handles. A slot is split in two:
// the part every frame reads (timing, values, setter; two cache lines) and the
// part that only callbacks, kills and the special tween kinds touch.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/InlineFunction.h"

namespace engine {

class Transform;

namespace tween_detail {

// How a slot turns eased progress into a value.
enum class Mode : uint8_t {
    Lerp,          // component-wise between from and to
    IntLerp,       // integer, rounded
    Slerp,         // quaternion, shortest way
    EulerLerp,     // Euler angles interpolated directly (can turn beyond 360 degrees)
    AddSelf,       // from * Euler(delta * progress): turns about the object's own axes
    Punch,         // from + decaying oscillation of the punch vector
    PunchRotation, // from * Euler(decaying oscillation)
    Shake,         // from + random jitter
    ShakeRotation, // from * Euler(random jitter)
    Jump,          // position from -> to with hops on the up axis
    Callback,      // no value: a delayed call, or a callback inside a sequence
    Sequence,      // drives its children
};

// Where the value goes.
enum class Prop : uint8_t {
    None,
    Setter, // the slot's setter callable
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,      // quaternion
    LocalRotation, // quaternion
    LocalScale,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

enum class State : uint8_t { Free, Running, Paused, Completed, Killed };

enum Flag : uint16_t {
    Started = 1 << 0,         // delay over, start values captured, OnStart fired
    ValuesSet = 1 << 1,       // from/to hold final values (no capture at start)
    Unscaled = 1 << 2,        // advanced by unscaled (real) time
    Relative = 1 << 3,        // `to` is an offset from the start value
    AutoKill = 1 << 4,        // killed when complete
    InSequence = 1 << 5,      // a child: its sequence drives it
    InActiveList = 1 << 6,    // listed in the service's update list
    Linked = 1 << 7,          // stops when the life token of its target dies
    HasUpdate = 1 << 8,       // OnUpdate set
    HasStepComplete = 1 << 9, // OnStepComplete set
    HasComplete = 1 << 10,    // OnComplete set
    CustomEase = 1 << 11,     // curve ease or a Back overshoot other than the default
    ChildDone = 1 << 12,      // a child that its sequence has run to the end
};

struct TweenSlot;

// Start and end values of a slot, four floats each (see ValueTraits).
struct TweenValues {
    float from[4];
    float to[4];
};

struct alignas(64) TweenSlot {
    // First cache line: everything a running float tween reads each frame.
    float elapsed = 0.0f;  // time into the current loop
    float duration = 0.0f; // of one loop
    float delayLeft = 0.0f;
    float invDuration = 0.0f; // 1 / duration (value tweens, whose duration never changes)
    int32_t completedLoops = 0;
    uint16_t flags = 0;
    State state = State::Free;
    Mode mode = Mode::Lerp;
    Prop prop = Prop::None;
    uint8_t ease = 0;
    uint8_t loopType = 0;
    uint8_t comps = 0;
    float from0 = 0.0f; // first components of the values; the rest are on the second line
    float to0 = 0.0f;
    uint32_t index = 0;
    // Takes the value's four components in registers; call pointer and 16 bytes of capture on this line.
    InlineFunction<void(float, float, float, float), 32> setter;
    // Second cache line.
    float fromRest[3] = {};
    float toRest[3] = {};
    uint32_t generation = 1; // bumped when killed: stale handles stop matching
    int32_t loops = 1;       // -1 = forever
    uint16_t epoch = 0;      // bumped by jumps (restart, complete, kill) so a running step can tell

    TweenValues Values() const {
        return {{from0, fromRest[0], fromRest[1], fromRest[2]}, {to0, toRest[0], toRest[1], toRest[2]}};
    }
    void SetValues(const TweenValues& v) {
        SetFrom(v.from);
        SetTo(v.to);
    }
    void SetFrom(const float* v) { from0 = v[0], fromRest[0] = v[1], fromRest[1] = v[2], fromRest[2] = v[3]; }
    void SetTo(const float* v) { to0 = v[0], toRest[0] = v[1], toRest[1] = v[2], toRest[2] = v[3]; }
};
static_assert(sizeof(TweenSlot) == 128, "the per-frame part of a tween is two cache lines");
static_assert(offsetof(TweenSlot, setter) + sizeof(void*) + 16 <= 64,
              "a float tween with a small setter capture runs from the first cache line alone");

struct TweenCold {
    InlineFunction<void(float*), 32> getter;
    InlineFunction<void(), 48> onStart;
    InlineFunction<void(), 48> onUpdate;
    InlineFunction<void(), 48> onStepComplete;
    InlineFunction<void(), 48> onComplete;
    InlineFunction<void(), 48> onKill;

    const void* target = nullptr;
    std::shared_ptr<const LifeToken> life; // set with Linked
    Transform* transform = nullptr;        // for the transform properties
    int64_t id = 0;
    float delay = 0.0f;
    float overshoot = 0.0f;
    AnimationCurve curve; // keys keep their capacity when the slot is reused

    // Punch, shake and jump parameters.
    float shape = 0.0f; // punch elasticity, shake randomness (degrees), jump power
    int32_t count = 0;  // punch and shake vibrato, number of jumps
    bool fadeOut = false;
    uint32_t seed = 0;
    int32_t segment = -1; // shake segment whose end points are cached
    float segFrom[3] = {};
    float segTo[3] = {};
    float segDir[3] = {};

    // Sequences: children form a list sorted by start time, linked through their
    // own slots, so building a sequence never allocates.
    TweenSlot* firstChild = nullptr; // on a sequence
    TweenSlot* lastChild = nullptr;
    float lastStart = 0.0f;      // where Join places the next child
    float position = 0.0f;       // sequence time last applied
    TweenSlot* parent = nullptr; // on a child: its sequence, its neighbours and its place
    TweenSlot* prevSibling = nullptr;
    TweenSlot* nextSibling = nullptr;
    float start = 0.0f; // sequence time at which the child begins (its delay included)
    float span = 0.0f;  // duration * loops
};

// Packs the supported value types into four floats.
template <class T> struct ValueTraits;
template <> struct ValueTraits<float> {
    static constexpr Mode mode = Mode::Lerp;
    static constexpr int comps = 1;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* v) { return v[0]; }
    static float Unpack(float a, float, float, float) { return a; }
};
template <> struct ValueTraits<int> {
    static constexpr Mode mode = Mode::IntLerp;
    static constexpr int comps = 1;
    static void Pack(int v, float* o) { o[0] = std::bit_cast<float>(static_cast<int32_t>(v)); }
    static int Unpack(const float* v) { return std::bit_cast<int32_t>(v[0]); }
    static int Unpack(float a, float, float, float) { return std::bit_cast<int32_t>(a); }
};
template <> struct ValueTraits<Vector2> {
    static constexpr Mode mode = Mode::Lerp;
    static constexpr int comps = 2;
    static void Pack(Vector2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vector2 Unpack(const float* v) { return {v[0], v[1]}; }
    static Vector2 Unpack(float a, float b, float, float) { return {a, b}; }
};
template <> struct ValueTraits<Vector3> {
    static constexpr Mode mode = Mode::Lerp;
    static constexpr int comps = 3;
    static void Pack(Vector3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vector3 Unpack(const float* v) { return {v[0], v[1], v[2]}; }
    static Vector3 Unpack(float a, float b, float c, float) { return {a, b, c}; }
};
template <> struct ValueTraits<Color> {
    static constexpr Mode mode = Mode::Lerp;
    static constexpr int comps = 4;
    static void Pack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
    static Color Unpack(float a, float b, float c, float d) { return {a, b, c, d}; }
};
template <> struct ValueTraits<Quaternion> {
    static constexpr Mode mode = Mode::Slerp;
    static constexpr int comps = 4;
    static void Pack(Quaternion v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }
    static Quaternion Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
    static Quaternion Unpack(float a, float b, float c, float d) { return {a, b, c, d}; }
};

template <class T, class = void> struct IsTweenValue : std::false_type {};
template <class T> struct IsTweenValue<T, std::void_t<decltype(ValueTraits<T>::comps)>> : std::true_type {};

// The identity under which a target is tweened. Engine objects are keyed by
// their Object base, so any pointer to the same object finds its tweens.
template <class T> const void* TargetKey(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target ? static_cast<const Object*>(target) : nullptr;
    } else {
        return target;
    }
}

} // namespace tween_detail
} // namespace engine
