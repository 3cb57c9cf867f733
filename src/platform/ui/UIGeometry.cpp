/*
 * Turns one image draw command into a plain, unindexed list of triangle vertices appended to the
 * caller's vector. Build picks the shape, and the shape code works entirely in the rectangle's
 * local units. Every corner finally goes through Vertex, which maps it to the screen and also
 * records its offset from the rectangle's centre.
 */
#include "platform/ui/UIGeometry.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Holds references to the command and the output, so it must not outlive the Build call that
// creates it.
struct Builder {
    const UIDrawCommand& cmd;
    std::vector<UIVertex>& out;
    Vector2 center;

    // UV at a local point, linear over the rectangle.
    Vector2 UvAt(Vector2 p) const {
        const Rect& r = cmd.localRect;
        // A rectangle with no width or height gets coordinate 0 instead of a division by zero.
        float u = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
        float v = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
        return {Mathf::LerpUnclamped(cmd.uvMin.x, cmd.uvMax.x, u),
                Mathf::LerpUnclamped(cmd.uvMin.y, cmd.uvMax.y, v)};
    }
    void Vertex(Vector2 p, Vector2 uv) { out.push_back({cmd.ToScreen(p), uv, p - center, cmd.color}); }
    void Triangle(Vector2 a, Vector2 b, Vector2 c) {
        Vertex(a, UvAt(a));
        Vertex(b, UvAt(b));
        Vertex(c, UvAt(c));
    }
    // Quad from p0 (min) to p1 (max) with its own uv range.
    void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
        // Empty quads add no vertices, so Sliced can pass zero-width borders without checking
        // them.
        if (p1.x <= p0.x || p1.y <= p0.y) return;
        Vertex(p0, uv0);
        Vertex({p0.x, p1.y}, {uv0.x, uv1.y});
        Vertex(p1, uv1);
        Vertex(p0, uv0);
        Vertex(p1, uv1);
        Vertex({p1.x, p0.y}, {uv1.x, uv0.y});
    }
    void Quad(Vector2 p0, Vector2 p1) { Quad(p0, p1, UvAt(p0), UvAt(p1)); }

    void Sliced() {
        const Rect& r = cmd.localRect;
        float l = cmd.border.left, rt = cmd.border.right, b = cmd.border.bottom, t = cmd.border.top;
        // Borders wider than the rectangle shrink in proportion.
        if (l + rt > r.width && l + rt > 0.0f) {
            // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
            // middle column is empty.
            float k = r.width / (l + rt);
            l *= k;
            rt *= k;
        }
        if (b + t > r.height && b + t > 0.0f) {
            float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
        const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
        // The texture cuts ignore the shrinking above, so a narrowed border squeezes its part of
        // the image rather than cropping it.
        const float us[4] = {cmd.uvMin.x, cmd.uvMin.x + cmd.uvBorder.left, cmd.uvMax.x - cmd.uvBorder.right,
                             cmd.uvMax.x};
        const float vs[4] = {cmd.uvMin.y, cmd.uvMin.y + cmd.uvBorder.bottom, cmd.uvMax.y - cmd.uvBorder.top,
                             cmd.uvMax.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !cmd.fillCenter) continue;
                Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
            }
    }

    // Where the ray from p at `degrees` leaves the rectangle.
    Vector2 Boundary(Vector2 p, float degrees) const {
        const Rect& r = cmd.localRect;
        float rad = degrees * Mathf::Deg2Rad;
        Vector2 d{std::cos(rad), std::sin(rad)};
        // t becomes the distance to the first edge the ray meets, the smallest over the edges it
        // heads towards. p must lie inside the rectangle or on its edge.
        float t = Mathf::Infinity;
        // The thresholds skip edges the ray runs along. From a pivot on the bottom edge at 180
        // degrees, rounding can leave the sine just below zero; the bottom edge would then give t
        // = 0 and collapse the ray onto p.
        if (d.x > 1e-6f) t = Mathf::Min(t, (r.x + r.width - p.x) / d.x);
        if (d.x < -1e-6f) t = Mathf::Min(t, (r.x - p.x) / d.x);
        if (d.y > 1e-6f) t = Mathf::Min(t, (r.y + r.height - p.y) / d.y);
        if (d.y < -1e-6f) t = Mathf::Min(t, (r.y - p.y) / d.y);
        if (t == Mathf::Infinity) t = 0.0f;
        Vector2 q = p + d * t;
        return {Mathf::Clamp(q.x, r.x, r.x + r.width), Mathf::Clamp(q.y, r.y, r.y + r.height)};
    }

    // A fan around p from `start` degrees, turning by `sweep` (negative = clockwise).
    void Radial(Vector2 p, float start, float sweep) {
        const Rect& r = cmd.localRect;
        // Room for the start, up to four corners and the end. Splitting the sweep at the corners
        // keeps the outer side of each triangle on a single edge of the rectangle.
        std::array<float, 6> offsets{};
        int n = 0;
        offsets[static_cast<size_t>(n++)] = 0.0f;
        const Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        for (const Vector2& c : corners) {
            Vector2 d = c - p;
            // A corner that is itself the pivot, as in quarter fills, has no direction.
            if (d.sqrMagnitude() < 1e-12f) continue;
            // On a square with a central pivot, start -90 and sweep -180 put the bottom-left
            // corner at offset 45 and the top-left at 135. The other two, at 225 and 315, fall
            // outside, so the offsets 0, 45, 135, 180 make three triangles.
            float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
            // Offset of the corner from the start, measured in the sweep's direction.
            float off = sweep >= 0.0f ? Mathf::Repeat(a - start, 360.0f) : Mathf::Repeat(start - a, 360.0f);
            // Corners lying on the start or end angle are left out, since they would only add
            // slivers.
            if (off > 1e-4f && off < Mathf::Abs(sweep) - 1e-4f) offsets[static_cast<size_t>(n++)] = off;
        }
        offsets[static_cast<size_t>(n++)] = Mathf::Abs(sweep);
        for (int i = 1; i < n; ++i) // at most six angles: insertion sort
            for (int j = i; j > 0 && offsets[static_cast<size_t>(j - 1)] > offsets[static_cast<size_t>(j)];
                 --j)
                std::swap(offsets[static_cast<size_t>(j - 1)], offsets[static_cast<size_t>(j)]);
        float sign = sweep >= 0.0f ? 1.0f : -1.0f;
        for (int i = 0; i + 1 < n; ++i) {
            Vector2 a = Boundary(p, start + sign * offsets[static_cast<size_t>(i)]);
            Vector2 b = Boundary(p, start + sign * offsets[static_cast<size_t>(i + 1)]);
            Triangle(p, a, b);
        }
    }

    void Filled() {
        const Rect& r = cmd.localRect;
        // Strips and fans take their texture coordinates from UvAt, so a partial fill reveals part
        // of the image instead of squeezing all of it.
        float f = Mathf::Clamp01(cmd.fillAmount);
        if (f <= 0.0f) return;
        int o = cmd.fillOrigin;
        switch (cmd.fillMethod) {
        case Image::FillMethod::Horizontal:
            // With f = 0.25 and a width of 100, the right origin covers x from 75 to 100 and the
            // other branch 0 to 25, relative to r.x.
            if (o == static_cast<int>(Image::OriginHorizontal::Right))
                Quad({r.x + r.width * (1.0f - f), r.y}, r.max());
            else
                Quad(r.min(), {r.x + r.width * f, r.y + r.height});
            return;
        case Image::FillMethod::Vertical:
            if (o == static_cast<int>(Image::OriginVertical::Top))
                Quad({r.x, r.y + r.height * (1.0f - f)}, r.max());
            else
                Quad(r.min(), {r.x + r.width, r.y + r.height * f});
            return;
        default:
            break;
        }
        // A full radial fill is the whole rectangle whatever its origin, so one quad replaces the
        // fan.
        if (f >= 1.0f) {
            Quad(r.min(), r.max());
            return;
        }
        // Pivot point and the clockwise start direction of each radial origin.
        Vector2 p = r.center();
        float cwStart = -90.0f, total = 360.0f;
        if (cmd.fillMethod == Image::FillMethod::Radial360) {
            // Angles run counter-clockwise from the positive x axis with y upwards, so -90 points
            // down.
            const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
            cwStart = starts[Mathf::Clamp(o, 0, 3)];
        } else if (cmd.fillMethod == Image::FillMethod::Radial180) {
            total = 180.0f;
            const Vector2 pivots[4] = {{r.center().x, r.y},
                                       {r.x, r.center().y},
                                       {r.center().x, r.y + r.height},
                                       {r.x + r.width, r.center().y}}; // bottom, left, top, right
            // From the middle of the bottom edge, a clockwise half turn runs from 180 (left) over
            // the top to 0 (right).
            const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
            p = pivots[Mathf::Clamp(o, 0, 3)];
            cwStart = starts[Mathf::Clamp(o, 0, 3)];
        } else {
            total = 90.0f;
            const Vector2 pivots[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
            const float starts[4] = {90.0f, 0.0f, -90.0f,
                                     180.0f}; // bottom-left, top-left, top-right, bottom-right
            p = pivots[Mathf::Clamp(o, 0, 3)];
            cwStart = starts[Mathf::Clamp(o, 0, 3)];
        }
        // The counter-clockwise fill starts where the full clockwise one would end. For a
        // bottom-left quarter at f = 0.5, clockwise covers 90 down to 45 and counter-clockwise 0
        // up to 45.
        if (cmd.fillClockwise)
            Radial(p, cwStart, -total * f);
        else
            Radial(p, cwStart - total, total * f);
    }
};

} // namespace

void UIGeometry::Build(const UIDrawCommand& cmd, std::vector<UIVertex>& out) {
    if (cmd.kind == Graphic::Kind::Text) return;
    Builder b{cmd, out, cmd.localRect.center()};
    // Raw images ignore imageType and are drawn as a single quad.
    if (cmd.kind == Graphic::Kind::RawImage || cmd.imageType == Image::Type::Simple) {
        b.Quad(cmd.localRect.min(), cmd.localRect.max());
    } else if (cmd.imageType == Image::Type::Sliced) {
        b.Sliced();
    } else {
        b.Filled();
    }
}

} // namespace engine
