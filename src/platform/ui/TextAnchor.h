#pragma once
// Where content sits inside a rectangle: text in its box, children in a layout group.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 for left, 0.5 for centre, 1 for right.
inline float HorizontalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 for upper, 0.5 for middle, 1 for lower (measured downwards from the top).
inline float VerticalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace engine
