/*
 * Builds an oriented world box from local settings; a setter given a new value marks the shape
 * dirty for the physics.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    // Half extents are wanted: size 2 under scale 3 gives 2 * 3 * 0.5 = 3.
    out = WorldShape::Box(t->TransformPoint(_center), t->rotation(),
                          Vector3::Scale(_size, t->lossyScale()) * 0.5f);
}

} // namespace engine
