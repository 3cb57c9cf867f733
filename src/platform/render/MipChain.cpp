/*
 * Counts mipmap levels and box-filters one level into the next, so a chain is built by feeding
 * each result back in as the next source. src must not point into dst, which is resized before src
 * is read.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

int MipChain::LevelCount(int width, int height) {
    int levels = 1;
    // A 5x2 image goes to 2x1, then 1x1: 3 levels.
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

void MipChain::Halve(const uint8_t* src, int width, int height, std::vector<uint8_t>& dst) {
    // Width 5 gives 2 texels, made from columns 0 to 3.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    dst.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // A side of one texel pairs that texel with itself.
    const int dx = width > 1 ? 1 : 0;
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row0 = src + static_cast<size_t>(2 * y) * stride;
        const uint8_t* row1 = height > 1 ? row0 + stride : row0;
        uint8_t* out = dst.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const size_t a = static_cast<size_t>(2 * x) * 4, b = static_cast<size_t>(2 * x + dx) * 4;
            // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
            for (size_t c = 0; c < 4; ++c)
                out[static_cast<size_t>(x) * 4 + c] =
                    static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
}

} // namespace engine
