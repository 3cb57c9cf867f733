#pragma once
// The coverage of a 2D shape given by its signed distance (negative inside),
// sampled over an n x n grid of texels spanning [-1, 1] on both axes: each
// texel's alpha is clamp(0.5 - d / texel, 0, 1), a one-texel antialiased edge.
// The distance must not change faster than the point moves (a true distance,
// or unions, cuts and offsets of true distances): a block of texels whose
// centre lies well away from the edge is then filled from that one sample,
// so only the texels along the edge are evaluated one by one.
#include <functional>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class SdfRaster {
public:
    // Side, in texels, of the blocks filled from one sample.
    static constexpr int kBlock = 8;

    // Alpha of each texel, rows from y = -1 up, into `alpha` (resized to n * n).
    static void Coverage(int n, const std::function<float(Vector2)>& distance, std::vector<float>& alpha);
};

} // namespace engine
