#pragma once
// Lays UTF-8 text out into lines and glyph quads with a FontLibrary: line
// breaks, wrapping at a width (between words, or between any two CJK
// characters), left/centre/right alignment and line spacing. Coordinates are
// y up with the origin at the top-left corner of the text block; glyph quads
// keep atlas pixel coordinates, which stay valid when the atlas grows.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class FontLibrary;

// Reads the code point at text[i] and moves i past it; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);
// Whether a line may break before or after this code point without a space.
bool IsWideCodepoint(uint32_t codepoint);

struct GlyphQuad {
    Vector2 min, max;           // layout units, y up
    Vector2 atlasMin, atlasMax; // atlas pixels (min is the top-left texel)
    float weight = 0.0f;        // extra boldness in distance-field units (synthetic bold)
};

struct TextStyle {
    enum class Align { Left, Center, Right };
    float size = 32.0f;
    std::string_view family;
    bool bold = false;
    float lineSpacing = 1.0f; // multiple of the font's line height
    float wrapWidth = 0.0f;   // <= 0: only explicit line breaks
    Align align = Align::Left;
};

class TextLayout {
public:
    struct Line {
        uint32_t start = 0;  // byte offset
        uint32_t length = 0; // bytes, trailing spaces excluded
        float width = 0.0f;
    };

    // Lays text out; the results stay until the next call.
    void Layout(FontLibrary& fonts, std::string_view text, const TextStyle& style);

    const std::vector<Line>& lines() const { return _lines; }
    const std::vector<GlyphQuad>& quads() const { return _quads; }
    // Width of the widest line (or the wrap width when wrapping) and height of all lines.
    Vector2 size() const { return _size; }
    float lineHeight() const { return _lineHeight; }

    // Width of text[start, start + length) on one line.
    static float MeasureRange(FontLibrary& fonts, std::string_view text, uint32_t start, uint32_t length,
                              float size, std::string_view family, bool bold);
    // Appends the quads of one line whose box has its top-left corner at `topLeft`;
    // returns the pen position after it.
    static float AppendLine(FontLibrary& fonts, std::string_view text, uint32_t start, uint32_t length,
                            float size, std::string_view family, bool bold, Vector2 topLeft,
                            std::vector<GlyphQuad>& out);

private:
    void BreakLines(FontLibrary& fonts, std::string_view text, const TextStyle& style);

    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    Vector2 _size;
    float _lineHeight = 0.0f;
};

} // namespace engine
