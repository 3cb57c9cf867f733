#pragma once
// The world's tween service: one pool of tweens, sequences and delayed calls,
// advanced once per frame in FramePhase::Tweens, game-time ones by the scaled
// frame time and real-time ones by the unscaled frame time. Game code reaches it
// through the Tweens facade; the handles (Tween, Sequence) are generation-checked,
// so a handle to a finished tween stays harmless after its slot is reused.
//
// Pooling: slots come in chunks that are never freed while the service lives,
// so once the pool has grown to the game's peak, starting, running and
// completing tweens allocates nothing (ease curves of up to 8 keys included).
//
// Callbacks may start, kill or restart any tween, including their own; a slot
// killed inside a callback is recycled only at the end of the service update.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSlot.h"

namespace engine {

class Tween;
class Sequence;
template <class Self> class TweenHandle;
struct Tweens;

class TweenService final : public WorldSystem {
public:
    TweenService();
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    void OnPhase(FramePhase phase) override;
    // Advances game-time tweens by deltaTime and real-time ones by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);

    // The ease new tweens get (OutQuad unless changed). Sequences, punches,
    // shakes and delayed calls run linearly whatever this says.
    Ease defaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Grows the pool to at least `slots` so later starts never allocate.
    void Reserve(int slots);
    int capacity() const { return static_cast<int>(_chunks.size() * kChunkSize); }

    // Live top-level tweens, sequences and delayed calls (children of sequences
    // are not counted), and those of them that are playing (not paused, not
    // waiting complete with auto-kill off).
    int ActiveCount() const;
    int PlayingCount() const;

    // By target: the pointer given to SetTarget, or the Transform of a
    // transform tween. Children of sequences belong to their sequence and are
    // not found here; give the sequence a target instead.
    template <class T> bool IsTweening(const T* target) const {
        return IsTweeningKey(tween_detail::TargetKey(target));
    }
    template <class T> int Kill(const T* target, bool complete = false) {
        return KillKey(tween_detail::TargetKey(target), complete);
    }
    template <class T> int Complete(const T* target) { return CompleteKey(tween_detail::TargetKey(target)); }
    template <class T> int Pause(const T* target) { return PauseKey(tween_detail::TargetKey(target), true); }
    template <class T> int Play(const T* target) { return PauseKey(tween_detail::TargetKey(target), false); }
    int KillById(int64_t id, bool complete = false);
    // Kills every tween; with complete, each is first brought to its end.
    int KillAll(bool complete = false);

private:
    friend class Tween;
    friend class Sequence;
    template <class Self> friend class TweenHandle;
    friend struct Tweens;

    using Slot = tween_detail::TweenSlot;
    using Cold = tween_detail::TweenCold;
    static constexpr uint32_t kChunkShift = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;
    // Every slot has room for an ease curve of this many keys; longer curves allocate.
    static constexpr size_t kCurveKeys = 8;
    struct Chunk {
        Slot slots[kChunkSize];
        Cold cold[kChunkSize];
    };

    // Pool.
    Slot* Allocate(tween_detail::Mode mode, tween_detail::Prop prop, int comps, float duration);
    void Grow();
    Cold& ColdOf(const Slot& s) const {
        return _chunks[s.index >> kChunkShift]->cold[s.index & (kChunkSize - 1)];
    }
    Slot* Resolve(uint32_t index, uint32_t generation) const {
        if (index >= _chunks.size() * kChunkSize) return nullptr;
        Slot& s = _chunks[index >> kChunkShift]->slots[index & (kChunkSize - 1)];
        return s.generation == generation && s.state != tween_detail::State::Free &&
                       s.state != tween_detail::State::Killed
                   ? &s
                   : nullptr;
    }
    void Compact();
    void Recycle(Slot& s);

    // Stepping.
    void Step(Slot& s, float dt);
    void StepLoops(Slot& s, float time, uint16_t epoch);
    bool StartUp(Slot& s, uint16_t epoch);
    void CaptureValues(Slot& s, Cold& c);
    void Apply(Slot& s, int loop, float t, float time);
    float Progress(const Slot& s, float t) const;
    void Read(Slot& s, Cold& c, float* out);
    void Write(Slot& s, Cold& c, const float* v);
    void ApplyShake(const float* strength, Cold& c, float progress, float* out);
    void FinishComplete(Slot& s);
    bool FireUpdate(Slot& s, uint16_t epoch);
    bool FireStepComplete(Slot& s, uint16_t epoch);

    // Sequences.
    // Moves the timeline to `position`; children run forward (callbacks fire) or back.
    void SequenceGoto(Slot& seq, float position, bool forceBackward = false);
    void ChildGoto(Slot& child, float local, float span, bool forward);
    void SequenceRewind(Slot& seq);
    bool AddChild(Slot& seq, Slot& child, float start, bool moveJoinPoint);

    // Control (used by handles).
    void KillSlot(Slot& s, bool fireCallbacks);
    void CompleteSlot(Slot& s);
    void RestartSlot(Slot& s, bool includeDelay);
    void FromSlot(Slot& s);
    void SetPaused(Slot& s, bool paused);

    bool IsTweeningKey(const void* key) const;
    int KillKey(const void* key, bool complete);
    int CompleteKey(const void* key);
    int PauseKey(const void* key, bool pause);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<Slot*> _free;        // slots ready for reuse
    std::vector<Slot*> _active;      // update list, in start order
    std::vector<Slot*> _pendingFree; // killed slots waiting for the end of the update
    Ease _defaultEase = Ease::OutQuad;
    bool _needsCompact = false;
};

} // namespace engine
