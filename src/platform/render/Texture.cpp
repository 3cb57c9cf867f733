/*
 * Stores an image as bytes and converts to and from float colours at the edges. The methods that
 * write pixels raise the version, by which a user of the image notices the change.
 */
#include "platform/render/Texture.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // The added half rounds to nearest: 0.5 becomes 128, and 1 stays 255.
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
} // namespace

Texture::Texture(int width, int height, Color fill) {
    Reinitialize(width, height, fill);
}

void Texture::Reinitialize(int width, int height, Color fill) {
    _width = width > 0 ? width : 0;
    _height = height > 0 ? height : 0;
    // Sized before Fill, which only overwrites the bytes already there and also raises the
    // version.
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    Fill(fill);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Four bytes per pixel: in an image 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    // An empty image has no pixel to clamp to.
    if (_width == 0 || _height == 0) return Color::clear();
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    constexpr float k = 1.0f / 255.0f;
    return {_pixels[i] * k, _pixels[i + 1] * k, _pixels[i + 2] * k, _pixels[i + 3] * k};
}

void Texture::Fill(Color c) {
    uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4)
        for (int k = 0; k < 4; ++k)
            _pixels[i + static_cast<size_t>(k)] = b[k];
    ++_version;
}

bool Texture::SetPixelData(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != _pixels.size()) return false;
    _pixels = rgba;
    ++_version;
    return true;
}

} // namespace engine
