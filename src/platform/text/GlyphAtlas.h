#pragma once
// A single-channel image holding glyph distance fields side by side on
// shelves. It starts small and doubles its height (then its width) when a
// glyph no longer fits; glyphs keep their pixel positions when it grows, so
// only their texture coordinates change. A GPU backend uploads pixels() as a
// one-channel texture whenever version() moves.
#include <cstdint>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit GlyphAtlas(int width = 512, int height = 256, int maxSize = 4096);

    int width() const { return _width; }
    int height() const { return _height; }
    // Rows top to bottom, one byte per pixel.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    uint32_t version() const { return _version; }

    // Reserves a region and copies `data` (width*height bytes, rows top to bottom) into it.
    // False when the atlas is at its maximum size and full.
    bool Add(int width, int height, const uint8_t* data, Region& out);
    // Forgets every glyph (pixels cleared, size kept).
    void Clear();

private:
    bool Grow();

    int _width, _height, _maxSize;
    std::vector<uint8_t> _pixels;
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
    uint32_t _version = 1;
};

} // namespace engine
