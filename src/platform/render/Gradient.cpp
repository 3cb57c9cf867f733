/*
 * Blends the two colour keys around a given time; Evaluate relies on keys being sorted, so code
 * editing the public list must keep that order.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<Key> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void Gradient::AddKey(float time, Color color) {
    // A key with an existing time goes after those already there.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    keys.insert(it, Key{time, color});
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t <= b.time) {
            const Key& a = keys[i - 1];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 blend by 0.25.
            return span > 0.0f ? Color::LerpUnclamped(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    // Reached when t is NaN, which fails every comparison above.
    return keys.back().color;
}

} // namespace engine
