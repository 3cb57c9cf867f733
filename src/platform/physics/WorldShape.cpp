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
bool CapsuleCapsule(const WorldShape& a, const WorldShape& b, ShapeContact* out) {
    Vector3 ca, cb;
    shapes::ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Vector3 diff = ca - cb;
    float r = a.radius + b.radius;
    float d2 = diff.sqrMagnitude();
    if (d2 > r * r) return false;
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

// Capsule (or sphere) a against box b.
bool CapsuleBox(const WorldShape& cap, const WorldShape& box, ShapeContact* out) {
    const Vector3 h = box.half;
    const float r = cap.radius;
    Vector3 s0 = ToLocal(box, cap.p0), s1 = ToLocal(box, cap.p1);
    Vector3 sd = s1 - s0;
    bool degenerate = sd.sqrMagnitude() < 1e-12f;
    bool crossing = degenerate ? (std::fabs(s0.x) <= h.x && std::fabs(s0.y) <= h.y && std::fabs(s0.z) <= h.z)
                               : SegmentHitsBox(s0, s1, h);
    if (!crossing) {
        // The nearest pair lies at an end point against the box or on the segment against a box edge.
        float best = kInf;
        Vector3 bs, bb;
        auto consider = [&](Vector3 ps, Vector3 pb) {
            float d2 = (ps - pb).sqrMagnitude();
            if (d2 < best) {
                best = d2;
                bs = ps;
                bb = pb;
            }
        };
        consider(s0, ClampToBox(s0, h));
        if (!degenerate) {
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
        }
        if (best > r * r) return false;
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

bool Dispatch(const WorldShape& a, const WorldShape& b, ShapeContact* out) {
    if (a.type == ShapeType::Capsule) {
        if (b.type == ShapeType::Capsule) return CapsuleCapsule(a, b, out);
        return CapsuleBox(a, b, out);
    }
    if (b.type == ShapeType::Box) return BoxBox(a, b, out);
    if (!CapsuleBox(b, a, out)) return false;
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

bool Collide(const WorldShape& a, const WorldShape& b, ShapeContact& out) {
    return Dispatch(a, b, &out);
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
