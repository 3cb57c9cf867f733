#pragma once
// A named call placed at a time of a clip. The animator fires it once every
// time the clip's playback passes that time (every loop for looping clips).
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    int functionHash = 0; // AnimatorStringToHash(functionName), set by AnimationClip::AddEvent
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

} // namespace engine
