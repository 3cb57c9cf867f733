#pragma once
// Insets from the four edges of a rectangle (layout padding, 9-slice borders).

namespace engine {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

    constexpr RectOffset() = default;
    constexpr RectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset& o) const = default;
};

} // namespace engine
