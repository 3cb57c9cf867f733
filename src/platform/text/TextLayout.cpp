/*
 * Turns UTF-8 text into lines and positioned glyph quads. Layout first has BreakLines split the
 * text into byte ranges with measured widths, then aligns each range and passes it to AppendLine,
 * which emits the quads. Breaking, measuring and drawing each walk the text with NextCodepoint and
 * add up advances and kerning from the FontLibrary. Glyphs are rasterised during measuring, so the
 * atlas may change before a quad exists.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>

#include "platform/text/FontLibrary.h"

namespace engine {

// The caller must ensure i < s.size(). Every path moves i forward by at least one byte, so loops
// over the text end even on invalid input. Example: C3 A9 gives 3 from the lead byte, then (3 <<
// 6) | 0x29 = 233, U+00E9.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text consumes only its lead byte, so the bytes after it
    // are decoded on their own.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The ranges take in Hangul, kana, CJK ideographs, full-width forms and the main emoji blocks.
bool IsWideCodepoint(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

float TextLayout::MeasureRange(FontLibrary& fonts, std::string_view text, uint32_t start, uint32_t length,
                               float size, std::string_view family, bool bold) {
    float w = 0.0f;
    // Zero means there is no previous code point, so the first one gets no kerning.
    uint32_t prev = 0;
    size_t i = start, end = std::min<size_t>(text.size(), start + length);
    while (i < end) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n' || cp == '\r') continue;
        if (prev) w += fonts.Kerning(prev, cp, size, family, bold);
        w += fonts.Advance(cp, size, family, bold);
        prev = cp;
    }
    return w;
}

float TextLayout::AppendLine(FontLibrary& fonts, std::string_view text, uint32_t start, uint32_t length,
                             float size, std::string_view family, bool bold, Vector2 topLeft,
                             std::vector<GlyphQuad>& out) {
    float scale = size / FontLibrary::kBaseSize;
    // y points up, so the baseline lies one ascent below the top of the box.
    float baseline = topLeft.y - fonts.Ascent(size, family);
    float pen = topLeft.x;
    uint32_t prev = 0;
    size_t i = start, end = std::min<size_t>(text.size(), start + length);
    while (i < end) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n' || cp == '\r') continue;
        if (prev) pen += fonts.Kerning(prev, cp, size, family, bold);
        const FontLibrary::Glyph& g = fonts.GetGlyph(cp, family, bold);
        if (g.hasBitmap) {
            GlyphQuad q;
            float w = static_cast<float>(g.region.width) * scale,
                  h = static_cast<float>(g.region.height) * scale;
            // yoff runs down from the baseline, so the top edge is at baseline - yoff * scale and
            // the bottom is h lower. With scale 0.5, yoff -40 and height 50, the quad spans from
            // baseline - 5 to baseline + 20.
            q.min = {pen + g.xoff * scale, baseline - (g.yoff * scale + h)};
            q.max = {q.min.x + w, q.min.y + h};
            // Atlas rows run downwards while layout y runs up, so atlasMin.y belongs to the quad's
            // max.y.
            q.atlasMin = {static_cast<float>(g.region.x), static_cast<float>(g.region.y)};
            q.atlasMax = {static_cast<float>(g.region.x + g.region.width),
                          static_cast<float>(g.region.y + g.region.height)};
            q.weight = g.syntheticBold ? 0.06f : 0.0f;
            out.push_back(q);
        }
        pen += g.advance * scale * (cp == '\t' ? 4.0f : 1.0f);
        prev = cp;
    }
    return pen;
}

// Greedy breaking: code points are added until one overflows, then the line ends at the last break
// opportunity and scanning restarts from there. With wrap width 100 and 20 per character, "aaa
// bbb" overflows at the second b, so "aaa" is pushed and scanning resumes at byte 4.
void TextLayout::BreakLines(FontLibrary& fonts, std::string_view text, const TextStyle& st) {
    _lines.clear();
    auto push = [&](size_t start, size_t end) {
        while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\r'))
            --end;
        Line l;
        l.start = static_cast<uint32_t>(start);
        l.length = static_cast<uint32_t>(end - start);
        // Measured again after trimming, so trailing spaces do not shift centred or right-aligned
        // lines.
        l.width = MeasureRange(fonts, text, l.start, l.length, st.size, st.family, st.bold);
        _lines.push_back(l);
    };
    size_t lineStart = 0, i = 0;
    size_t breakAt = std::string_view::npos; // byte where the line may end (a space, or before a wide char)
    size_t resumeAt = 0;
    float width = 0.0f;
    uint32_t prev = 0;
    while (i < text.size()) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            push(lineStart, at);
            lineStart = i;
            width = 0.0f;
            prev = 0;
            breakAt = std::string_view::npos;
            continue;
        }
        if (st.wrapWidth > 0.0f) {
            // A space is dropped at a break, so the next line resumes after it; beside a wide
            // character nothing is dropped and both positions are the same.
            if (cp == ' ') {
                breakAt = at;
                resumeAt = i;
            } else if (IsWideCodepoint(cp) || IsWideCodepoint(prev)) {
                if (at > lineStart) {
                    breakAt = at;
                    resumeAt = at;
                }
            }
        }
        float adv = fonts.Advance(cp, st.size, st.family, st.bold) +
                    (prev ? fonts.Kerning(prev, cp, st.size, st.family, st.bold) : 0.0f);
        // Spaces may hang past the edge without causing a wrap. Requiring at > lineStart puts at
        // least one code point on each line; without it, a glyph wider than wrapWidth would loop
        // forever.
        if (st.wrapWidth > 0.0f && cp != ' ' && width + adv > st.wrapWidth && at > lineStart) {
            // With no break opportunity on this line, the word itself is split before the
            // overflowing code point.
            size_t end = breakAt != std::string_view::npos && breakAt > lineStart ? breakAt : at;
            size_t next = breakAt != std::string_view::npos && breakAt > lineStart ? resumeAt : at;
            push(lineStart, end);
            lineStart = next;
            // Skip spaces at the start of the new line.
            while (lineStart < text.size() && text[lineStart] == ' ')
                ++lineStart;
            breakAt = std::string_view::npos;
            // Rewinds to the new line's start, since code points after the break were already
            // counted towards the old line.
            i = lineStart;
            width = 0.0f;
            prev = 0;
            continue;
        }
        width += adv;
        prev = cp;
    }
    // Runs unconditionally, so empty text gives one empty line and a final newline gives an empty
    // last line.
    push(lineStart, text.size());
}

void TextLayout::Layout(FontLibrary& fonts, std::string_view text, const TextStyle& st) {
    _quads.clear();
    BreakLines(fonts, text, st);
    _lineHeight = fonts.LineHeight(st.size, st.family) * st.lineSpacing;
    float widest = 0.0f;
    for (const Line& l : _lines)
        widest = std::max(widest, l.width);
    // Lines align within the wrap width if there is one: in a box of 200, a line of 120 starts at
    // 40 when centred and at 80 when right-aligned.
    float boxWidth = st.wrapWidth > 0.0f ? st.wrapWidth : widest;
    float fontHeight = fonts.Ascent(st.size, st.family) - fonts.Descent(st.size, st.family);
    // The last line counts only its ascent to descent: three lines with line height 23 and font
    // height 20 are 2 * 23 + 20 = 66 high.
    _size = {widest,
             _lines.empty() ? 0.0f : _lineHeight * static_cast<float>(_lines.size() - 1) + fontHeight};
    float y = 0.0f;
    for (const Line& l : _lines) {
        float x = 0.0f;
        if (st.align == TextStyle::Align::Center)
            x = (boxWidth - l.width) * 0.5f;
        else if (st.align == TextStyle::Align::Right)
            x = boxWidth - l.width;
        AppendLine(fonts, text, l.start, l.length, st.size, st.family, st.bold, {x, y}, _quads);
        y -= _lineHeight;
    }
}

} // namespace engine
