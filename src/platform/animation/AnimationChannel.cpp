/*
 * Turns a clip time into a change of one part's pose. Curve channels read their values in clip
 * seconds, while the built-in motions first map the time to a position 0..1 in their window and
 * shape a wave, punch, turn or jitter from it. The result is composed onto the pose passed in, so
 * channels on the same part add up, and the order of rotations matters.
 */
#include "platform/animation/AnimationChannel.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Pushes a scalar motion value w onto the property the channel drives.
void ApplyScalar(const AnimationChannel& c, float w, PartPose& pose) {
    switch (c.property) {
    case AnimationChannel::Property::Position:
        pose.position += c.axis * (c.amplitude * w);
        break;
    case AnimationChannel::Property::Rotation:
        pose.rotation = pose.rotation * Quaternion::AngleAxis(c.amplitude * w, c.axis);
        break;
    case AnimationChannel::Property::Scale:
        pose.scale = Vector3::Scale(pose.scale, Vector3::one() + c.axis * (c.amplitude * w));
        break;
    }
}

// isFactor separates a scale curve, whose value is the factor itself, from a shake, whose value is
// added to 1: a shake of 0.1 scales by 1.1.
void ApplyVector(AnimationChannel::Property property, Vector3 v, bool isFactor, PartPose& pose) {
    switch (property) {
    case AnimationChannel::Property::Position:
        pose.position += v;
        break;
    case AnimationChannel::Property::Rotation:
        pose.rotation = pose.rotation * Quaternion::Euler(v);
        break;
    case AnimationChannel::Property::Scale:
        pose.scale = Vector3::Scale(pose.scale, isFactor ? v : Vector3::one() + v);
        break;
    }
}

float Envelope(const AnimationChannel& c, float u) {
    return 1.0f - c.decay * u;
}

float Wave(const AnimationChannel& c, float u) {
    float s = std::sin(kTwoPi * (c.cycles * u + c.phase));
    return (c.bounce ? std::fabs(s) : s) * Envelope(c, u);
}

float PunchShape(float u, float peak) {
    // Keeps both divisions below away from zero. With peak 0.3 the shape is 0.71 at u = 0.15, 1 at
    // 0.3 and back to 0.5 at 0.65.
    peak = Mathf::Clamp(peak, 0.01f, 0.99f);
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    if (u < peak) return std::sin(0.5f * Mathf::PI * u / peak);
    return 0.5f * (1.0f + std::cos(Mathf::PI * (u - peak) / (1.0f - peak)));
}

// Two mixed sines per axis, shifted so the jitter is 0 at u = 0; with whole
// cycles it is 0 again at u = 1, so shakes start and end at rest and loop.
float Noise(float u, float cycles, int axis) {
    static constexpr float kOffsetA[3] = {0.0f, 0.33f, 0.67f};
    static constexpr float kOffsetB[3] = {0.21f, 0.58f, 0.9f};
    auto n = [&](float v) {
        return 0.6f * std::sin(kTwoPi * (cycles * v + kOffsetA[axis])) +
               0.4f * std::sin(kTwoPi * (3.0f * cycles * v + kOffsetB[axis]));
    };
    return n(u) - n(0.0f);
}

} // namespace

PartPose PartPose::Lerp(const PartPose& a, const PartPose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Vector3::Lerp(a.scale, b.scale, t)};
}

void AnimationChannel::Apply(float clipTime, float clipLength, PartPose& pose) const {
    if (motion == Motion::Curve) {
        bool isScale = property == Property::Scale;
        float rest = isScale ? 1.0f : 0.0f;
        auto eval = [&](const AnimationCurve& c) { return c.keys.empty() ? rest : c.Evaluate(clipTime); };
        Vector3 v;
        if (uniform) {
            float s = eval(x);
            v = {s, s, s};
        } else {
            v = {eval(x), eval(y), eval(z)};
        }
        ApplyVector(property, v, true, pose);
        return;
    }

    float u = clipLength > 0.0f ? clipTime / clipLength : 0.0f;
    // With a window of 0.2..0.6, normalised time 0.3 gives u = 0.25 and 0.8 is held at 1. A window
    // whose end is not after its start leaves u running over the whole clip.
    if (end > start) u = Mathf::Clamp01((u - start) / (end - start));

    switch (motion) {
    case Motion::Bob:
    case Motion::Swing:
        ApplyScalar(*this, Wave(*this, u), pose);
        break;
    case Motion::Squash: {
        float s = amplitude * Wave(*this, u);
        // With s = 0.2 the factors are 1.1, 0.8 and 1.1, a volume of 0.968, so the part roughly
        // keeps its bulk.
        pose.scale = Vector3::Scale(pose.scale, {1.0f + 0.5f * s, 1.0f - s, 1.0f + 0.5f * s});
        break;
    }
    case Motion::Punch:
        ApplyScalar(*this, PunchShape(u, peak), pose);
        break;
    case Motion::Spin:
        pose.rotation = pose.rotation * Quaternion::AngleAxis(360.0f * (cycles * u + phase), axis);
        break;
    case Motion::Shake: {
        float k = amplitude * Envelope(*this, u);
        Vector3 v{axis.x * k * Noise(u, cycles, 0), axis.y * k * Noise(u, cycles, 1),
                  axis.z * k * Noise(u, cycles, 2)};
        ApplyVector(property, v, false, pose);
        break;
    }
    // Handled by the early return above; listed so that the switch covers each motion.
    case Motion::Curve:
        break;
    }
}

} // namespace engine
