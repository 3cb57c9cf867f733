/*
 * Estimates text metrics without a font by sorting code points into space, wide and narrow, and
 * decodes UTF-8 one code point at a time.
 */
#include "platform/ui/TextMeasurer.h"

namespace engine {

bool ApproximateTextMeasurer::IsWide(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

float ApproximateTextMeasurer::Advance(uint32_t c, float fontSize, std::string_view, bool bold) const {
    // The font name plays no part. A bold narrow glyph at size 20 advances 0.55 * 1.05 * 20 =
    // 11.55.
    float f = c == ' ' ? kSpace : (IsWide(c) ? kWide : kNarrow);
    if (bold && c != ' ') f *= 1.05f;
    return f * fontSize;
}

float ApproximateTextMeasurer::LineHeight(float fontSize, std::string_view) const {
    return fontSize * kLineHeight;
}

const ApproximateTextMeasurer& ApproximateTextMeasurer::Instance() {
    static const ApproximateTextMeasurer instance;
    return instance;
}

uint32_t DecodeUtf8(std::string_view s, size_t i, int& length) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    length = 1;
    if (b0 < 0x80) return b0;
    int n = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits: for n = 3 the mask is 0x0F, so E2 82 AC builds 0x2,
    // 0x82, then 0x20AC.
    uint32_t c = b0 & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        // length is still 1 here, so decoding resumes at the very next byte.
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    length = n;
    return c;
}

} // namespace engine
