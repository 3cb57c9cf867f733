#pragma once
// A colour ramp over 0..1 through keys sorted by time, linearly blended
// (colour and alpha together). No key reads white; one key is constant.
#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct Gradient {
    struct Key {
        float time = 0.0f;
        Color color = Color::white();
    };
    std::vector<Key> keys;

    Gradient() = default;
    Gradient(Color from, Color to) : keys{{0.0f, from}, {1.0f, to}} {}
    explicit Gradient(std::vector<Key> k);

    // Inserts a key keeping time order.
    void AddKey(float time, Color color);
    Color Evaluate(float t) const;
};

} // namespace engine
