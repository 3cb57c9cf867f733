/*
 * Checks that the rasteriser, which turns a signed distance function into a coverage grid, gives
 * the same result as evaluating every texel while calling the function far less often. Small shape
 * functions feed both the rasteriser and a brute-force reference. The two grids are then compared
 * for exact equality, and the calls are counted.
 */
#include "platform/render/SdfRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using engine::SdfRaster;
using engine::Vector2;

namespace {

float Circle(Vector2 p, Vector2 c, float r) {
    return std::hypot(p.x - c.x, p.y - c.y) - r;
}
// Negative inside and positive outside. For half sizes 0.7 and 0.4, the centre gives -0.4, the
// distance to the nearest side, and the point (0.8, 0) gives 0.1.
float Box(Vector2 p, Vector2 half) {
    const float qx = std::fabs(p.x) - half.x, qy = std::fabs(p.y) - half.y;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// Every texel evaluated: what the block filling must reproduce exactly.
std::vector<float> EveryTexel(int n, const std::function<float(Vector2)>& d) {
    std::vector<float> out(static_cast<size_t>(n) * static_cast<size_t>(n));
    // The grid covers -1 to 1 and is sampled at texel centres: with n = 20 a texel is 0.1 and the
    // first centre is -0.95. Coverage is 0.5 on the edge and reaches 0 half a texel outside.
    const float texel = 2.0f / static_cast<float>(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
                std::clamp(0.5f - d({(static_cast<float>(x) + 0.5f) * texel - 1.0f,
                                     (static_cast<float>(y) + 0.5f) * texel - 1.0f}) /
                                      texel,
                           0.0f, 1.0f);
    return out;
}

} // namespace

TEST(SdfRasterTest, MatchesEveryTexelEvaluatedAndSamplesLess) {
    struct Case {
        const char* name;
        int n;
        std::function<float(Vector2)> d;
    };
    const std::vector<Case> cases = {
        {"disc", 96,
         [](Vector2 p) {
             return Circle(p, {0.1f, -0.2f}, 0.55f);
         }},
        {"ring cut from a box", 96,
         [](Vector2 p) {
             return std::max(Box(p, {0.7f, 0.4f}), -Circle(p, {0, 0}, 0.3f));
         }},
        {"thin bars, odd size", 75,
         [](Vector2 p) {
             // The minimum joins two bars. The second is 0.02 wide, less than a texel of 2 / 75,
             // so skipping blocks too eagerly would lose it.
             return std::min(Box(p, {0.9f, 0.02f}), Box({p.x - 0.5f, p.y}, {0.01f, 0.8f}));
         }},
        {"nothing", 20, [](Vector2) { return 5.0f; }},
        {"everything", 20, [](Vector2) { return -5.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::vector<float> alpha;
        SdfRaster::Coverage(
            c.n,
            [&](Vector2 p) {
                ++calls;
                return c.d(p);
            },
            alpha);
        EXPECT_EQ(alpha, EveryTexel(c.n, c.d));
        EXPECT_LT(calls, c.n * c.n / 2);
    }
    // Starts with one element, so the check fails unless a size of 0 clears the output.
    std::vector<float> none{1.0f};
    SdfRaster::Coverage(
        0, [](Vector2) { return 0.0f; }, none);
    EXPECT_TRUE(none.empty());
}
