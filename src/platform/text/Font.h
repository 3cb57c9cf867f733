#pragma once
// One face of a TrueType file (a .ttf, or one font of a .ttc collection),
// read with stb_truetype. Metrics are in pixels for a font size, where the
// size is the distance from the highest ascender to the lowest descender.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and a log line) when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // Over font file bytes already in memory (copied).
    static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> data, int faceIndex = 0);

    const std::string& path() const { return _path; }

    // 0 when the face has no glyph for the code point.
    int GlyphIndex(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const { return GlyphIndex(codepoint) != 0; }

    // Font units to pixels at `size`.
    float Scale(float size) const { return size * _unitsToSize; }
    float Ascent(float size) const { return static_cast<float>(_ascent) * Scale(size); }
    // Negative: below the baseline.
    float Descent(float size) const { return static_cast<float>(_descent) * Scale(size); }
    // Baseline to baseline.
    float LineHeight(float size) const {
        return static_cast<float>(_ascent - _descent + _lineGap) * Scale(size);
    }
    float Advance(int glyph, float size) const;
    float Kerning(int glyph1, int glyph2, float size) const;

    // A signed distance field of the glyph rasterised at `size` pixels with `padding`
    // pixels around it: 128 on the outline, 255 inside, falling by `distanceScale`
    // per pixel outside. `xoff`/`yoff` place its top-left corner relative to the pen
    // on the baseline (y down). False for glyphs without an outline (spaces).
    // It is measured on the outline with its curves cut into fine straight pieces
    // (a fiftieth of a pixel at most from the curve), each piece reaching only the
    // pixels near it: within a step of RasterizeSdfExact and several times quicker.
    bool RasterizeSdf(int glyph, float size, int padding, float distanceScale, std::vector<uint8_t>& out,
                      int& width, int& height, int& xoff, int& yoff) const;
    // The same field measured from the curves themselves, at every pixel (slow).
    bool RasterizeSdfExact(int glyph, float size, int padding, float distanceScale, std::vector<uint8_t>& out,
                           int& width, int& height, int& xoff, int& yoff) const;

private:
    struct Impl;
    Font();
    bool Init(int faceIndex);

    std::unique_ptr<Impl> _impl;
    std::vector<uint8_t> _data;
    std::string _path;
    int _ascent = 0, _descent = 0, _lineGap = 0;
    float _unitsToSize = 0.0f;
};

} // namespace engine
