#pragma once
// The smaller levels of an RGBA8 image's mipmap chain, made on the CPU. Each
// level halves the one above (never below 1) and each of its texels is the
// rounded mean of the 2x2 block above it (a 1-texel-wide edge uses its row or
// column pair). Making them here costs a few microseconds for a 128x128 image,
// where a software GL driver's own generator runs a blit with a freshly
// compiled shader per texture.
#include <cstdint>
#include <vector>

namespace engine {

class MipChain {
public:
    // Number of levels of a width x height image, level 0 included.
    static int LevelCount(int width, int height);
    // The level below `src` (width x height, 4 bytes a texel, rows packed) into `dst`, resized to
    // max(1, width / 2) x max(1, height / 2) texels.
    static void Halve(const uint8_t* src, int width, int height, std::vector<uint8_t>& dst);
};

} // namespace engine
