#pragma once
// A snapshot of the state a layer is playing, as the animator and state
// behaviours report it.
#include <string_view>

#include "platform/animation/AnimationHash.h"

namespace engine {

struct AnimatorStateInfo {
    int nameHash = 0; // 0 when the layer plays no state
    int tagHash = 0;
    std::string_view name;
    // Clip time over clip length; keeps growing past 1 (its whole part counts loops).
    float normalizedTime = 0.0f;
    float length = 0.0f;          // seconds of the clip (1 for a state without a clip)
    float speed = 1.0f;           // the state's own speed
    float speedMultiplier = 1.0f; // value of the state's speed parameter, 1 without one
    bool loop = false;

    bool IsName(std::string_view stateName) const {
        return nameHash != 0 && AnimatorStringToHash(stateName) == nameHash;
    }
    bool IsTag(std::string_view tag) const { return nameHash != 0 && AnimatorStringToHash(tag) == tagHash; }
};

} // namespace engine
