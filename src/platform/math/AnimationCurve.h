#pragma once
#include <vector>

#include "platform/math/Mathf.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

enum class WrapMode { Clamp, Loop, PingPong };

// Piecewise cubic Hermite curve through keyframes sorted by time.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    // Inserts a key keeping time order; returns its index.
    int AddKey(Keyframe k);
    int AddKey(float time, float value);
    // Sets tangents of key i from its neighbours (Catmull-Rom style); weight 0 gives smooth tangents.
    void SmoothTangents(int index, float weight = 0.0f);
    void SmoothAllTangents();

    float Evaluate(float time) const;
    int length() const { return static_cast<int>(keys.size()); }
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

} // namespace engine
