#include "platform/text/Font.h"

#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Log::Warning(Log::Str("Font not found: ", path));
        return nullptr;
    }
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    auto font = FromMemory(std::move(data), faceIndex);
    if (!font) {
        Log::Warning(Log::Str("Not a usable font: ", path));
        return nullptr;
    }
    font->_path = path;
    return font;
}

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, int faceIndex) {
    if (data.size() < 12) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->_data = std::move(data);
    if (!font->Init(faceIndex)) return nullptr;
    return font;
}

bool Font::Init(int faceIndex) {
    const unsigned char* bytes = _data.data();
    int faces = stbtt_GetNumberOfFonts(bytes);
    if (faces <= 0 || faceIndex < 0 || faceIndex >= faces) return false;
    int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, bytes, offset)) return false;
    stbtt_GetFontVMetrics(&_impl->info, &_ascent, &_descent, &_lineGap);
    if (_ascent - _descent <= 0) return false;
    _unitsToSize = 1.0f / static_cast<float>(_ascent - _descent);
    return true;
}

int Font::GlyphIndex(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(int glyph1, int glyph2, float size) const {
    if (glyph1 == 0 || glyph2 == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, glyph1, glyph2)) * Scale(size);
}

bool Font::RasterizeSdf(int glyph, float size, int padding, float distanceScale, std::vector<uint8_t>& out,
                        int& width, int& height, int& xoff, int& yoff) const {
    width = height = xoff = yoff = 0;
    if (stbtt_IsGlyphEmpty(&_impl->info, glyph)) return false;
    unsigned char* sdf = stbtt_GetGlyphSDF(&_impl->info, Scale(size), glyph, padding, 128, distanceScale,
                                           &width, &height, &xoff, &yoff);
    if (!sdf) return false;
    out.assign(sdf, sdf + static_cast<size_t>(width) * static_cast<size_t>(height));
    stbtt_FreeSDF(sdf, nullptr);
    return width > 0 && height > 0;
}

} // namespace engine
