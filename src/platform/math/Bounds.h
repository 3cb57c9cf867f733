/*
 * Provides a 3D box and a 2D rectangle for containment and overlap tests. The box stores its
 * centre and half-size and derives its corners on demand; encapsulating goes through SetMinMax,
 * which rebuilds both fields. Borders differ: the box counts its faces as inside, while the
 * rectangle leaves out its far edges.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace engine {

// Axis-aligned box given by centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size but stores half of it: a size of 4 gives extents of 2.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) { *this = FromMinMax(mn, mx); }

    // A default box is a single point at the origin, so growing one keeps the origin inside; start
    // from the first real point to avoid that.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is added to the total size, so each face moves by half of it.
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
    // Zero for a point inside, because ClosestPoint returns such a point unchanged.
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    constexpr bool operator==(const Bounds& o) const = default;
};

// Screen or UI rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Half-open, so two rectangles sharing an edge don't both claim a point on it.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    constexpr bool operator==(const Rect& o) const = default;
};

} // namespace engine
