#pragma once
// An RGBA8 image kept in memory. The GL backend uploads it when version()
// differs from the version it uploaded last.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class Texture {
public:
    enum class FilterMode { Point, Bilinear };
    enum class WrapMode { Repeat, Clamp };

    Texture() = default;
    Texture(int width, int height, Color fill = Color::white());

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return _width; }
    int height() const { return _height; }
    // Rows bottom to top, four bytes (r, g, b, a) per pixel.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    uint32_t version() const { return _version; }

    // Resizes and fills every pixel with `fill`.
    void Reinitialize(int width, int height, Color fill = Color::white());
    // Out-of-range coordinates are ignored (Set) or clamped (Get).
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Copies width*height*4 bytes; false (and no change) when the size does not match.
    bool SetPixelData(const std::vector<uint8_t>& rgba);
    // Marks the pixels changed after direct writes through mutablePixels().
    void Apply() { ++_version; }
    std::vector<uint8_t>& mutablePixels() { return _pixels; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 1;
};

} // namespace engine
