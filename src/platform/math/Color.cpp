/*
 * Converts colours between RGB, HSV, hex text and packed 32-bit integers. Hue runs from 0 to 1
 * like the other channels and is scaled to six sectors during conversion. No function here keeps
 * state between calls.
 */
#include "platform/math/Color.h"

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can return its upper bound, so h may be exactly 6; the modulo folds that onto sector
    // 0.
    int i = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = Mathf::Max(c.r, Mathf::Max(c.g, c.b)), mn = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, and returning here avoids dividing by zero below.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

static int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool Color::TryParseHex(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1 for six-digit input. Parsing into a local array keeps a bad digit from
    // half-writing the result.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

uint32_t Color::ToRGBA8() const {
    // Adding 0.5 before truncation rounds to nearest: 0.5 becomes 128. Red lands in the lowest
    // byte.
    auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

} // namespace engine
