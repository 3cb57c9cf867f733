/*
 * Packs glyph bitmaps left to right on shelves stacked down one image. Add looks for a fitting
 * shelf, then opens a new one, then calls Grow and tries again until Grow refuses. Regions never
 * move, and each change to the pixels or dimensions bumps the version.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGap = 1; // empty pixels between glyphs so bilinear sampling does not bleed
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxSize)
    : _width(std::max(width, 16)), _height(std::max(height, 16)), _maxSize(std::max(maxSize, 16)) {
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
}

void GlyphAtlas::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _shelves.clear();
    _nextShelfY = 0;
    ++_version;
}

// Height doubles first, until it is twice the width: 512x256 becomes 512x512, 512x1024, then
// 1024x1024.
bool GlyphAtlas::Grow() {
    int newW = _width, newH = _height;
    if (_height < _width * 2 && _height * 2 <= _maxSize)
        newH = _height * 2;
    else if (_width * 2 <= _maxSize)
        newW = _width * 2;
    else if (_height * 2 <= _maxSize)
        newH = _height * 2;
    else
        return false;
    std::vector<uint8_t> grown(static_cast<size_t>(newW) * static_cast<size_t>(newH), 0);
    // Copied row by row because a wider image has a different row stride.
    for (int y = 0; y < _height; ++y)
        std::memcpy(grown.data() + static_cast<size_t>(y) * newW,
                    _pixels.data() + static_cast<size_t>(y) * _width, static_cast<size_t>(_width));
    _pixels.swap(grown);
    _width = newW;
    _height = newH;
    ++_version;
    return true;
}

bool GlyphAtlas::Add(int w, int h, const uint8_t* data, Region& out) {
    if (w <= 0 || h <= 0) return false;
    for (;;) {
        if (w + kGap <= _width) {
            // Best existing shelf: tall enough and not much taller than needed.
            Shelf* best = nullptr;
            // The shortest suitable shelf wins. The height limit stops small glyphs from wasting
            // tall shelves: a height of 30 accepts shelves from 30 to 42.
            for (Shelf& s : _shelves)
                if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w + kGap <= _width &&
                    (!best || s.height < best->height))
                    best = &s;
            if (!best && _nextShelfY + h + kGap <= _height) {
                _shelves.push_back({_nextShelfY, h, 0});
                _nextShelfY += h + kGap;
                best = &_shelves.back();
            }
            if (best) {
                // The region leaves out the gap, which is only added to the shelf's cursor.
                out = {best->x, best->y, w, h};
                best->x += w + kGap;
                for (int row = 0; row < h; ++row)
                    std::memcpy(_pixels.data() + static_cast<size_t>(out.y + row) * _width + out.x,
                                data + static_cast<size_t>(row) * w, static_cast<size_t>(w));
                ++_version;
                return true;
            }
        }
        if (!Grow()) return false;
    }
}

} // namespace engine
