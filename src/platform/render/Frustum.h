#pragma once
// The six planes of a camera's view volume, for culling bounding boxes.
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up(); // points into the kept half-space
    float distance = 0.0f;

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

struct Frustum {
    enum { Left, Right, Bottom, Top, Near, Far };
    Plane planes[6];

    // From a world-to-clip matrix with clip depth in [-1, 1].
    static Frustum FromMatrix(const Matrix4x4& viewProjection) {
        Frustum f;
        const Matrix4x4& m = viewProjection;
        auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto set = [&](int i, Vector4 a, float s, Vector4 b) {
            Vector3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
            float d = a.w + s * b.w;
            float len = n.magnitude();
            if (len > 1e-12f) {
                n /= len;
                d /= len;
            }
            f.planes[i] = {n, d};
        };
        set(Left, r3, 1.0f, r0);
        set(Right, r3, -1.0f, r0);
        set(Bottom, r3, 1.0f, r1);
        set(Top, r3, -1.0f, r1);
        set(Near, r3, 1.0f, r2);
        set(Far, r3, -1.0f, r2);
        return f;
    }

    // False only when the box lies wholly outside one plane (conservative).
    bool Intersects(const Bounds& b) const {
        for (const Plane& p : planes) {
            float r = b.extents.x * Mathf::Abs(p.normal.x) + b.extents.y * Mathf::Abs(p.normal.y) +
                      b.extents.z * Mathf::Abs(p.normal.z);
            if (p.GetDistanceToPoint(b.center) < -r) return false;
        }
        return true;
    }
    bool Contains(Vector3 point) const {
        for (const Plane& p : planes)
            if (p.GetDistanceToPoint(point) < 0.0f) return false;
        return true;
    }
};

} // namespace engine
