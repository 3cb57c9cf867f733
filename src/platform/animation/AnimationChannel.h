#pragma once
// One channel of a procedural clip: it poses one named part of the animated
// object (position offset, rotation or scale, relative to the part's rest pose)
// either from curves or from a built-in motion.
#include <cstdint>
#include <string>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"

namespace engine {

// A pose relative to a part's rest pose: an offset added to the rest local
// position, a rotation applied after the rest local rotation (about the part's
// own axes) and a per-axis factor on the rest local scale.
struct PartPose {
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    static PartPose Lerp(const PartPose& a, const PartPose& b, float t);
};

struct AnimationChannel {
    enum class Property : uint8_t { Position, Rotation, Scale };
    enum class Motion : uint8_t {
        Curve,  // x/y/z curves over clip seconds: offset, Euler degrees or scale factor
        Bob,    // sine wave: offset along axis (or angle about axis / scale along axis)
        Squash, // sine squash and stretch: y shrinks while x and z grow
        Swing,  // sine rotation of amplitude degrees about axis
        Punch,  // a quick thrust to amplitude and an eased return, once per window
        Spin,   // continuous rotation about axis, cycles full turns per window
        Shake,  // deterministic jitter, 0 at the window ends; axis weights the axes
    };

    std::string part; // part name ("" = the animator's own object); "a/b" is a path
    Property property = Property::Position;
    Motion motion = Motion::Curve;

    // Built-in motions. Time u runs 0..1 across [start, end] of the clip's
    // normalised time and is held at the ends outside it.
    Vector3 axis = Vector3::up();
    float amplitude = 0.0f; // metres, degrees or scale fraction (by property)
    float cycles = 1.0f;    // waves (or turns) per window; whole numbers loop seamlessly
    float phase = 0.0f;     // in cycles (0.5 = opposite)
    float start = 0.0f;
    float end = 1.0f;
    float peak = 0.3f;   // Punch: fraction of the window spent reaching the peak
    float decay = 0.0f;  // Shake/Bob/Swing/Squash: amplitude falls by this fraction over the window
    bool bounce = false; // Bob/Swing/Squash: |sin|, two bumps per cycle (footsteps)

    // Motion::Curve: a curve without keys leaves its axis alone; with uniform,
    // curve x drives all three axes.
    AnimationCurve x, y, z;
    bool uniform = false;

    AnimationChannel& Window(float startNormalized, float endNormalized) {
        start = startNormalized;
        end = endNormalized;
        return *this;
    }
    AnimationChannel& Bounce(bool on = true) {
        bounce = on;
        return *this;
    }
    AnimationChannel& Decay(float fraction) {
        decay = fraction;
        return *this;
    }

    // Adds this channel's pose at clipTime seconds (of a clip of clipLength) onto pose.
    void Apply(float clipTime, float clipLength, PartPose& pose) const;
};

} // namespace engine
