/*
 * Resolves a code point, family name and weight to a glyph, rasterises it into the atlas on first
 * use and caches the result. The families, fallbacks and cached glyphs hold raw pointers to faces
 * kept in _fonts, which only grows, so those pointers last as long as the library. Adding a family
 * or fallback empties the glyph cache and bumps the version, because the same request may now
 * resolve to another face. Advances are cached at kBaseSize and scaled by the caller's size.
 */
#include "platform/text/FontLibrary.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {

FontLibrary::FontLibrary() : _atlas(512, 256, 4096) {}
FontLibrary::~FontLibrary() = default;

bool FontLibrary::LoadDefaultFonts() {
    bool ok = AddFamily("", kLatinRegular, kLatinBold);
    // The result is not needed: without this face, text still draws from the Latin family, and if
    // that failed too, ok stays false.
    AddFallback(kCjk, 0);
    if (!ok && !_fallbacks.empty()) {
        // No Latin font: the CJK face covers Latin too.
        _families.insert(_families.begin(), Family{"", _fallbacks[0], _fallbacks[0]});
        ok = true;
    }
    return ok;
}

// The returned pointer survives a reallocation of _fonts because only the unique_ptrs move, not
// the Font objects. Null passes through so callers can detect a failed load.
Font* FontLibrary::Own(std::unique_ptr<Font> font) {
    if (!font) return nullptr;
    _fonts.push_back(std::move(font));
    return _fonts.back().get();
}

bool FontLibrary::AddFamily(std::string name, const std::string& regularPath, const std::string& boldPath) {
    Font* regular = Own(Font::Load(regularPath));
    if (!regular) return false;
    Font* bold = boldPath.empty() ? nullptr : Own(Font::Load(boldPath));
    Family f{std::move(name), regular, bold ? bold : regular};
    // Replacing in place keeps the family's index, which is its id.
    for (Family& existing : _families)
        if (existing.name == f.name) {
            existing = f;
            _glyphs.clear();
            ++_version;
            return true;
        }
    // FamilyId answers 0 for empty and unknown names, so the default family must sit at the front.
    // Inserting there shifts the other ids, which are part of the cache keys, so the cache must be
    // emptied afterwards.
    if (f.name.empty())
        _families.insert(_families.begin(), f);
    else
        _families.push_back(f);
    _glyphs.clear();
    ++_version;
    return true;
}

bool FontLibrary::AddFallback(const std::string& path, int faceIndex) {
    Font* font = Own(Font::Load(path, faceIndex));
    if (!font) return false;
    _fallbacks.push_back(font);
    _glyphs.clear();
    ++_version;
    return true;
}

int FontLibrary::FamilyId(std::string_view name) const {
    if (name.empty()) return 0;
    for (size_t i = 0; i < _families.size(); ++i)
        if (_families[i].name == name) return static_cast<int>(i);
    return 0;
}

void FontLibrary::Rasterize(Glyph& g) {
    int w = 0, h = 0, xo = 0, yo = 0;
    // When this fails, hasBitmap stays false, yet GetGlyph still caches the glyph, so it keeps its
    // advance and is not tried again on every draw.
    if (!g.font->RasterizeSdf(g.index, kBaseSize, kPadding, kDistanceScale, _scratch, w, h, xo, yo)) return;
    if (!_atlas.Add(w, h, _scratch.data(), g.region)) {
        Log::Warning("Glyph atlas full: text drawn without some glyphs");
        return;
    }
    g.hasBitmap = true;
    g.xoff = static_cast<float>(xo);
    g.yoff = static_cast<float>(yo);
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(uint32_t codepoint, std::string_view family, bool bold) {
    if (_families.empty()) return _none;
    int fam = FamilyId(family);
    // Bit 0 is the weight, the family starts at bit 1 and the code point at bit 16: bold 'A' (65)
    // in family 2 gives 4259840 + 4 + 1 = 4259845. Family ids must stay below 32768 or they run
    // into the code point.
    uint64_t key =
        (static_cast<uint64_t>(codepoint) << 16) | (static_cast<uint64_t>(fam) << 1) | (bold ? 1u : 0u);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;

    Glyph g;
    const Family& f = _families[static_cast<size_t>(fam)];
    const Font* primary = bold ? f.bold : f.regular;
    int index = primary->GlyphIndex(codepoint);
    const Font* font = primary;
    if (index == 0) {
        for (const Font* fb : _fallbacks) {
            int i = fb->GlyphIndex(codepoint);
            if (i != 0) {
                font = fb;
                index = i;
                // Fallbacks have no bold face, so TextLayout thickens these glyphs instead.
                g.syntheticBold = bold;
                break;
            }
        }
    }
    if (index == 0 && fam != 0) {
        const Family& def = _families[0];
        const Font* d = bold ? def.bold : def.regular;
        if (int i = d->GlyphIndex(codepoint); i != 0) {
            font = d;
            index = i;
        }
    }
    // Still nothing: the primary face's missing-glyph box.
    g.font = font;
    g.index = index;
    g.advance = font->Advance(index, kBaseSize);
    // Control characters often have no glyph, and rasterising them would draw the missing-glyph
    // box.
    if (codepoint != ' ' && codepoint != '\t' && codepoint != '\n' && codepoint != '\r') Rasterize(g);
    return _glyphs.emplace(key, g).first->second;
}

float FontLibrary::Advance(uint32_t codepoint, float size, std::string_view family, bool bold) {
    if (codepoint == '\t') return Advance(' ', size, family, bold) * 4.0f;
    return GetGlyph(codepoint, family, bold).advance * (size / kBaseSize);
}

float FontLibrary::Kerning(uint32_t left, uint32_t right, float size, std::string_view family, bool bold) {
    // The second lookup may insert into the map, but unordered_map keeps references to its
    // elements valid through a rehash, so a stays usable.
    const Glyph& a = GetGlyph(left, family, bold);
    const Glyph& b = GetGlyph(right, family, bold);
    // Glyph indices mean something only within one face, and the font is null when no family is
    // loaded.
    if (!a.font || a.font != b.font) return 0.0f;
    return a.font->Kerning(a.index, b.index, size);
}

float FontLibrary::LineHeight(float size, std::string_view family) const {
    if (_families.empty()) return size * 1.2f;
    return Mathf::Max(_families[static_cast<size_t>(FamilyId(family))].regular->LineHeight(size),
                      size * kMinLineHeight);
}

float FontLibrary::Ascent(float size, std::string_view family) const {
    // With no family, ascent 0.8 and descent -0.2 still add up to the full size, as for a real
    // face.
    if (_families.empty()) return size * 0.8f;
    return _families[static_cast<size_t>(FamilyId(family))].regular->Ascent(size);
}

float FontLibrary::Descent(float size, std::string_view family) const {
    if (_families.empty()) return -size * 0.2f;
    return _families[static_cast<size_t>(FamilyId(family))].regular->Descent(size);
}

} // namespace engine
