#include "platform/physics/WorldShape.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kInf = Mathf::Infinity;

Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 LocalToWorldDir(const WorldShape& box, Vector3 v) {
    return box.axis[0] * v.x + box.axis[1] * v.y + box.axis[2] * v.z;
}

Vector3 ToWorld(const WorldShape& box, Vector3 v) {
    return box.center + LocalToWorldDir(box, v);
}

Vector3 ClampToBox(Vector3 p, Vector3 h) {
    return {Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y), Mathf::Clamp(p.z, -h.z, h.z)};
}

// Any unit vector perpendicular to v (v need not be unit).
Vector3 Perpendicular(Vector3 v) {
    Vector3 c = Vector3::Cross(v, std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right());
    Vector3 n = c.normalized();
    return n.sqrMagnitude() > 0.0f ? n : Vector3::up();
}

// Does segment [s0, s1] (box-local) pass through the box of half extents h?
bool SegmentHitsBox(Vector3 s0, Vector3 s1, Vector3 h) {
    Vector3 d = s1 - s0;
    float tmin = 0.0f, tmax = 1.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (s0[k] < -h[k] || s0[k] > h[k]) return false;
            continue;
        }
        float inv = 1.0f / d[k];
        float t1 = (-h[k] - s0[k]) * inv, t2 = (h[k] - s0[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

// Capsule (or sphere) against capsule (or sphere).
// On a miss, gap (when given) gets the distance between the shapes.
bool CapsuleCapsule(const WorldShape& a, const WorldShape& b, ShapeContact* out, float* gap = nullptr) {
    Vector3 ca, cb;
    shapes::ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Vector3 diff = ca - cb;
    float r = a.radius + b.radius;
    float d2 = diff.sqrMagnitude();
    if (d2 > r * r) {
        if (gap) *gap = std::sqrt(d2) - r;
        return false;
    }
    if (!out) return true;
    float d = std::sqrt(d2);
    Vector3 n;
    if (d > 1e-6f) {
        n = diff / d;
    } else {
        Vector3 da = a.p1 - a.p0, db = b.p1 - b.p0;
        Vector3 c = Vector3::Cross(da, db);
        if (c.sqrMagnitude() > 1e-12f)
            n = c.normalized();
        else if (da.sqrMagnitude() > 1e-12f)
            n = Perpendicular(da);
        else if (db.sqrMagnitude() > 1e-12f)
            n = Perpendicular(db);
        else
            n = Vector3::up();
    }
    out->normal = n;
    out->depth = r - d;
    // Midway between b's surface point and a's surface point.
    out->point = (cb + n * b.radius + ca - n * a.radius) * 0.5f;
    return true;
}

// Squared distance between segment [s0, s1] and the box of half extents h (both
// box-local), 0 when the segment passes through it; bs and bb get the nearest
// points when it does not.
float SegmentBoxDistanceSq(Vector3 s0, Vector3 s1, Vector3 h, Vector3& bs, Vector3& bb) {
    bool degenerate = (s1 - s0).sqrMagnitude() < 1e-12f;
    if (degenerate) { // a point
        bs = s0;
        bb = ClampToBox(s0, h);
        return (s0 - bb).sqrMagnitude();
    }
    if (SegmentHitsBox(s0, s1, h)) return 0.0f;
    // The nearest pair lies at an end point against the box or on the segment against a box edge.
    float best = kInf;
    auto consider = [&](Vector3 ps, Vector3 pb) {
        float d2 = (ps - pb).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            bs = ps;
            bb = pb;
        }
    };
    consider(s0, ClampToBox(s0, h));
    consider(s1, ClampToBox(s1, h));
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                Vector3 e0, e1;
                e0[i] = -h[i];
                e1[i] = h[i];
                e0[j] = e1[j] = h[j] * static_cast<float>(sj);
                e0[k] = e1[k] = h[k] * static_cast<float>(sk);
                Vector3 c1, c2;
                shapes::ClosestSegmentSegment(s0, s1, e0, e1, c1, c2);
                consider(c1, c2);
            }
    }
    return best;
}

// Capsule (or sphere) a against box b.
bool CapsuleBox(const WorldShape& cap, const WorldShape& box, ShapeContact* out, float* gap = nullptr) {
    const Vector3 h = box.half;
    const float r = cap.radius;
    Vector3 s0 = ToLocal(box, cap.p0), s1 = ToLocal(box, cap.p1);
    Vector3 sd = s1 - s0;
    bool degenerate = sd.sqrMagnitude() < 1e-12f;
    Vector3 bs = s0, bb = ClampToBox(s0, h);
    float best = degenerate ? (s0 - bb).sqrMagnitude() : SegmentBoxDistanceSq(s0, s1, h, bs, bb);
    if (best > 0.0f) {
        if (best > r * r) {
            if (gap) *gap = std::sqrt(best) - r;
            return false;
        }
        if (!out) return true;
        float d = std::sqrt(best);
        if (d > 1e-6f) {
            out->normal = LocalToWorldDir(box, (bs - bb) / d);
            out->depth = r - d;
            out->point = ToWorld(box, bb);
            return true;
        }
        // Touching the surface exactly: resolve as a crossing below.
    }
    if (!out) return true;
    // The segment passes through the box: least-penetration axis among the box faces
    // and the segment's cross axes (preferring faces when close).
    float bestDepth = kInf;
    Vector3 bestNormal = Vector3::up();
    auto axisTest = [&](Vector3 L, bool face) {
        float a0 = Vector3::Dot(s0, L), a1 = Vector3::Dot(s1, L);
        float cmin = Mathf::Min(a0, a1) - r, cmax = Mathf::Max(a0, a1) + r;
        float rb = std::fabs(L.x) * h.x + std::fabs(L.y) * h.y + std::fabs(L.z) * h.z;
        float plus = rb - cmin, minus = cmax + rb;
        float depth = Mathf::Min(plus, minus);
        float limit = face ? bestDepth : bestDepth * 0.95f;
        if (depth < limit) {
            bestDepth = depth;
            bestNormal = plus < minus ? L : -L;
        }
    };
    axisTest({1, 0, 0}, true);
    axisTest({0, 1, 0}, true);
    axisTest({0, 0, 1}, true);
    if (!degenerate) {
        float len = sd.magnitude();
        const Vector3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const Vector3& e : units) {
            Vector3 c = Vector3::Cross(sd, e);
            float m = c.magnitude();
            if (m > 1e-4f * len) axisTest(c / m, false);
        }
    }
    out->normal = LocalToWorldDir(box, bestNormal);
    out->depth = Mathf::Max(bestDepth, 0.0f);
    out->point = ToWorld(box, ClampToBox((s0 + s1) * 0.5f, h));
    return true;
}

bool BoxBox(const WorldShape& A, const WorldShape& B, ShapeContact* out) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = B.center - A.center;
    float t[3] = {Vector3::Dot(tw, A.axis[0]), Vector3::Dot(tw, A.axis[1]), Vector3::Dot(tw, A.axis[2])};
    float ea[3] = {A.half.x, A.half.y, A.half.z}, eb[3] = {B.half.x, B.half.y, B.half.z};

    float best = kInf;
    Vector3 normal = Vector3::up(); // from B towards A
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        float ov = ea[i] + rb - std::fabs(t[i]);
        if (ov < 0.0f) return false;
        if (ov < best) {
            best = ov;
            normal = t[i] > 0.0f ? -A.axis[i] : A.axis[i];
        }
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        float ov = ra + eb[j] - std::fabs(tj);
        if (ov < 0.0f) return false;
        if (ov < best) {
            best = ov;
            normal = tj > 0.0f ? -B.axis[j] : B.axis[j];
        }
    }
    const float faceBest = best;
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            float ov = ra + rb - dist;
            if (ov < 0.0f) return false;
            if (!out) continue;
            Vector3 c = Vector3::Cross(A.axis[i], B.axis[j]);
            float len = c.magnitude();
            if (len < 1e-4f) continue; // parallel edges: the face axes cover it
            float ovn = ov / len;
            if (ovn < best && ovn < faceBest * 0.95f) {
                best = ovn;
                c = c / len;
                normal = Vector3::Dot(c, tw) > 0.0f ? -c : c;
            }
        }
    }
    if (!out) return true;
    out->normal = normal;
    out->depth = best;
    // Contact point: the deepest corners of the smaller box, pulled back half the depth.
    float volA = ea[0] * ea[1] * ea[2], volB = eb[0] * eb[1] * eb[2];
    const WorldShape& inc = volA <= volB ? A : B;
    Vector3 into = volA <= volB ? -normal : normal;
    Vector3 corners[8];
    float deepest = -kInf;
    for (int k = 0; k < 8; ++k) {
        Vector3 v = inc.center + inc.axis[0] * (k & 1 ? inc.half.x : -inc.half.x) +
                    inc.axis[1] * (k & 2 ? inc.half.y : -inc.half.y) +
                    inc.axis[2] * (k & 4 ? inc.half.z : -inc.half.z);
        corners[k] = v;
        deepest = Mathf::Max(deepest, Vector3::Dot(v, into));
    }
    float tol = 1e-3f + 0.01f * (inc.half.x + inc.half.y + inc.half.z);
    Vector3 sum;
    int count = 0;
    for (const Vector3& v : corners)
        if (Vector3::Dot(v, into) >= deepest - tol) {
            sum += v;
            ++count;
        }
    out->point = sum / static_cast<float>(count) - into * (best * 0.5f);
    return true;
}

bool Dispatch(const WorldShape& a, const WorldShape& b, ShapeContact* out, float* gap = nullptr) {
    if (a.type == ShapeType::Capsule) {
        if (b.type == ShapeType::Capsule) return CapsuleCapsule(a, b, out, gap);
        return CapsuleBox(a, b, out, gap);
    }
    if (b.type == ShapeType::Box) return BoxBox(a, b, out); // leaves gap at 0, a bound
    if (!CapsuleBox(b, a, out, gap)) return false;
    if (out) out->normal = -out->normal;
    return true;
}

bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Euclidean distance between two shapes, negative or zero when they touch (not
// for two boxes). It changes at most as fast as a shape is moved and is convex
// along a straight move, which the sweep below relies on.
float Separation(const WorldShape& a, const WorldShape& b) {
    if (a.type == ShapeType::Capsule && b.type == ShapeType::Capsule) {
        Vector3 ca, cb;
        shapes::ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
        return (ca - cb).magnitude() - a.radius - b.radius;
    }
    const WorldShape& cap = a.type == ShapeType::Capsule ? a : b;
    const WorldShape& box = a.type == ShapeType::Capsule ? b : a;
    Vector3 bs, bb;
    float d2 = SegmentBoxDistanceSq(ToLocal(box, cap.p0), ToLocal(box, cap.p1), box.half, bs, bb);
    return std::sqrt(d2) - cap.radius;
}

// Two boxes, a moving by d: on every separating axis the centres' distance is
// linear in the time t of the move, so each axis allows one interval of t; the
// boxes meet when the intervals have a common point in [0, 1].
bool BoxBoxSweep(const WorldShape& A, Vector3 d, const WorldShape& B) {
    float lo = 0.0f, hi = 1.0f;
    const Vector3 tw = B.center - A.center;
    auto axis = [&](Vector3 L) {
        float ra = std::fabs(Vector3::Dot(A.axis[0], L)) * A.half.x +
                   std::fabs(Vector3::Dot(A.axis[1], L)) * A.half.y +
                   std::fabs(Vector3::Dot(A.axis[2], L)) * A.half.z;
        float rb = std::fabs(Vector3::Dot(B.axis[0], L)) * B.half.x +
                   std::fabs(Vector3::Dot(B.axis[1], L)) * B.half.y +
                   std::fabs(Vector3::Dot(B.axis[2], L)) * B.half.z;
        float reach = (ra + rb) * (1.0f + 1e-6f);
        float c = Vector3::Dot(tw, L), v = Vector3::Dot(d, L);
        if (std::fabs(v) < 1e-9f) {
            if (std::fabs(c) > reach) hi = -1.0f;
            return;
        }
        float t1 = (c - reach) / v, t2 = (c + reach) / v;
        if (t1 > t2) std::swap(t1, t2);
        lo = Mathf::Max(lo, t1);
        hi = Mathf::Min(hi, t2);
    };
    for (int i = 0; i < 3 && lo <= hi; ++i)
        axis(A.axis[i]);
    for (int i = 0; i < 3 && lo <= hi; ++i)
        axis(B.axis[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3 && lo <= hi; ++j) {
            Vector3 c = Vector3::Cross(A.axis[i], B.axis[j]);
            float len = c.magnitude();
            if (len > 1e-4f) axis(c / len); // parallel edges: the face axes cover them
        }
    return lo <= hi;
}

// A sphere of radius r moved from c by motion, against a box: a capsule against
// the box, answered by the box grown by r wherever that decides it.
bool SphereSweepBox(Vector3 c, Vector3 motion, float r, const WorldShape& box) {
    const Vector3 s0 = ToLocal(box, c), s1 = ToLocal(box, c + motion);
    const Vector3 d = s1 - s0;
    const Vector3 h = box.half + Vector3{r, r, r};
    float tmin = 0.0f, tmax = 1.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (std::fabs(s0[k]) > h[k]) return false;
            continue;
        }
        float inv = 1.0f / d[k];
        float t1 = (-h[k] - s0[k]) * inv, t2 = (h[k] - s0[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return false; // misses even the grown box
    }
    // Entering the grown box beside a face (out of the box along one axis at most)
    // is entering the sphere's reach of the box. Beside an edge the way must come
    // within r of that edge, beside a corner of one of its three edges: the grown
    // box's corner parts lie outside the reach only there.
    const Vector3 p = s0 + d * tmin;
    const Vector3 hb = box.half;
    bool out[3] = {std::fabs(p.x) > hb.x, std::fabs(p.y) > hb.y, std::fabs(p.z) > hb.z};
    int outside = out[0] + out[1] + out[2];
    if (outside <= 1) return true;
    const Vector3 corner{p.x < 0.0f ? -hb.x : hb.x, p.y < 0.0f ? -hb.y : hb.y, p.z < 0.0f ? -hb.z : hb.z};
    for (int k = 0; k < 3; ++k) {
        // The edge along axis k through the corner, when the entry is outside along the other two.
        if (out[k] && outside == 2) continue;
        Vector3 e0 = corner, e1 = corner;
        e0[k] = -hb[k];
        e1[k] = hb[k];
        Vector3 c1, c2;
        shapes::ClosestSegmentSegment(s0, s1, e0, e1, c1, c2);
        if ((c1 - c2).sqrMagnitude() <= r * r) return true;
    }
    return false;
}

} // namespace

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.axis[0] = rotation * Vector3::right();
    s.axis[1] = rotation * Vector3::up();
    s.axis[2] = rotation * Vector3::forward();
    s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    return Capsule(center, center, radius);
}

WorldShape WorldShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

void WorldShape::Aabb(Vector3& mn, Vector3& mx) const {
    if (type == ShapeType::Box) {
        Vector3 e;
        for (int k = 0; k < 3; ++k)
            e[k] = std::fabs(axis[0][k]) * half.x + std::fabs(axis[1][k]) * half.y +
                   std::fabs(axis[2][k]) * half.z;
        mn = center - e;
        mx = center + e;
    } else {
        Vector3 r{radius, radius, radius};
        mn = Vector3::Min(p0, p1) - r;
        mx = Vector3::Max(p0, p1) + r;
    }
}

namespace shapes {

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 < 1e-12f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    constexpr float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > eps * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    return Dispatch(a, b, nullptr);
}

bool Overlap(const WorldShape& a, const WorldShape& b, float& gap) {
    gap = 0.0f;
    return Dispatch(a, b, nullptr, &gap);
}

bool Collide(const WorldShape& a, const WorldShape& b, ShapeContact& out) {
    return Dispatch(a, b, &out);
}

bool SweepOverlap(const WorldShape& a, Vector3 motion, const WorldShape& b) {
    const float len = motion.magnitude();
    if (len < 1e-6f) return Overlap(a, b);
    if (a.type == ShapeType::Box && b.type == ShapeType::Box) return BoxBoxSweep(a, motion, b);
    if (a.type == ShapeType::Capsule && a.p0 == a.p1 && b.type == ShapeType::Box)
        return SphereSweepBox(a.p0, motion, a.radius, b);
    if (b.type == ShapeType::Capsule && b.p0 == b.p1 && a.type == ShapeType::Box)
        return SphereSweepBox(b.p0, -motion, b.radius, a);
    // The separation along the move is convex and changes at most by len per unit
    // of t: what it cannot reach from both ends is ruled out at once.
    auto at = [&](float t) {
        WorldShape moved = a;
        moved.Translate(motion * t);
        return Separation(moved, b);
    };
    float f0 = at(0.0f), f1 = at(1.0f);
    if (f0 <= 0.0f || f1 <= 0.0f) return true;
    if (f0 + f1 > len) return false;
    // A sphere sweeps a capsule.
    if (a.type == ShapeType::Capsule && a.p0 == a.p1)
        return Overlap(WorldShape::Capsule(a.p0, a.p0 + motion, a.radius), b);
    if (b.type == ShapeType::Capsule && b.p0 == b.p1)
        return Overlap(WorldShape::Capsule(b.p0, b.p0 - motion, b.radius), a);
    // Otherwise search for the separation's minimum.
    constexpr float kInvPhi = 0.618034f;
    const float tolerance = 1e-4f / len; // 0.1 mm along the move
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float g1 = at(x1), g2 = at(x2);
    for (int i = 0; i < 48 && hi - lo > tolerance; ++i) {
        if (g1 <= 0.0f || g2 <= 0.0f) return true;
        if (g1 < g2) {
            hi = x2;
            x2 = x1;
            g2 = g1;
            x1 = hi - kInvPhi * (hi - lo);
            g1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            g1 = g2;
            x2 = lo + kInvPhi * (hi - lo);
            g2 = at(x2);
        }
    }
    return g1 <= 0.0f || g2 <= 0.0f;
}

bool Raycast(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
    if (s.type == ShapeType::Box) {
        Vector3 lo = ToLocal(s, o);
        Vector3 ld{Vector3::Dot(d, s.axis[0]), Vector3::Dot(d, s.axis[1]), Vector3::Dot(d, s.axis[2])};
        float tmin = -kInf, tmax = kInf;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(ld[k]) < 1e-9f) {
                if (lo[k] < -s.half[k] || lo[k] > s.half[k]) return false;
                continue;
            }
            float inv = 1.0f / ld[k];
            float t1 = (-s.half[k] - lo[k]) * inv, t2 = (s.half[k] - lo[k]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = k;
            }
            tmax = Mathf::Min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
        distance = tmin;
        normal = s.axis[axis] * (ld[axis] > 0.0f ? -1.0f : 1.0f);
        return true;
    }
    // Capsule: the nearer of the end spheres and the side cylinder.
    if ((ClosestPointOnSegment(s.p0, s.p1, o) - o).sqrMagnitude() <= s.radius * s.radius) return false;
    float best = kInf;
    Vector3 bestNormal;
    float t;
    if (RaySphere(o, d, s.p0, s.radius, t) && t < best) {
        best = t;
        bestNormal = (o + d * t - s.p0).normalized();
    }
    Vector3 axisV = s.p1 - s.p0;
    float len = axisV.magnitude();
    if (len > 1e-6f) {
        if (RaySphere(o, d, s.p1, s.radius, t) && t < best) {
            best = t;
            bestNormal = (o + d * t - s.p1).normalized();
        }
        Vector3 u = axisV / len;
        Vector3 m = o - s.p0;
        Vector3 dp = d - u * Vector3::Dot(d, u), mp = m - u * Vector3::Dot(m, u);
        float a = Vector3::Dot(dp, dp);
        if (a > 1e-12f) {
            float b = Vector3::Dot(mp, dp), c = Vector3::Dot(mp, mp) - s.radius * s.radius;
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                t = (-b - std::sqrt(disc)) / a;
                float y = Vector3::Dot(m + d * t, u);
                if (t >= 0.0f && y >= 0.0f && y <= len && t < best) {
                    best = t;
                    bestNormal = (o + d * t - (s.p0 + u * y)).normalized();
                }
            }
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    if (s.type == ShapeType::Box) {
        Vector3 local = ToLocal(s, p);
        Vector3 clamped = ClampToBox(local, s.half);
        return clamped == local ? p : ToWorld(s, clamped);
    }
    Vector3 c = ClosestPointOnSegment(s.p0, s.p1, p);
    Vector3 d = p - c;
    float m = d.magnitude();
    if (m <= s.radius) return p;
    return c + d * (s.radius / m);
}

} // namespace shapes
} // namespace engine
