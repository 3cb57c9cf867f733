/*
 * Turns a local capsule into a world segment plus radius, with the transform's scale applied to
 * the sizes first.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == _height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = axis < 0 || axis > 2 ? 1 : axis;
    if (axis == _direction) return;
    _direction = axis;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    const int axis = _direction;
    float along = std::fabs(s[axis]);
    // The modulo picks the two other axes: for axis 1 they are 2 and 0.
    float across = Mathf::Max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    float r = _radius * across;
    // The caps come off the half length. Height 2, radius 0.5 and scale (1, 2, 3) along Y give r =
    // 1.5 and 2 * 2 * 0.5 - 1.5 = 0.5; a negative result becomes a sphere.
    float halfSegment = Mathf::Max(_height * along * 0.5f - r, 0.0f);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    Vector3 c = t->TransformPoint(_center);
    Vector3 a = (t->rotation() * localAxis) * halfSegment;
    out = WorldShape::Capsule(c - a, c + a, r);
}

} // namespace engine
