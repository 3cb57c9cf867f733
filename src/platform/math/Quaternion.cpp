/*
 * Builds, blends and decomposes rotations stored as quaternions. Constructors turn an axis, Euler
 * angles or direction vectors into a unit quaternion, falling back to identity when a direction
 * has no usable length. A quaternion and its negation are the same rotation, so Angle and the
 * blends handle the sign before measuring or mixing. RotateTowards combines Angle with
 * SlerpUnclamped, and eulerAngles reverses the order used by Euler.
 */
#include "platform/math/Quaternion.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // Quaternions hold half the angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Z first, then X, then Y: q = qy * qx * qz.
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts on a vector first; eulerAngles relies on this same order.
    return qy * qx * qz;
}

// Expects perpendicular unit vectors. Each branch takes the root for a component that is large for
// this matrix, so the divisor s, four times that component, stays away from zero. For identity the
// trace is 3, s is 4 and w is 1.
static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // The operand order matters in these left-handed axes: up cross forward gives right.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // forward is parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed so the basis is truly perpendicular even when the given up leans; f and r are
    // unit and perpendicular, so no normalizing is needed.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite vectors have a zero cross product, so no axis follows from them. Any perpendicular
    // one serves, with up replacing right when a lies along the x axis.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the dot product yields the half-angle rotation after normalizing: right to up
    // gives (0, 0, 1, 1), a 90 degree turn about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    // Rotations closer than about 0.16 degrees count as equal; RotateTowards depends on this exact
    // zero to avoid dividing by it.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(Mathf::Min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Flipping b leaves its rotation unchanged but makes the blend take the shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below loses
    // precision; a normalized lerp is almost identical there.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Capping at 1 stops at the target: 90 degrees apart with a limit of 30 gives t = 1/3.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz.
    float m02 = 2.0f * (x * z + w * y);
    float m12 = 2.0f * (y * z - w * x);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - w * y);
    float ex, ey, ez;
    // The entry m12 equals minus the sine of the pitch; clamping keeps rounding error out of
    // asin's invalid range.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // At pitch of plus or minus 90 degrees yaw and roll turn about the same line, so roll is
        // fixed at 0 and yaw takes the whole turn.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float r) { return Mathf::Repeat(r * Mathf::Rad2Deg, 360.0f); };
    Vector3 e{wrap(ex), wrap(ey), wrap(ez)};
    for (int i = 0; i < 3; ++i)
        if (e[i] >= 359.9999f) e[i] = 0.0f;
    return e;
}

} // namespace engine
