/*
 * Loads a font face through stb_truetype, answers metric queries and turns glyph outlines into
 * 8-bit signed distance fields. Load reads a file and passes its bytes to FromMemory, which stores
 * them and lets Init select the face and check its metrics; a font is returned only if that
 * succeeds. RasterizeSdf flattens the outline into segments, finds each pixel's distance to them
 * and takes the sign from the winding number, while RasterizeSdfExact leaves the whole job to stb.
 * RasterizeSdf works in buffers kept in Impl, so although it is const, calls on one Font must not
 * overlap.
 */
#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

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

namespace {
// One straight edge of an outline. Its direction from point 0 to point 1 matters, because it
// decides the sign of the edge's winding step.
struct Segment {
    float x0, y0, x1, y1;
};
} // namespace

struct Font::Impl {
    // Keeps a pointer into _data, so those bytes must neither move nor change while the font is in
    // use.
    stbtt_fontinfo info{};
    // Scratch of RasterizeSdf.
    std::vector<Segment> segments;
    // Squared distance to the nearest segment, one per pixel, row by row.
    std::vector<float> distances;
    // For the current row, the x of each edge crossing and its winding step, +1 or -1.
    std::vector<std::pair<float, int>> crossings;
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr cannot delete an incomplete type.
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
    // The stb calls in Init are given no data length, so input too short for a font header is
    // refused first.
    if (data.size() < 12) return nullptr;
    std::unique_ptr<Font> font(new Font());
    // Must come before Init, which makes info point into _data.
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
    // Descent is normally negative, so the difference is the full height: 1900 and -500 give 2400
    // units. It is the divisor below and must be positive.
    if (_ascent - _descent <= 0) return false;
    _unitsToSize = 1.0f / static_cast<float>(_ascent - _descent);
    return true;
}

int Font::GlyphIndex(uint32_t codepoint) const {
    // stb returns 0, the missing glyph, for a code point the font does not map.
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(int glyph1, int glyph2, float size) const {
    // Glyph 0 stands for a missing character, so pairs with it get no kerning.
    if (glyph1 == 0 || glyph2 == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, glyph1, glyph2)) * Scale(size);
}

namespace {

// Appends the outline of a glyph as straight segments in bitmap pixels (y down),
// curves cut finely enough to stay within `tolerance` pixels of the true curve.
void Flatten(const stbtt_vertex* v, int count, float scale, float tolerance, std::vector<Segment>& out) {
    // The pen position in pixels. Each added segment starts here and moves it to its end, which
    // keeps the contour connected.
    float cx = 0.0f, cy = 0.0f;
    auto add = [&](float x, float y) {
        out.push_back({cx, cy, x, y});
        cx = x;
        cy = y;
    };
    auto pieces = [&](float bend) { // |second difference| of the control polygon
        // A quadratic cut into n equal steps strays at most bend / (4 * n * n) from its chords,
        // and this solves for n. With a bend of 1.8 and a tolerance of 0.02, the root of 22.5 is
        // about 4.74, so 5 pieces. A straight curve still gets one.
        return std::max(1, static_cast<int>(std::ceil(std::sqrt(bend / (4.0f * tolerance)))));
    };
    for (int i = 0; i < count; ++i) {
        // Font units have y pointing up and the bitmap has it pointing down, hence the minus.
        const float x = v[i].x * scale, y = -v[i].y * scale;
        switch (v[i].type) {
        case STBTT_vmove:
            cx = x;
            cy = y;
            break;
        case STBTT_vline:
            add(x, y);
            break;
        case STBTT_vcurve: {
            const float qx = v[i].cx * scale, qy = -v[i].cy * scale;
            // The start point is copied because add moves cx and cy while the curve is still being
            // evaluated.
            const float x0 = cx, y0 = cy;
            const int n = pieces(std::hypot(x0 - 2 * qx + x, y0 - 2 * qy + y));
            for (int k = 1; k <= n; ++k) {
                const float t = static_cast<float>(k) / n, u = 1.0f - t;
                add(u * u * x0 + 2 * u * t * qx + t * t * x, u * u * y0 + 2 * u * t * qy + t * t * y);
            }
            break;
        }
        case STBTT_vcubic: {
            const float ax = v[i].cx * scale, ay = -v[i].cy * scale;
            const float bx = v[i].cx1 * scale, by = -v[i].cy1 * scale;
            const float x0 = cx, y0 = cy;
            const float bend = std::max(std::hypot(x0 - 2 * ax + bx, y0 - 2 * ay + by),
                                        std::hypot(ax - 2 * bx + x, ay - 2 * by + y));
            // A cubic's error bound is 1.5 times the quadratic one for the larger of its two
            // second differences, so the same formula can be used.
            const int n = pieces(bend * 1.5f);
            for (int k = 1; k <= n; ++k) {
                const float t = static_cast<float>(k) / n, u = 1.0f - t;
                add(u * u * u * x0 + 3 * u * u * t * ax + 3 * u * t * t * bx + t * t * t * x,
                    u * u * u * y0 + 3 * u * u * t * ay + 3 * u * t * t * by + t * t * t * y);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

bool Font::RasterizeSdf(int glyph, float size, int padding, float distanceScale, std::vector<uint8_t>& out,
                        int& width, int& height, int& xoff, int& yoff) const {
    width = height = xoff = yoff = 0;
    const stbtt_fontinfo* info = &_impl->info;
    // distanceScale is a divisor in reach below, so it must be positive.
    if (stbtt_IsGlyphEmpty(info, glyph) || distanceScale <= 0.0f) return false;
    const float scale = Scale(size);
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1) return false;
    // The padding leaves room for the distances to fall off outside the shape: a box from 10 to 30
    // with padding 4 becomes 28 pixels wide.
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    const int w = ix1 - ix0, h = iy1 - iy0;

    stbtt_vertex* verts = nullptr;
    const int count = stbtt_GetGlyphShape(info, glyph, &verts);
    std::vector<Segment>& segments = _impl->segments;
    segments.clear();
    Flatten(verts, count, scale, 0.02f, segments);
    stbtt_FreeShape(info, verts);
    // Bitmap coordinates with the field's top-left pixel corner at the origin.
    for (Segment& g : segments) {
        g.x0 -= static_cast<float>(ix0);
        g.x1 -= static_cast<float>(ix0);
        g.y0 -= static_cast<float>(iy0);
        g.y1 -= static_cast<float>(iy0);
    }

    // Distances: each segment updates only the pixels near it; past `reach` every
    // value is clamped anyway.
    const float reach = 128.0f / distanceScale + 1.0f;
    std::vector<float>& d2 = _impl->distances;
    // Starting at reach squared is enough because such pixels saturate: with distanceScale 16,
    // reach is 9, and 128 - 16 * 9 is below 0 while 128 + 16 * 9 is above 255.
    d2.assign(static_cast<size_t>(w) * static_cast<size_t>(h), reach * reach);
    for (const Segment& g : segments) {
        const int xa = std::max(0, static_cast<int>(std::floor(std::min(g.x0, g.x1) - reach)));
        const int xb = std::min(w - 1, static_cast<int>(std::ceil(std::max(g.x0, g.x1) + reach)));
        const int ya = std::max(0, static_cast<int>(std::floor(std::min(g.y0, g.y1) - reach)));
        const int yb = std::min(h - 1, static_cast<int>(std::ceil(std::max(g.y0, g.y1) + reach)));
        const float ex = g.x1 - g.x0, ey = g.y1 - g.y0;
        const float len2 = ex * ex + ey * ey;
        // A zero-length segment gets 0 here, so t becomes 0 and the distance is measured to its
        // single point without a division by zero.
        const float inv = len2 > 0.0f ? 1.0f / len2 : 0.0f;
        for (int y = ya; y <= yb; ++y) {
            const float py = static_cast<float>(y) + 0.5f - g.y0;
            float* row = d2.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = xa; x <= xb; ++x) {
                const float px = static_cast<float>(x) + 0.5f - g.x0;
                // Projects the pixel centre onto the segment. The clamp makes an end point the
                // nearest point when the projection falls outside.
                const float t = std::clamp((px * ex + py * ey) * inv, 0.0f, 1.0f);
                const float dx = px - t * ex, dy = py - t * ey;
                // Minimums are taken on squared distances, so one square root per pixel is enough
                // later.
                row[x] = std::min(row[x], dx * dx + dy * dy);
            }
        }
    }

    // Inside or out by the nonzero winding rule along each row of pixel centres.
    std::vector<std::pair<float, int>>& crossings = _impl->crossings;
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (const Segment& g : segments) {
            // One end is included and the other is not, so a vertex lying on the row counts once:
            // at cy 3.5, an edge from 1 to 3.5 is skipped and the next, from 3.5 to 6, counts.
            // Horizontal edges match neither test, which keeps the division below away from zero.
            const bool down = g.y0 <= cy && cy < g.y1, up = g.y1 <= cy && cy < g.y0;
            if (!down && !up) continue;
            const float t = (cy - g.y0) / (g.y1 - g.y0);
            crossings.push_back({g.x0 + t * (g.x1 - g.x0), down ? 1 : -1});
        }
        // Ordered by x, so the pixel loop can consume the crossings in a single pass from left to
        // right.
        std::sort(crossings.begin(), crossings.end());
        size_t next = 0;
        int winding = 0;
        const float* row = d2.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        uint8_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            // next and winding carry over between pixels, so winding is the sum of all crossings
            // left of this centre. Overlapping contours of the same direction reach 2 and still
            // count as inside; a hole of opposite direction brings it back to 0.
            while (next < crossings.size() && crossings[next].first < cx)
                winding += crossings[next++].second;
            const float d = std::sqrt(row[x]);
            // The outline itself maps to 128, and each pixel of distance adds distanceScale inside
            // or subtracts it outside. With a scale of 16, two pixels inside gives 160 and two
            // outside gives 96.
            float value = 128.0f + distanceScale * (winding != 0 ? d : -d);
            value = std::clamp(value, 0.0f, 255.0f);
            dst[x] = static_cast<uint8_t>(value);
        }
    }
    width = w;
    height = h;
    xoff = ix0;
    yoff = iy0;
    return true;
}

bool Font::RasterizeSdfExact(int glyph, float size, int padding, float distanceScale,
                             std::vector<uint8_t>& out, int& width, int& height, int& xoff, int& yoff) const {
    width = height = xoff = yoff = 0;
    if (stbtt_IsGlyphEmpty(&_impl->info, glyph)) return false;
    // Uses the same edge value of 128 and the same distanceScale as RasterizeSdf, so both encode
    // distance alike. stb allocates the result, which is copied into out and then freed.
    unsigned char* sdf = stbtt_GetGlyphSDF(&_impl->info, Scale(size), glyph, padding, 128, distanceScale,
                                           &width, &height, &xoff, &yoff);
    if (!sdf) return false;
    out.assign(sdf, sdf + static_cast<size_t>(width) * static_cast<size_t>(height));
    stbtt_FreeSDF(sdf, nullptr);
    return width > 0 && height > 0;
}

} // namespace engine
