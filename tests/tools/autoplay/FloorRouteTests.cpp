// The way round: straight when clear, round a box by its corners, through a box the
// start or the goal stands in, and straight on when walled in.
#include <gtest/gtest.h>

#include <vector>

#include "tools/autoplay/FloorRoute.h"

using engine::Vector2;
using Game::Autoplay::FloorBox;
using Game::Autoplay::FloorRoute;

namespace {

// True when no leg of the route runs through any of the boxes.
bool Clear(Vector2 from, const std::vector<Vector2>& route, const std::vector<FloorBox>& boxes) {
    for (const Vector2& to : route) {
        for (const FloorBox& b : boxes)
            if (b.Crosses(from, to)) return false;
        from = to;
    }
    return true;
}

TEST(FloorRoute, SegmentsCrossBoxesOnlyThroughTheirInside) {
    const FloorBox box{{0, 0}, {2, 2}};
    struct Case {
        Vector2 a, b;
        bool crosses;
    } cases[] = {
        {{-1, 1}, {3, 1}, true},      // straight through
        {{1, 1}, {5, 5}, true},       // from inside
        {{-1, -1}, {3, 3}, true},     // corner to corner through the middle
        {{-1, 0}, {3, 0}, false},     // along an edge
        {{-1, 1}, {-0.5f, 1}, false}, // short of it
        {{-1, 3}, {3, -1}, true},     // across a corner's inside
        {{-1, 1}, {1, 3}, false},     // touching the corner only
        {{3, 3}, {3, 3}, false},      // a point outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.Crosses(c.a, c.b), c.crosses)
            << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
}

TEST(FloorRoute, GoesStraightOrRoundTheBoxesInTheWay) {
    const std::vector<FloorBox> machine{{{-1, -1}, {1, 1}}};
    const std::vector<FloorBox> wall{{{-1, -5}, {1, 5}}, {{-20, -20}, {20, -6}}, {{-20, 6}, {20, 20}}};
    struct Case {
        const char* what;
        Vector2 from, to;
        const std::vector<FloorBox>* boxes;
        size_t legs;
    } cases[] = {
        {"clear way", {-3, 2}, {3, 2}, &machine, 1},
        {"round the machine", {-3, 0}, {3, 0}, &machine, 3},
        {"out of the box it stands in", {0, 0}, {3, 0}, &machine, 1},
        {"into the box it aims for", {-3, 0}, {0, 0}, &machine, 1},
        {"round the end of a wall", {-3, 0}, {3, 0}, &wall, 3},
    };
    for (const Case& c : cases) {
        const std::vector<Vector2> route = FloorRoute(c.from, c.to, *c.boxes);
        ASSERT_FALSE(route.empty()) << c.what;
        EXPECT_EQ(route.size(), c.legs) << c.what;
        EXPECT_EQ(route.back(), c.to) << c.what;
        std::vector<FloorBox> kept;
        for (const FloorBox& b : *c.boxes)
            if (!b.Contains(c.from) && !b.Contains(c.to)) kept.push_back(b);
        EXPECT_TRUE(Clear(c.from, route, kept)) << c.what;
    }
    // Round the machine by the shorter side: the legs add up to little more than going over it.
    const std::vector<Vector2> round = FloorRoute({-3, 0.5f}, {3, 0.5f}, machine);
    EXPECT_GT(round[0].y, 0.5f);
    // Walled in all round: straight on.
    const std::vector<FloorBox> closed{
        {{-10, 2}, {10, 3}}, {{-10, -3}, {10, -2}}, {{-10, -3}, {-9, 3}}, {{9, -3}, {10, 3}}};
    EXPECT_EQ(FloorRoute({0, 0}, {0, 8}, closed), std::vector<Vector2>{Vector2(0, 8)});
}

} // namespace
