#pragma once
// The fonts text is drawn with: named families (a regular and a bold face)
// plus fallback faces tried for code points a family lacks (a CJK font for
// Chinese), and the glyph atlas their distance fields are rendered into on
// first use. Metrics work without a GPU, so layout and measuring run headless.
//
// Sizes are in any unit (canvas units, pixels, metres): a size is the height
// from ascender to descender, and glyphs are rasterised once at kBaseSize
// pixels and scaled, their edges kept sharp by the distance field.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

namespace engine {

class FontLibrary {
public:
    static constexpr float kBaseSize = 48.0f;
    // Distance-field margin around each glyph at kBaseSize (how wide an outline can be).
    static constexpr int kPadding = 8;
    // Distance-field value lost per pixel away from the outline.
    static constexpr float kDistanceScale = 128.0f / kPadding;
    // Lines are at least this many sizes apart, so stacked lines never touch.
    static constexpr float kMinLineHeight = 1.15f;

    static constexpr const char* kLatinRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // One code point of a family and style, with its place in the atlas.
    struct Glyph {
        const Font* font = nullptr; // null: no font has it (and no fallback either)
        int index = 0;              // glyph index in font
        float advance = 0.0f;       // at kBaseSize
        bool hasBitmap = false;
        GlyphAtlas::Region region;      // atlas pixels
        float xoff = 0.0f, yoff = 0.0f; // top-left of the bitmap from the pen, y down, at kBaseSize
        bool syntheticBold = false;     // bold asked but drawn from a regular face
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The Debian fonts: DejaVu Sans (regular, bold) as the default family "" and
    // WenQuanYi Micro Hei as the fallback. True when the default family loaded.
    bool LoadDefaultFonts();
    // Adds or replaces a family; an empty bold path uses the regular face for bold.
    bool AddFamily(std::string name, const std::string& regularPath, const std::string& boldPath = {});
    bool AddFallback(const std::string& path, int faceIndex = 0);
    bool hasFonts() const { return !_families.empty(); }

    // The glyph for a code point (rasterised into the atlas on first use). Unknown
    // families read as the default one.
    const Glyph& GetGlyph(uint32_t codepoint, std::string_view family = {}, bool bold = false);
    // Horizontal advance at size.
    float Advance(uint32_t codepoint, float size, std::string_view family = {}, bool bold = false);
    // Kerning between two code points drawn from the same face (0 otherwise).
    float Kerning(uint32_t left, uint32_t right, float size, std::string_view family = {}, bool bold = false);
    // Baseline to baseline, ascent and (negative) descent of the family's regular face.
    float LineHeight(float size, std::string_view family = {}) const;
    float Ascent(float size, std::string_view family = {}) const;
    float Descent(float size, std::string_view family = {}) const;

    GlyphAtlas& atlas() { return _atlas; }
    const GlyphAtlas& atlas() const { return _atlas; }
    // Bumped when a family or fallback is added (metrics may change).
    uint32_t version() const { return _version; }

private:
    struct Family {
        std::string name;
        Font* regular = nullptr;
        Font* bold = nullptr;
    };
    int FamilyId(std::string_view name) const;
    Font* Own(std::unique_ptr<Font> font);
    void Rasterize(Glyph& g);

    std::vector<std::unique_ptr<Font>> _fonts;
    std::vector<Family> _families; // [0] is the default family
    std::vector<Font*> _fallbacks;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    Glyph _none;
    GlyphAtlas _atlas;
    std::vector<uint8_t> _scratch;
    uint32_t _version = 1;
};

} // namespace engine
