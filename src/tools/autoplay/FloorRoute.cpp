#include "tools/autoplay/FloorRoute.h"

#include <cmath>
#include <limits>

namespace Game::Autoplay {

using engine::Vector2;

float FloorBox::Inside(Vector2 a, Vector2 b) const {
    // The segment clipped to the box shrunk a hair (Liang-Barsky): what is left runs inside.
    constexpr float kHair = 1e-3f;
    const Vector2 lo = min + Vector2{kHair, kHair}, hi = max - Vector2{kHair, kHair};
    const Vector2 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    auto clip = [&](float p, float q) {
        if (std::fabs(p) < 1e-9f) return q > 0.0f; // parallel: inside the strip or never
        const float r = q / p;
        if (p < 0.0f) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    return clip(-d.x, a.x - lo.x) && clip(d.x, hi.x - a.x) && clip(-d.y, a.y - lo.y) &&
           clip(d.y, hi.y - a.y) && t1 - t0 > 1e-6f;
}

std::vector<Vector2> FloorRoute(Vector2 from, Vector2 to, const std::vector<FloorBox>& keepOff) {
    std::vector<const FloorBox*> boxes;
    for (const FloorBox& b : keepOff)
        if (!b.Contains(from) && !b.Contains(to)) boxes.push_back(&b);
    constexpr float kNone = std::numeric_limits<float>::infinity();
    // What a leg costs: its length with the tolls of the boxes it crosses, or kNone.
    auto cost = [&](Vector2 a, Vector2 b) {
        float extra = 0.0f;
        for (const FloorBox* box : boxes)
            if (const float inside = box->Inside(a, b); inside > 1e-6f) {
                if (box->toll <= 0.0f) return kNone;
                extra += inside * box->toll;
            }
        return Vector2::Distance(a, b) * (1.0f + extra);
    };
    if (cost(from, to) <= Vector2::Distance(from, to)) return {to};

    // The start, the goal, then every box corner a little off the box that no box covers.
    constexpr float kOff = 0.05f;
    std::vector<Vector2> nodes{from, to};
    for (const FloorBox* box : boxes) {
        const FloorBox g = box->Grown(kOff);
        for (Vector2 c : {g.min, Vector2{g.max.x, g.min.y}, g.max, Vector2{g.min.x, g.max.y}}) {
            bool covered = false;
            for (const FloorBox* other : boxes)
                covered = covered || (other->toll <= 0.0f && other->Contains(c));
            if (!covered) nodes.push_back(c);
        }
    }
    // Cheapest-first search with the straight distance to the goal as the estimate; legs are
    // costed only from the corners it reaches.
    const size_t n = nodes.size();
    std::vector<float> spent(n, kNone);
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    spent[0] = 0.0f;
    for (;;) {
        int best = -1;
        float bestScore = kNone;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && spent[i] < kNone) {
                const float score = spent[i] + Vector2::Distance(nodes[i], to);
                if (score < bestScore) bestScore = score, best = static_cast<int>(i);
            }
        if (best < 0) return {to}; // walled in: straight on, the steering copes
        if (best == 1) break;
        done[static_cast<size_t>(best)] = true;
        const Vector2 at = nodes[static_cast<size_t>(best)];
        for (size_t j = 1; j < n; ++j) {
            if (done[j]) continue;
            // The straight length first: the tolls are summed only for legs that could win.
            const float base = spent[static_cast<size_t>(best)];
            if (base + Vector2::Distance(at, nodes[j]) >= spent[j]) continue;
            if (const float c = base + cost(at, nodes[j]); c < spent[j]) {
                spent[j] = c;
                previous[j] = best;
            }
        }
    }
    std::vector<Vector2> route;
    for (int i = 1; i > 0; i = previous[static_cast<size_t>(i)])
        route.push_back(nodes[static_cast<size_t>(i)]);
    return {route.rbegin(), route.rend()};
}

} // namespace Game::Autoplay
