/*
 * Runs pooled tweens. Update steps each running top-level slot once per frame: delay, start-up
 * with value capture, loops, easing, then a write to a Transform or setter. Sequences go through
 * the same Apply, but drive their children themselves through SequenceGoto and ChildGoto. User
 * callbacks may kill, complete or restart the very tween being stepped; each of these raises the
 * slot's epoch, so code that goes on after a callback first compares it with a saved copy. Killed
 * slots are only marked, and return to the free list at the end of Update.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {

using namespace tween_detail;

namespace {

constexpr uint8_t kYoyo = static_cast<uint8_t>(LoopType::Yoyo);
constexpr uint8_t kIncremental = static_cast<uint8_t>(LoopType::Incremental);

// Exact at both ends: a * (1 - e) + b * e gives a at 0 and b at 1.
inline float Mix(float a, float b, float e) {
    // The weight e is not clamped: a = 0, b = 10 and e = 1.5 give 15. Incremental loops and
    // overshooting eases depend on this.
    return a * (1.0f - e) + b * e;
}

Quaternion Q(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void Store(Quaternion q, float* o) {
    o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w;
}
Vector3 V(const float* v) {
    return {v[0], v[1], v[2]};
}
void Store(Vector3 p, float* o) {
    o[0] = p.x, o[1] = p.y, o[2] = p.z;
}

// A decaying swing for punches: `vibrato` oscillations, amplitude falling to 0 at the end;
// the backward half of each oscillation is scaled by elasticity.
float PunchWave(float u, int vibrato, float elasticity) {
    // Both ends return exactly 0, so a punch finishes on its start value without rounding error
    // from the sine.
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    // With vibrato 2 and elasticity 0.5, u = 0.125 gives sin(pi/2) = 1, damped to 0.875; u = 0.375
    // gives -1, scaled to -0.5 and damped to -0.3125.
    float s = std::sin(2.0f * Mathf::PI * static_cast<float>(vibrato) * u);
    if (s < 0.0f) s *= elasticity;
    return s * (1.0f - u);
}

// Small local generator for shake directions, seeded once per shake from engine::Random,
// so segment k's direction depends only on the seed and k.
struct SplitMix {
    uint64_t state;
    uint32_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216,
    // so rounding cannot produce 1.
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); } // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // A uniform height and a uniform angle spread the directions evenly over the unit sphere. The
    // max keeps rounding from passing a negative number to sqrt.
    Vector3 OnSphere() {
        float z = Range(-1.0f, 1.0f);
        float phi = Range(0.0f, 2.0f * Mathf::PI);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }
};

} // namespace

TweenService::TweenService() = default;
TweenService::~TweenService() = default;

void TweenService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

// --- pool --------------------------------------------------------------------------

void TweenService::Grow() {
    // Chunks are held by pointer, so growing the pool moves no existing slot and raw Slot pointers
    // stay valid.
    auto chunk = std::make_unique<Chunk>();
    const uint32_t base = static_cast<uint32_t>(_chunks.size() * kChunkSize);
    for (uint32_t i = 0; i < kChunkSize; ++i) {
        chunk->slots[i].index = base + i;
        chunk->cold[i].curve.keys.reserve(kCurveKeys);
    }
    Chunk* c = chunk.get();
    _chunks.push_back(std::move(chunk));
    const size_t total = _chunks.size() * kChunkSize;
    // A slot sits in each of these lists at most once, so room for the whole pool means that
    // pushes between two grows do not reallocate.
    _free.reserve(total);
    _active.reserve(total);
    _pendingFree.reserve(total);
    // Pushed in reverse, so that pop_back hands out the lowest index of the new chunk first.
    for (uint32_t i = kChunkSize; i-- > 0;)
        _free.push_back(&c->slots[i]);
}

void TweenService::Reserve(int slots) {
    while (capacity() < slots)
        Grow();
}

// Returns a slot that is already Running and on the active list; the caller fills in values and
// target afterwards. A negative, infinite or NaN duration becomes 0, and such a tween reaches its
// end in its first step.
TweenService::Slot* TweenService::Allocate(Mode mode, Prop prop, int comps, float duration) {
    if (_free.empty()) Grow();
    Slot* s = _free.back();
    _free.pop_back();
    s->elapsed = 0.0f;
    s->duration = duration > 0.0f && std::isfinite(duration) ? duration : 0.0f;
    s->invDuration = s->duration > 0.0f ? 1.0f / s->duration : 0.0f;
    s->delayLeft = 0.0f;
    s->loops = 1;
    s->completedLoops = 0;
    // Assigns the whole word, so Started, ValuesSet and the callback bits begin clear.
    s->flags = AutoKill | InActiveList;
    ++s->epoch;
    s->state = State::Running;
    s->mode = mode;
    s->prop = prop;
    // These modes shape their own motion or have none, so the default ease is not applied to them;
    // SetEase can still give them one.
    const bool linear = mode == Mode::Sequence || mode == Mode::Callback || mode == Mode::Punch ||
                        mode == Mode::PunchRotation || mode == Mode::Shake || mode == Mode::ShakeRotation;
    s->ease = static_cast<uint8_t>(linear ? Ease::Linear : _defaultEase);
    s->SetValues(TweenValues{});
    s->loopType = 0;
    s->comps = static_cast<uint8_t>(comps);
    _active.push_back(s);
    return s;
}

// Destroys the callbacks and their captures now, not when the slot is next used. The generation
// and epoch are left as they are: KillSlot has already raised them, and resetting them could let
// an old handle match the slot's next tween.
void TweenService::Recycle(Slot& s) {
    Cold& c = ColdOf(s);
    s.setter.Reset();
    c.getter.Reset();
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onStepComplete.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    c.target = nullptr;
    c.life.reset();
    c.transform = nullptr;
    c.id = 0;
    c.delay = 0.0f;
    c.overshoot = 0.0f;
    // Clearing keeps the capacity reserved in Grow, so a later curve can reuse that memory.
    c.curve.keys.clear();
    c.shape = 0.0f;
    c.count = 0;
    c.fadeOut = false;
    c.seed = 0;
    c.segment = -1;
    c.firstChild = c.lastChild = nullptr;
    c.lastStart = 0.0f;
    c.position = 0.0f;
    c.parent = c.prevSibling = c.nextSibling = nullptr;
    c.start = c.span = 0.0f;
    s.flags = 0;
    s.state = State::Free;
    _free.push_back(&s);
}

// Closes the gaps in the active list while keeping its order. It moves entries, so Update calls it
// only after its pass.
void TweenService::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        Slot* s = _active[r];
        // Tested before InSequence because a killed child carries both marks. The other way round
        // it would leave the list without being queued for recycling.
        if (s->state == State::Killed) {
            s->flags &= static_cast<uint16_t>(~InActiveList);
            _pendingFree.push_back(s);
        } else if (s->flags & InSequence) {
            // From here on its sequence drives it. With InActiveList clear, KillSlot knows that it
            // must queue the slot for recycling itself.
            s->flags &= static_cast<uint16_t>(~InActiveList);
        } else {
            _active[w++] = s;
        }
    }
    _active.resize(w);
    _needsCompact = false;
}

// --- update ------------------------------------------------------------------------

namespace {

// The named eases most tweens use, without a call; the rest go to EaseEvaluate.
inline float FastEase(uint8_t ease, float t) {
    // t is not clamped here, unlike in Progress: the caller has already checked that the time lies
    // before the loop's end.
    switch (static_cast<Ease>(ease)) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    default:
        return EaseEvaluate(static_cast<Ease>(ease), t);
    }
}

// The eight bytes from TweenSlot::flags on (flags, state, mode, prop, ease, loopType,
// comps), read as one little-endian word: the bits that must match for the fast path.
static_assert(std::endian::native == std::endian::little);
// The masks below place fields by these offsets: state at byte 2 is bits 16 to 23, mode bits 24 to
// 31, prop bits 32 to 39. Reordering the fields stops the build instead of comparing the wrong
// bits.
static_assert(offsetof(TweenSlot, state) == offsetof(TweenSlot, flags) + 2 &&
              offsetof(TweenSlot, mode) == offsetof(TweenSlot, flags) + 3 &&
              offsetof(TweenSlot, prop) == offsetof(TweenSlot, flags) + 4 &&
              offsetof(TweenSlot, comps) == offsetof(TweenSlot, flags) + 7);
// Started must be set and the other four clear, as kFastValue contains only Started.
// OnStepComplete, OnComplete and auto-kill need no bit here: they matter only at the end of a
// loop, which always goes to Step.
constexpr uint64_t kSlowFlags = Started | InSequence | Linked | HasUpdate | CustomEase;
constexpr uint64_t kFastMask = kSlowFlags | 0xFFull << 16 | 0xFFull << 24 | 0xFFull << 32;
constexpr uint64_t kFastValue = Started | uint64_t{static_cast<uint8_t>(State::Running)} << 16 |
                                uint64_t{static_cast<uint8_t>(Mode::Lerp)} << 24 |
                                uint64_t{static_cast<uint8_t>(Prop::Setter)} << 32;

} // namespace

void TweenService::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens started during this pass (by callbacks) wait for the next update.
    const size_t n = _active.size();
    // Goes by index because a callback may start a tween and so push to _active, which can
    // reallocate it when the pool grows.
    for (size_t i = 0; i < n; ++i) {
        if (i + 12 < n) __builtin_prefetch(_active[i + 12]); // slots are spread over the pool
        Slot& s = *_active[i];
        const float dt = (s.flags & Unscaled) ? unscaledDeltaTime : deltaTime;
        // Fast path: a started value tween inside a loop, with a setter and a named
        // ease, no target link and no OnUpdate (a started tween has no delay left).
        // One compare over flags, state, mode and prop; everything else takes Step.
        uint64_t word;
        // Copies eight bytes from flags on, across the fields that follow it. memcpy allows this
        // without breaking the aliasing rules.
        std::memcpy(&word, &s.flags, sizeof word);
        if ((word & kFastMask) == kFastValue) {
            const float time = s.elapsed + dt;
            // When the loop would end, elapsed is still unchanged, so Step below can add the whole
            // dt itself.
            if (time < s.duration) {
                s.elapsed = time;
                float t = time * s.invDuration;
                float inc = 0.0f;
                if (s.loopType == kYoyo) {
                    if (s.completedLoops & 1) t = 1.0f - t;
                } else if (s.loopType == kIncremental) {
                    inc = static_cast<float>(s.completedLoops);
                }
                const float e = FastEase(s.ease, t) + inc;
                const float x = Mix(s.from0, s.to0, e);
                if (s.comps == 1) {
                    if (s.setter) s.setter(x, 0.0f, 0.0f, 0.0f);
                } else {
                    float out[3];
                    // fromRest and toRest hold the components after the first, so index k stands
                    // for component k + 1. With comps = 3, k = 0 and 1 are blended and k = 2
                    // passes 0.
                    for (int k = 0; k < 3; ++k)
                        out[k] = k + 1 < s.comps ? Mix(s.fromRest[k], s.toRest[k], e) : 0.0f;
                    if (s.setter) s.setter(x, out[0], out[1], out[2]);
                }
                continue;
            }
        }
        // A tween that has joined a sequence can stay in this list until the next Compact.
        // Stepping it here as well would advance it twice.
        if (s.state != State::Running || (s.flags & InSequence)) continue;
        Step(s, dt);
    }
    // Recycling waits for the end of the pass, since callers further up the stack may still hold a
    // reference to a slot that a callback killed.
    if (_needsCompact) Compact();
    for (size_t i = 0; i < _pendingFree.size(); ++i)
        Recycle(*_pendingFree[i]);
    _pendingFree.clear();
}

// Advances one top-level tween by dt. The epoch is saved before anything can call user code, and
// the helpers take this copy to notice that the tween has been killed, completed or restarted
// meanwhile.
void TweenService::Step(Slot& s, float dt) {
    const uint16_t epoch = s.epoch;
    if ((s.flags & Linked) && !ColdOf(s).life->alive) {
        KillSlot(s, false);
        return;
    }
    if (s.delayLeft > 0.0f) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0.0f) return;
        // Time left over after the delay counts as play time: delayLeft 0.1 with dt 0.25 ends at
        // -0.15, so the tween starts 0.15 seconds in.
        dt = -s.delayLeft;
        s.delayLeft = 0.0f;
    }
    if (!(s.flags & Started) && !StartUp(s, epoch)) return;
    const float time = s.elapsed + dt;
    if (time < s.duration) {
        s.elapsed = time;
        Apply(s, s.completedLoops, time / s.duration, time);
        if (s.flags & HasUpdate) FireUpdate(s, epoch);
        return;
    }
    StepLoops(s, time, epoch);
}

// Expects time >= duration and ends as many loops as it covers. With duration 1, three loops and
// time 2.5, it ends loop 0 (1.5 left) and loop 1 (0.5 left), then applies loop 2 at t = 0.5. Each
// loop's end value is applied before its callback, even when one long frame crosses several loops.
void TweenService::StepLoops(Slot& s, float time, uint16_t epoch) {
    for (;;) {
        const bool last = s.loops >= 0 && s.completedLoops + 1 >= s.loops;
        Apply(s, s.completedLoops, 1.0f, s.duration);
        if (s.epoch != epoch || s.state != State::Running) return;
        if (last) {
            s.elapsed = s.duration;
            s.completedLoops = s.loops;
            if ((s.flags & HasUpdate) && !FireUpdate(s, epoch)) return;
            if ((s.flags & HasStepComplete) && !FireStepComplete(s, epoch)) return;
            FinishComplete(s);
            return;
        }
        ++s.completedLoops;
        if ((s.flags & HasStepComplete) && !FireStepComplete(s, epoch)) return;
        // A replayed timeline needs its children back at their start. A Yoyo loop plays backwards
        // from where it stands, so it must not be rewound.
        if (s.mode == Mode::Sequence && s.loopType != kYoyo) SequenceRewind(s);
        // Without this exit, time would never drop below a zero duration and an endless tween
        // would hang here. A zero-length tween with 3 loops therefore takes three updates.
        if (s.duration <= 0.0f) { // an endless zero-length loop: one loop per update
            time = 0.0f;
            break;
        }
        time -= s.duration;
        if (time < s.duration) break;
    }
    s.elapsed = time;
    Apply(s, s.completedLoops, s.duration > 0.0f ? time / s.duration : 0.0f, time);
    if (s.flags & HasUpdate) FireUpdate(s, epoch);
}

// Returns false when OnStart has killed, paused, completed or restarted the tween, and the caller
// must then stop. Started is set before the callback, so a Complete() from inside OnStart does not
// run the start-up again.
bool TweenService::StartUp(Slot& s, uint16_t epoch) {
    s.flags |= Started;
    Cold& c = ColdOf(s);
    // Values are captured once. Restart clears Started but not ValuesSet, so a replay uses the
    // same start and end values.
    if (!(s.flags & ValuesSet)) {
        CaptureValues(s, c);
        s.flags |= ValuesSet;
    }
    if (c.onStart) {
        c.onStart();
        return s.epoch == epoch && s.state == State::Running;
    }
    return true;
}

// The check before the call is needed because the setter run by Apply may already have killed the
// tween; the one after it tells the caller whether to go on. Callers test HasUpdate first, since
// an empty callable must not be invoked.
bool TweenService::FireUpdate(Slot& s, uint16_t epoch) {
    if (s.epoch != epoch || s.state != State::Running) return false;
    ColdOf(s).onUpdate();
    return s.epoch == epoch && s.state == State::Running;
}

bool TweenService::FireStepComplete(Slot& s, uint16_t epoch) {
    if (s.epoch != epoch || s.state != State::Running) return false;
    ColdOf(s).onStepComplete();
    return s.epoch == epoch && s.state == State::Running;
}

// The state changes before the callback, so a Complete() from inside OnComplete does nothing. A
// Restart() there raises the epoch and sets Running, which keeps the tween from being killed
// below. AutoKill is read after the callback, so the callback can still switch it off.
void TweenService::FinishComplete(Slot& s) {
    s.state = State::Completed;
    const uint16_t epoch = s.epoch;
    if (s.flags & HasComplete) ColdOf(s).onComplete();
    if (s.epoch == epoch && s.state == State::Completed && (s.flags & AutoKill)) KillSlot(s, true);
}

// --- values ------------------------------------------------------------------------

float TweenService::Progress(const Slot& s, float t) const {
    // CustomEase marks the two cases that need data from the cold part: a curve or an overshoot of
    // its own. Other tweens stay clear of that memory.
    const Ease ease = static_cast<Ease>(s.ease);
    if (s.flags & CustomEase) {
        const Cold& c = ColdOf(s);
        if (ease == Ease::Curve) return EaseEvaluate(c.curve, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
        return EaseEvaluate(ease, t, c.overshoot);
    }
    switch (ease) { // the common ones without a call
    case Ease::Linear:
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    case Ease::OutQuad: {
        // Clamping is done on the remainder: t = 0.25 gives u = 0.75 and a result of 0.4375, while
        // t above 1 gives exactly 1.
        float u = t < 0.0f ? 1.0f : (t > 1.0f ? 0.0f : 1.0f - t);
        return 1.0f - u * u;
    }
    default:
        return EaseEvaluate(ease, t);
    }
}

// Reads the property's current value. When there is no getter, or the transform is gone, out keeps
// what the caller put there, so callers fill in defaults first.
void TweenService::Read(Slot& s, Cold& c, float* out) {
    Transform* tr = c.transform;
    switch (s.prop) {
    case Prop::None:
        return;
    case Prop::Setter:
        if (c.getter) c.getter(out);
        return;
    default:
        break;
    }
    // The transform is a plain pointer, so its life record has to be asked before it is touched.
    if (!tr || !c.life || !c.life->alive) return;
    switch (s.prop) {
    case Prop::Position:
        Store(tr->position(), out);
        break;
    case Prop::LocalPosition:
        Store(tr->localPosition(), out);
        break;
    case Prop::PositionX:
    case Prop::PositionY:
    case Prop::PositionZ:
        // The distance from PositionX is the axis: 0, 1 or 2. The X, Y and Z entries of Prop must
        // stay next to each other in this order, here and in Write.
        out[0] = tr->position()[static_cast<int>(s.prop) - static_cast<int>(Prop::PositionX)];
        break;
    case Prop::LocalPositionX:
    case Prop::LocalPositionY:
    case Prop::LocalPositionZ:
        out[0] = tr->localPosition()[static_cast<int>(s.prop) - static_cast<int>(Prop::LocalPositionX)];
        break;
    case Prop::Rotation:
        Store(tr->rotation(), out);
        break;
    case Prop::LocalRotation:
        Store(tr->localRotation(), out);
        break;
    case Prop::LocalScale:
        Store(tr->localScale(), out);
        break;
    case Prop::LocalScaleX:
    case Prop::LocalScaleY:
    case Prop::LocalScaleZ:
        out[0] = tr->localScale()[static_cast<int>(s.prop) - static_cast<int>(Prop::LocalScaleX)];
        break;
    default:
        break;
    }
}

// The counterpart of Read. A setter is user code and may kill or restart this tween, so callers
// check the epoch after a write before they change the slot further.
void TweenService::Write(Slot& s, Cold& c, const float* v) {
    if (s.prop == Prop::Setter) {
        if (s.setter) s.setter(v[0], v[1], v[2], v[3]);
        return;
    }
    Transform* tr = c.transform;
    if (!tr || !c.life || !c.life->alive) return;
    switch (s.prop) {
    case Prop::Position:
        tr->SetPosition(V(v));
        break;
    case Prop::LocalPosition:
        tr->SetLocalPosition(V(v));
        break;
    case Prop::PositionX:
    case Prop::PositionY:
    case Prop::PositionZ: {
        // Reads the whole vector again on each write, so the other two axes keep what other tweens
        // or game code have set.
        Vector3 p = tr->position();
        p[static_cast<int>(s.prop) - static_cast<int>(Prop::PositionX)] = v[0];
        tr->SetPosition(p);
        break;
    }
    case Prop::LocalPositionX:
    case Prop::LocalPositionY:
    case Prop::LocalPositionZ: {
        Vector3 p = tr->localPosition();
        p[static_cast<int>(s.prop) - static_cast<int>(Prop::LocalPositionX)] = v[0];
        tr->SetLocalPosition(p);
        break;
    }
    case Prop::Rotation:
        tr->SetRotation(Q(v));
        break;
    case Prop::LocalRotation:
        tr->SetLocalRotation(Q(v));
        break;
    case Prop::LocalScale:
        tr->SetLocalScale(V(v));
        break;
    case Prop::LocalScaleX:
    case Prop::LocalScaleY:
    case Prop::LocalScaleZ: {
        Vector3 p = tr->localScale();
        p[static_cast<int>(s.prop) - static_cast<int>(Prop::LocalScaleX)] = v[0];
        tr->SetLocalScale(p);
        break;
    }
    default:
        break;
    }
}

// Fills in the start value and turns a relative end into an absolute one. It works on a copy of
// the values and stores it back at the end.
void TweenService::CaptureValues(Slot& s, Cold& c) {
    const bool relative = (s.flags & Relative) != 0;
    // Defaults for a read that yields nothing: zeros, or the identity rotation when all four are
    // taken as a quaternion.
    float cur[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    TweenValues v = s.Values();
    switch (s.mode) {
    case Mode::Lerp:
    case Mode::Jump:
        Read(s, c, cur);
        // A relative tween with current value 2 and offset 3 gets from = 2 and to = 5.
        for (int i = 0; i < s.comps; ++i) {
            if (relative) v.to[i] += cur[i];
            v.from[i] = cur[i];
        }
        break;
    case Mode::IntLerp: {
        cur[0] = 0.0f;
        Read(s, c, cur);
        if (relative) {
            // The sum is made in 64 bits and clamped, so a large offset stops at the int limits
            // instead of overflowing.
            int64_t sum = int64_t{ValueTraits<int>::Unpack(v.to)} + ValueTraits<int>::Unpack(cur);
            ValueTraits<int>::Pack(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)), v.to);
        }
        v.from[0] = cur[0];
        break;
    }
    case Mode::Slerp:
        Read(s, c, cur);
        if (relative) Store(Q(cur) * Q(v.to), v.to);
        for (int i = 0; i < 4; ++i)
            v.from[i] = cur[i];
        break;
    case Mode::EulerLerp: {
        Read(s, c, cur);
        // Works with angles and not quaternions, so a turn of more than half a circle is kept: 0
        // to 720 degrees really turns twice.
        Vector3 e = Q(cur).eulerAngles();
        Store(e, v.from);
        if (relative)
            for (int i = 0; i < 3; ++i)
                v.to[i] += v.from[i];
        break;
    }
    case Mode::AddSelf:
    case Mode::PunchRotation:
    case Mode::ShakeRotation:
        Read(s, c, cur);
        for (int i = 0; i < 4; ++i)
            v.from[i] = cur[i];
        // The seed is drawn together with the values, so a restarted shake repeats the same path.
        if (s.mode == Mode::ShakeRotation) c.seed = Random::NextUInt();
        break;
    case Mode::Punch:
    case Mode::Shake:
        Read(s, c, cur);
        for (int i = 0; i < 3; ++i)
            v.from[i] = cur[i];
        if (s.mode == Mode::Shake) c.seed = Random::NextUInt();
        break;
    case Mode::Callback:
    case Mode::Sequence:
        break;
    }
    c.segment = -1;
    s.SetValues(v);
}

// Gives the shake's offset at u. The path is a chain of n straight segments that begins and ends
// at zero offset, and only the current segment is stored. With n = 10, u = 0.37 gives x = 3.7:
// segment 3, 0.7 of the way along.
void TweenService::ApplyShake(const float* strength, Cold& c, float u, float* out) {
    const int n = c.count < 1 ? 1 : c.count;
    const float x = u * static_cast<float>(n);
    int k = static_cast<int>(x);
    // At u = 1, x equals n, which is past the last segment; staying on n - 1 makes f = 1, the
    // segment's end.
    if (k > n - 1) k = n - 1;
    if (k < 0) k = 0;
    if (k < c.segment) c.segment = -1; // went back: rebuild the chain from the start
    // Each segment needs the end point and direction of the one before it, so skipped segments are
    // still built in order. The path is thus the same at any frame rate.
    while (c.segment < k) {
        const int seg = ++c.segment;
        SplitMix rng{(static_cast<uint64_t>(c.seed) << 32) ^
                     static_cast<uint64_t>(seg) * 0xD1B54A32D192ED03ull};
        Vector3 dir;
        if (seg == 0) {
            for (int i = 0; i < 3; ++i)
                c.segFrom[i] = 0.0f;
            dir = rng.OnSphere();
        } else {
            for (int i = 0; i < 3; ++i)
                c.segFrom[i] = c.segTo[i];
            // The next swing points back through the centre, turned by a random angle of at most
            // c.shape either way.
            Vector3 prev = -V(c.segDir);
            Vector3 axis = Vector3::Cross(prev, rng.OnSphere());
            // The cross product is nearly zero when the random direction is parallel to prev and
            // gives no axis. Up is tried next, then right for the case where prev itself is
            // vertical.
            if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(prev, Vector3::up());
            if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::right();
            dir = Quaternion::AngleAxis(rng.Range(-c.shape, c.shape), axis) * prev;
        }
        Store(dir, c.segDir);
        // The last segment always ends at 0, so the shake leaves the value where it found it. With
        // fadeOut and n = 4 the amplitudes are 0.75, 0.5, 0.25 and 0.
        float amplitude = seg == n - 1 ? 0.0f : (c.fadeOut ? 1.0f - static_cast<float>(seg + 1) / n : 1.0f);
        for (int i = 0; i < 3; ++i)
            c.segTo[i] = dir[i] * strength[i] * amplitude;
    }
    float f = Mathf::Clamp01(x - static_cast<float>(k));
    for (int i = 0; i < 3; ++i)
        out[i] = Mix(c.segFrom[i], c.segTo[i], f);
}

// Shows the slot at progress t of the given loop without changing its elapsed time or loop count,
// which are up to the caller. The same position is passed twice, as a fraction for the eases and
// in seconds for linear sequences.
void TweenService::Apply(Slot& s, int loop, float t, float time) {
    // Odd loops are mirrored: with duration 2, t = 0.25 and time = 0.5 become 0.75 and 1.5.
    if (s.loopType == kYoyo && (loop & 1)) {
        t = 1.0f - t;
        time = s.duration - time;
    }
    // Each finished loop adds one whole distance: from 0 to 10, loop 2 at progress 0.5 gives e =
    // 2.5 and the value 25. Slerp, punch, shake and sequence modes do not use it.
    const float inc = s.loopType == kIncremental ? static_cast<float>(loop) : 0.0f;
    const TweenValues v = s.Values();
    float out[4];
    switch (s.mode) {
    case Mode::Lerp: {
        const float e = Progress(s, t) + inc;
        for (int i = 0; i < s.comps; ++i)
            out[i] = Mix(v.from[i], v.to[i], e);
        Write(s, ColdOf(s), out);
        return;
    }
    case Mode::IntLerp: {
        // Uses double because a float cannot hold every integer above 2^24. The difference b - a
        // is 64 bits wide, so it cannot overflow either.
        const double e = static_cast<double>(Progress(s, t)) + inc;
        const int64_t a = ValueTraits<int>::Unpack(v.from), b = ValueTraits<int>::Unpack(v.to);
        const int64_t v = a + std::llround(static_cast<double>(b - a) * e);
        ValueTraits<int>::Pack(static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), out);
        Write(s, ColdOf(s), out);
        return;
    }
    case Mode::Slerp: {
        const float e = Progress(s, t);
        // At the two ends the stored rotations are used as they are, free of slerp rounding. In
        // between, the unclamped form lets an ease overshoot.
        Quaternion q =
            e == 0.0f ? Q(v.from) : (e == 1.0f ? Q(v.to) : Quaternion::SlerpUnclamped(Q(v.from), Q(v.to), e));
        Store(q, out);
        Write(s, ColdOf(s), out);
        return;
    }
    case Mode::EulerLerp: {
        const float e = Progress(s, t) + inc;
        Vector3 euler{Mix(v.from[0], v.to[0], e), Mix(v.from[1], v.to[1], e), Mix(v.from[2], v.to[2], e)};
        Store(Quaternion::Euler(euler), out);
        Write(s, ColdOf(s), out);
        return;
    }
    case Mode::AddSelf: {
        const float e = Progress(s, t) + inc;
        // Scales the angles before building the rotation, so a 360 degree turn at e = 0.5 is half
        // a turn; blending between the end rotations would show no motion.
        Store(Q(v.from) * Quaternion::Euler(V(v.to) * e), out);
        Write(s, ColdOf(s), out);
        return;
    }
    case Mode::Punch:
    case Mode::PunchRotation: {
        Cold& c = ColdOf(s);
        const float w = PunchWave(Progress(s, t), c.count < 1 ? 1 : c.count, c.shape);
        if (s.mode == Mode::Punch) {
            for (int i = 0; i < 3; ++i)
                out[i] = v.from[i] + v.to[i] * w;
        } else {
            Store(Q(v.from) * Quaternion::Euler(V(v.to) * w), out);
        }
        Write(s, c, out);
        return;
    }
    case Mode::Shake:
    case Mode::ShakeRotation: {
        Cold& c = ColdOf(s);
        float offset[3];
        ApplyShake(v.to, c, Progress(s, t), offset);
        if (s.mode == Mode::Shake) {
            for (int i = 0; i < 3; ++i)
                out[i] = v.from[i] + offset[i];
        } else {
            Store(Q(v.from) * Quaternion::Euler(V(offset)), out);
        }
        Write(s, c, out);
        return;
    }
    case Mode::Jump: {
        Cold& c = ColdOf(s);
        const float e = Progress(s, t) + inc;
        for (int i = 0; i < 3; ++i)
            out[i] = Mix(v.from[i], v.to[i], e);
        // Each hop is the parabola 4f(1 - f), which is 0 at both ends and 1 in the middle. With
        // two hops, e = 0.25 gives hops = 0.5 and f = 0.5, the top of the first, and adds c.shape
        // to y.
        const float hops = e * static_cast<float>(c.count < 1 ? 1 : c.count);
        const float f = hops - std::floor(hops);
        if (e < 1.0f) out[1] += c.shape * 4.0f * f * (1.0f - f);
        Write(s, c, out);
        return;
    }
    case Mode::Callback:
        return;
    case Mode::Sequence: {
        // A linear timeline takes the time directly. Dividing by the duration and multiplying
        // again could round to just before a child's start or end.
        const bool linear = s.ease == static_cast<uint8_t>(Ease::Linear) && !(s.flags & CustomEase);
        SequenceGoto(s, linear ? time : Progress(s, t) * s.duration);
        return;
    }
    }
}

// --- sequences ---------------------------------------------------------------------

bool TweenService::AddChild(Slot& seq, Slot& child, float start, bool moveJoinPoint) {
    // A refused child is left unchanged, because all checks come before the first write.
    if (&seq == &child || child.state == State::Free || child.state == State::Killed) return false;
    if (child.flags & (InSequence | Started)) {
        Log::Warning("Tween: a tween joins one sequence only, before it starts; ignored");
        return false;
    }
    Cold& cc = ColdOf(child);
    Cold& sc = ColdOf(seq);
    // Walks up through the parents, so a sequence cannot be placed inside itself, however deeply
    // nested.
    for (Slot* p = &seq; p; p = ColdOf(*p).parent) {
        if (p == &child) return false; // would contain itself
    }
    child.flags |= InSequence;
    // Only asks for a Compact, as Update may be walking the list right now.
    if (child.flags & InActiveList) _needsCompact = true;
    // A child follows its sequence's state, so a pause set before joining is dropped.
    child.state = State::Running;
    cc.parent = &seq;
    if (child.loops < 0) Log::Warning("Tween: endless loops inside a sequence play once");
    const float at = start > 0.0f ? start : 0.0f;
    // The child's delay moves into its start. Placed at 1 with delay 0.5, duration 2 and three
    // loops, it begins at 1.5, spans 6 and stretches the sequence to at least 7.5.
    const float begin = at + cc.delay;
    const float span = child.duration * static_cast<float>(child.loops < 1 ? 1 : child.loops);
    child.delayLeft = 0.0f;
    cc.start = begin;
    cc.span = span;
    // Insert after every child that starts no later (stable for equal starts).
    Slot* after = sc.lastChild;
    while (after && ColdOf(*after).start > begin)
        after = ColdOf(*after).prevSibling;
    // No after means that the child becomes the first, no before that it becomes the last; the
    // parent's list ends then take the place of the missing sibling.
    Slot* before = after ? ColdOf(*after).nextSibling : sc.firstChild;
    cc.prevSibling = after;
    cc.nextSibling = before;
    (after ? ColdOf(*after).nextSibling : sc.firstChild) = &child;
    (before ? ColdOf(*before).prevSibling : sc.lastChild) = &child;
    seq.duration = std::max(seq.duration, begin + span);
    // Stores the time without the delay, so a joined tween shares the place and adds only its own
    // delay.
    if (moveJoinPoint) sc.lastStart = at;
    return true;
}

// Moves all children to a timeline position. Forward goes from first to last and backward from
// last to first, so when several children drive one property, the one that should win in that
// direction writes last. An unchanged position counts as forward.
void TweenService::SequenceGoto(Slot& seq, float position, bool forceBackward) {
    Cold& c = ColdOf(seq);
    const bool forward = !forceBackward && position >= c.position;
    c.position = position;
    const uint16_t epoch = seq.epoch;
    if (forward) {
        for (Slot* child = c.firstChild; child;) {
            Cold& cc = ColdOf(*child);
            ChildGoto(*child, position - cc.start, cc.span, true);
            if (seq.epoch != epoch) return; // killed or restarted by a callback
            child = cc.nextSibling;
        }
    } else {
        for (Slot* child = c.lastChild; child;) {
            Cold& cc = ColdOf(*child);
            ChildGoto(*child, position - cc.start, cc.span, false);
            if (seq.epoch != epoch) return;
            child = cc.prevSibling;
        }
    }
}

// Moves one child to a time counted from its own start. Going forward it starts, loops and
// completes with callbacks; going backward only its OnUpdate is fired. It captures its values when
// first reached, so it begins from what earlier children have left.
void TweenService::ChildGoto(Slot& child, float local, float span, bool forward) {
    Cold& cc = ColdOf(child);
    if ((child.flags & Linked) && !cc.life->alive) return; // its target is gone: nothing to drive
    const uint16_t epoch = child.epoch;
    const int loops = child.loops < 1 ? 1 : child.loops;
    const float d = child.duration;
    if (!forward) {
        if (!(child.flags & Started)) return;
        // Back before its end, the child may play again when the timeline next moves forward.
        if (local < span) child.flags &= static_cast<uint16_t>(~ChildDone);
        // Without this, children that lie later on the timeline would write their start value on
        // every backward step, over the work of others.
        if (local <= 0.0f && child.completedLoops == 0 && child.elapsed == 0.0f)
            return; // already at its start
        const float l = std::clamp(local, 0.0f, span);
        // With d = 2 and three loops, l = 5 gives loop 2 at time 1. The min keeps l = 6, the very
        // end, in loop 2 at time 2 instead of a fourth loop.
        int loop = d > 0.0f ? std::min(static_cast<int>(l / d), loops - 1) : 0;
        const float time = l - static_cast<float>(loop) * d;
        child.completedLoops = loop;
        child.elapsed = time;
        Apply(child, loop, d > 0.0f ? time / d : 0.0f, time);
        if (child.flags & HasUpdate) FireUpdate(child, epoch);
        return;
    }
    // A finished child is not applied again, so it does not overwrite a later child on the same
    // property.
    if (local < 0.0f || (child.flags & ChildDone)) return;
    if (!(child.flags & Started) && !StartUp(child, epoch)) return;
    // A zero-length child ends as soon as it is reached. This is how timeline callbacks run: they
    // have no value to apply, only an OnComplete.
    const bool end = local >= span;
    const int loop =
        end ? loops - 1 : (d > 0.0f ? std::min(static_cast<int>(local / d), loops - 1) : loops - 1);
    while (child.completedLoops < loop) { // loop ends crossed on the way
        Apply(child, child.completedLoops, 1.0f, d);
        ++child.completedLoops;
        if ((child.flags & HasStepComplete) && !FireStepComplete(child, epoch)) return;
        if (child.mode == Mode::Sequence && child.loopType != kYoyo) SequenceRewind(child);
    }
    if (end) {
        Apply(child, loop, 1.0f, d);
        child.completedLoops = loops;
        child.elapsed = d;
        child.flags |= ChildDone;
        if ((child.flags & HasUpdate) && !FireUpdate(child, epoch)) return;
        if ((child.flags & HasStepComplete) && !FireStepComplete(child, epoch)) return;
        // FinishComplete is not used here: the child must outlive its end, as the sequence may
        // play backwards or loop. It dies with its sequence.
        if (child.flags & HasComplete) cc.onComplete();
        return;
    }
    const float time = local - static_cast<float>(loop) * d;
    child.elapsed = time;
    Apply(child, loop, d > 0.0f ? time / d : 1.0f, time);
    if (child.flags & HasUpdate) FireUpdate(child, epoch);
}

// Puts a timeline back to its start for a replay. Values go back first and progress is cleared
// second, because ChildGoto skips children whose progress is already zero. Started stays set, so
// the children keep their captured values and do not fire OnStart again.
void TweenService::SequenceRewind(Slot& seq) {
    Cold& c = ColdOf(seq);
    const uint16_t epoch = seq.epoch;
    SequenceGoto(seq, 0.0f, true);
    if (seq.epoch != epoch) return;
    for (Slot* p = c.firstChild; p; p = ColdOf(*p).nextSibling) {
        Slot& child = *p;
        child.flags &= static_cast<uint16_t>(~ChildDone);
        child.completedLoops = 0;
        child.elapsed = 0.0f;
        if (child.mode == Mode::Sequence) SequenceRewind(child);
    }
    c.position = 0.0f;
}

// --- control -----------------------------------------------------------------------

void TweenService::KillSlot(Slot& s, bool fireCallbacks) {
    // A second kill does nothing, so callers may kill after CompleteSlot without asking whether
    // auto-kill got there first.
    if (s.state == State::Free || s.state == State::Killed) return;
    s.state = State::Killed;
    // The new generation makes existing handles inert, and the new epoch stops any step of this
    // slot still running further up the stack.
    ++s.generation;
    ++s.epoch;
    // Either Compact queues the slot for recycling or this does, never both; queued twice, it
    // could be handed out to two tweens.
    if (s.flags & InActiveList) {
        _needsCompact = true;
    } else {
        _pendingFree.push_back(&s);
    }
    Cold& c = ColdOf(s);
    if (s.mode == Mode::Sequence) {
        // Children die first, so their OnKill callbacks run before the sequence's own.
        for (Slot* child = c.firstChild; child; child = ColdOf(*child).nextSibling)
            KillSlot(*child, fireCallbacks);
    }
    if (fireCallbacks && c.onKill) c.onKill();
}

void TweenService::CompleteSlot(Slot& s) {
    if ((s.flags & InSequence) || (s.state != State::Running && s.state != State::Paused)) return;
    // Raised so that a step that led here through a callback stops when control returns to it.
    const uint16_t epoch = ++s.epoch;
    if ((s.flags & Linked) && !ColdOf(s).life->alive) {
        KillSlot(s, false);
        return;
    }
    s.state = State::Running;
    s.delayLeft = 0.0f;
    if (!(s.flags & Started) && !StartUp(s, epoch)) return;
    // An endless tween jumps to the end of its current loop, a finite one to the end of its last.
    // With Yoyo and 4 loops that is loop 3, which runs backwards, so the tween lands on its start
    // value.
    const int last = s.loops < 0 ? s.completedLoops : s.loops - 1;
    Apply(s, last, 1.0f, s.duration);
    if (s.epoch != epoch || s.state != State::Running) return;
    s.completedLoops = last + 1;
    s.elapsed = s.duration;
    FinishComplete(s);
}

void TweenService::RestartSlot(Slot& s, bool includeDelay) {
    if ((s.flags & InSequence) || s.state == State::Free || s.state == State::Killed) return;
    ++s.epoch;
    if ((s.flags & Linked) && !ColdOf(s).life->alive) {
        KillSlot(s, false);
        return;
    }
    s.state = State::Running;
    s.elapsed = 0.0f;
    s.completedLoops = 0;
    s.delayLeft = includeDelay ? ColdOf(s).delay : 0.0f;
    // A tween that never started has played nothing, so there is nothing to put back.
    if (s.flags & Started) {
        if (s.mode == Mode::Sequence) {
            SequenceRewind(s);
        } else {
            Apply(s, 0, 0.0f, 0.0f);
        }
    }
    // Starts again (OnStart fires again) once its delay is over; its values stay captured.
    // Keeps the rule the update relies on: a started tween has no delay left.
    s.flags &= static_cast<uint16_t>(~Started);
}

// Switches only between Running and Paused, so Play() does not revive a completed tween.
void TweenService::SetPaused(Slot& s, bool paused) {
    if (s.flags & InSequence) return;
    if (paused && s.state == State::Running) s.state = State::Paused;
    if (!paused && s.state == State::Paused) s.state = State::Running;
}

// Swaps start and end, then applies the new start at once, so it shows even during a delay. It
// must come before the start, since StartUp would otherwise have begun from the unswapped values.
void TweenService::FromSlot(Slot& s) {
    if (s.flags & Started) {
        Log::Warning("Tween: From() after the tween started; ignored");
        return;
    }
    Cold& c = ColdOf(s);
    if ((s.flags & Linked) && !c.life->alive) return;
    switch (s.mode) {
    case Mode::Lerp:
    case Mode::IntLerp:
    case Mode::Slerp:
    case Mode::EulerLerp:
    case Mode::Jump:
        break;
    default:
        Log::Warning("Tween: From() works on value, move, rotate and scale tweens only; ignored");
        return;
    }
    // The values are already known, so they are only swapped; a second From() therefore undoes the
    // first.
    if (s.flags & ValuesSet) {
        TweenValues v = s.Values();
        s.SetFrom(v.to);
        s.SetTo(v.from);
    } else {
        // Capture as if starting now (current value in `from`, end in `to`), then swap.
        CaptureValues(s, c);
        TweenValues v = s.Values();
        s.SetFrom(v.to);
        s.SetTo(v.from);
        // Keeps StartUp from capturing again, which would read the value applied below as the
        // current one.
        s.flags |= ValuesSet;
    }
    s.flags &= static_cast<uint16_t>(~Relative);
    Apply(s, 0, 0.0f, 0.0f);
}

// --- by target ---------------------------------------------------------------------

namespace {
// Killed slots and new sequence children can remain in _active until Compact, so every walk over
// the list needs this filter.
bool TopLevelAlive(const TweenSlot& s) {
    return s.state != State::Free && s.state != State::Killed && !(s.flags & InSequence);
}
} // namespace

// Counts paused tweens and completed ones kept alive as well; a sequence counts as one.
int TweenService::ActiveCount() const {
    int n = 0;
    for (const Slot* s : _active)
        n += TopLevelAlive(*s) ? 1 : 0;
    return n;
}

int TweenService::PlayingCount() const {
    int n = 0;
    for (const Slot* s : _active)
        n += TopLevelAlive(*s) && s->state == State::Running ? 1 : 0;
    return n;
}

bool TweenService::IsTweeningKey(const void* key) const {
    if (!key) return false;
    for (const Slot* s : _active) {
        if (TopLevelAlive(*s) && s->state != State::Completed && ColdOf(*s).target == key) return true;
    }
    return false;
}

int TweenService::KillKey(const void* key, bool complete) {
    // Tweens without a target have a null key, so a null argument must not match them.
    if (!key) return 0;
    int n = 0;
    // The count is fixed first, so tweens started by the callbacks below are spared.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Slot* s = _active[i];
        if (!TopLevelAlive(*s) || ColdOf(*s).target != key) continue;
        if (complete) CompleteSlot(*s);
        // Still needed after completing: with auto-kill off, CompleteSlot leaves the tween alive.
        KillSlot(*s, true);
        ++n;
    }
    return n;
}

int TweenService::KillById(int64_t id, bool complete) {
    int n = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Slot* s = _active[i];
        if (!TopLevelAlive(*s) || ColdOf(*s).id != id) continue;
        if (complete) CompleteSlot(*s);
        KillSlot(*s, true);
        ++n;
    }
    return n;
}

int TweenService::KillAll(bool complete) {
    int n = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Slot* s = _active[i];
        if (!TopLevelAlive(*s)) continue;
        if (complete) CompleteSlot(*s);
        KillSlot(*s, true);
        ++n;
    }
    return n;
}

int TweenService::CompleteKey(const void* key) {
    if (!key) return 0;
    int n = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Slot* s = _active[i];
        if (!TopLevelAlive(*s) || ColdOf(*s).target != key) continue;
        // A completed tween kept alive is already at its end and is not counted.
        if (s->state == State::Completed) continue;
        CompleteSlot(*s);
        ++n;
    }
    return n;
}

int TweenService::PauseKey(const void* key, bool pause) {
    if (!key) return 0;
    int n = 0;
    // SetPaused runs no callbacks and leaves the list alone, so a plain range loop is enough. Only
    // tweens whose state really changes are counted.
    for (Slot* s : _active) {
        if (!TopLevelAlive(*s) || ColdOf(*s).target != key) continue;
        if (s->state == (pause ? State::Running : State::Paused)) {
            SetPaused(*s, pause);
            ++n;
        }
    }
    return n;
}

} // namespace engine
