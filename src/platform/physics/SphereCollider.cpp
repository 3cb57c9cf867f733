/*
 * Turns a local centre and radius into a world shape, and reports a shape change only when a
 * setter receives a different value.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float scale = Mathf::Max(std::fabs(s.x), Mathf::Max(std::fabs(s.y), std::fabs(s.z)));
    // Written in place: a step rebuilds every moved sphere.
    const Vector3 c = t->TransformPoint(_center);
    // A sphere is a capsule whose end points coincide; the sweep tests p0 == p1 exactly, so both
    // get the same value.
    out.type = ShapeType::Capsule;
    out.center = out.p0 = out.p1 = c;
    out.radius = std::fabs(_radius * scale);
}

} // namespace engine
