/*
 * Defines a float colour value with arithmetic, blending and conversions. Operators work on all
 * four channels, alpha included, and don't clamp, so sums can leave the 0 to 1 range until ToRGBA8
 * clamps them. Blending is built from the same operators.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/math/Mathf.h"

namespace engine {

// Linear RGBA in [0, 1].
struct Color {
    // Alpha defaults to 1, so a default colour is opaque black, unlike clear().
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha too; follow with WithAlpha to dim a colour while keeping its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color& o) const = default;

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Clamping t keeps the result between the two colours; LerpUnclamped extrapolates outside 0 to
    // 1.
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // Hue wraps, so 1.25 equals 0.25; the result is opaque.
    static Color HSVToRGB(float h, float s, float v);
    // Alpha is ignored, and a grey input reports hue 0.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false leaves `out` untouched.
    static bool TryParseHex(std::string_view text, Color& out);
    uint32_t ToRGBA8() const;
};

} // namespace engine
