#pragma once
// A way across the factory floor round given boxes, as a player walks round a
// machine or a pad they do not want to step on: the cheapest chain of straight
// legs through the boxes' corners (a visibility graph searched nearest-first).
// A box is either never crossed (a machine, a pad that opens a screen) or
// crossed at a toll, extra distance per metre walked inside it (a pad that
// only acts when stood on a while), so a tight spot is walked over briskly
// rather than not at all. Points are floor coordinates (world x and z). A box
// that holds the start or the goal is not kept off, so the worker can leave
// the pad it stands on and step onto the one it aims for.
#include <vector>

#include "platform/math/Vector2.h"

namespace Game::Autoplay {

struct FloorBox {
    engine::Vector2 min, max;
    float toll = 0.0f; // extra metres per metre walked inside; 0: never walked through

    bool Contains(engine::Vector2 p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
    }
    engine::Vector2 Centre() const { return (min + max) * 0.5f; }
    FloorBox Grown(float by) const {
        return {min - engine::Vector2{by, by}, max + engine::Vector2{by, by}, toll};
    }
    // The share (0 to 1) of the segment a-b that runs through the box's inside (touching an
    // edge or a corner counts as 0).
    float Inside(engine::Vector2 a, engine::Vector2 b) const;
    bool Crosses(engine::Vector2 a, engine::Vector2 b) const { return Inside(a, b) > 1e-6f; }
};

// The points to walk through from `from` to `to`, `to` last: just {to} when the straight way
// is clear or when no way round is found.
std::vector<engine::Vector2> FloorRoute(engine::Vector2 from, engine::Vector2 to,
                                        const std::vector<FloorBox>& keepOff);

} // namespace Game::Autoplay
