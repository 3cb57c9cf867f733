#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// An oriented box: centre and size in the transform's local space.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    void BuildShape(WorldShape& out) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

} // namespace engine
