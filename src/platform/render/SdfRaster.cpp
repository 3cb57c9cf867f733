/*
 * Fills an n x n alpha grid from a distance function, block by block: one sample at a block's
 * centre either settles the whole block or sends each of its texels through Alpha.
 */
#include "platform/render/SdfRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// An edge through the texel's centre (distance 0) gives 0.5; half a texel inside gives 1, half a
// texel outside 0.
float Alpha(float distance, float texel) {
    return std::clamp(0.5f - distance / texel, 0.0f, 1.0f);
}

} // namespace

void SdfRaster::Coverage(int n, const std::function<float(Vector2)>& distance, std::vector<float>& alpha) {
    n = std::max(n, 0);
    alpha.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
    // With no distance function the result is still n * n zeros.
    if (n == 0 || !distance) return;
    const float texel = 2.0f / static_cast<float>(n);
    // Index to texel centre: for n = 4 a texel is 0.5 wide, so 0 maps to -0.75 and 3 to 0.75.
    // Fractions are allowed, as a block's centre can fall between texels.
    auto at = [texel](float i) { return (i + 0.5f) * texel - 1.0f; };
    for (int by = 0; by < n; by += kBlock)
        for (int bx = 0; bx < n; bx += kBlock) {
            const int x1 = std::min(n, bx + kBlock), y1 = std::min(n, by + kBlock);
            // From the block's centre every texel centre is within half its diagonal; half a texel
            // more and a safety texel keep the whole block clear of the edge.
            const float cx = at(0.5f * static_cast<float>(bx + x1 - 1)),
                        cy = at(0.5f * static_cast<float>(by + y1 - 1));
            const float reach =
                0.5f * texel * std::hypot(static_cast<float>(x1 - bx - 1), static_cast<float>(y1 - by - 1)) +
                1.5f * texel;
            const float d = distance({cx, cy});
            if (std::fabs(d) > reach) {
                const float a = d > 0.0f ? 0.0f : 1.0f;
                for (int y = by; y < y1; ++y)
                    std::fill(alpha.begin() + static_cast<ptrdiff_t>(y) * n + bx,
                              alpha.begin() + static_cast<ptrdiff_t>(y) * n + x1, a);
                continue;
            }
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x)
                    alpha[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
                        Alpha(distance({at(static_cast<float>(x)), at(static_cast<float>(y))}), texel);
        }
}

} // namespace engine
