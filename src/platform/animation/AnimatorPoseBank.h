#pragma once
// The poses of an animator controller's states at clip times on a fixed step,
// evaluated once and kept for every animator that plays the controller (see
// AnimatorController::poseTimeStep). Storage for a state is made the first time
// one of its poses is asked for; after that looking a pose up allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/animation/AnimationChannel.h"

namespace engine {

class AnimatorController;

class AnimatorPoseBank {
public:
    AnimatorPoseBank(const AnimatorController* owner, float step, int partCount, int stateCount);

    const AnimatorController* owner() const { return _owner; }
    float step() const { return _step; }
    int partCount() const { return _partCount; }
    int stateCount() const { return static_cast<int>(_states.size()); }

    // The poses (one per part) and property masks of a state at one of its
    // bucketCount times; ready tells whether they were evaluated already.
    struct Slot {
        PartPose* poses;
        uint8_t* masks;
        bool ready;
    };
    Slot At(int state, int bucket, int bucketCount);
    // Marks a slot filled.
    void MarkReady(int state, int bucket);

private:
    struct StatePoses {
        int buckets = 0;
        std::vector<uint8_t> ready;
        std::vector<PartPose> poses;
        std::vector<uint8_t> masks;
    };
    const AnimatorController* _owner;
    float _step;
    int _partCount;
    std::vector<StatePoses> _states;
};

} // namespace engine
