/*
 * Interpolates between keyframes with cubic Hermite segments, using each key's value and tangents.
 * The constructor and AddKey keep keys in time order, which the binary searches in AddKey and
 * Evaluate depend on. Times outside the keys are first mapped back into range by the wrap modes.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // A stable sort keeps keys with equal times in the order given, and Evaluate at that time uses
    // the last of them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the slope make the cubic a straight line: (0, 0) to (2, 4) gives 2. Equal
    // times would divide by zero, so they get 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe k) {
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    it = keys.insert(it, k);
    return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int i = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    // The new key changes the slopes of its neighbours too, so their tangents are recomputed,
    // replacing any set by hand.
    SmoothTangents(i);
    if (i > 0) SmoothTangents(i - 1);
    if (i + 1 < length()) SmoothTangents(i + 1);
    return i;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    const size_t n = keys.size();
    if (index < 0 || static_cast<size_t>(index) >= n) return;
    const size_t i = static_cast<size_t>(index);
    Keyframe& k = keys[i];
    float slope = 0.0f;
    if (i > 0 && i + 1 < n) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i + 1];
        // An inner key takes the slope between its neighbours, whatever its own value: (0, 0) and
        // (4, 8) give 2. An end key uses its one neighbour.
        slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    } else if (n > 1) {
        const Keyframe& o = keys[i == 0 ? 1 : i - 1];
        slope = o.time != k.time ? (o.value - k.value) / (o.time - k.time) : 0.0f;
    }
    // Weight 0 keeps the full slope and 1 flattens it.
    slope *= (1.0f - weight);
    k.inTangent = k.outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
    for (int i = 0; i < length(); ++i)
        SmoothTangents(i);
}

static float WrapTime(float t, float start, float end, WrapMode mode) {
    float len = end - start;
    // With no length there is nothing to repeat, so all times map to the start.
    if (len <= 0.0f) return start;
    switch (mode) {
    case WrapMode::Loop:
        // With keys from 1 to 3, time 3.5 loops to 1.5 and ping-pongs to 2.5.
        return start + Mathf::Repeat(t - start, len);
    case WrapMode::PingPong:
        return start + Mathf::PingPong(t - start, len);
    default:
        return Mathf::Clamp(t, start, end);
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    float start = keys.front().time, end = keys.back().time;
    if (t < start)
        t = WrapTime(t, start, end, preWrapMode);
    else if (t > end)
        t = WrapTime(t, start, end, postWrapMode);
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys.begin()) return keys.front().value;
    // Reached at exactly the last key's time, which has no segment after it.
    if (it == keys.end()) return keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. EaseInOut(0, 0,
    // 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine
