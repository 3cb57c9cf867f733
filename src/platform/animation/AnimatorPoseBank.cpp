/*
 * Keeps each state's poses and masks in flat arrays, one run of parts per time bucket; the caller
 * fills a slot that At() reports as not ready, then calls MarkReady().
 */
#include "platform/animation/AnimatorPoseBank.h"

namespace engine {

AnimatorPoseBank::AnimatorPoseBank(const AnimatorController* owner, float step, int partCount, int stateCount)
    : _owner(owner), _step(step), _partCount(partCount), _states(static_cast<size_t>(stateCount)) {}

AnimatorPoseBank::Slot AnimatorPoseBank::At(int state, int bucket, int bucketCount) {
    StatePoses& s = _states[static_cast<size_t>(state)];
    const size_t n = static_cast<size_t>(_partCount);
    // A changed bucket count discards the state's poses and invalidates pointers from its earlier
    // slots.
    if (s.buckets != bucketCount) {
        s.buckets = bucketCount;
        s.ready.assign(static_cast<size_t>(bucketCount), 0);
        s.poses.assign(static_cast<size_t>(bucketCount) * n, PartPose{});
        s.masks.assign(static_cast<size_t>(bucketCount) * n, 0);
    }
    const size_t b = static_cast<size_t>(bucket);
    // With 3 parts, bucket 2 starts at entry 6.
    return {s.poses.data() + b * n, s.masks.data() + b * n, s.ready[b] != 0};
}

void AnimatorPoseBank::MarkReady(int state, int bucket) {
    _states[static_cast<size_t>(state)].ready[static_cast<size_t>(bucket)] = 1;
}

} // namespace engine
