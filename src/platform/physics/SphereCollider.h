#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere: centre in local space; the radius scales with the largest axis of lossyScale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void BuildShape(WorldShape& out) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace engine
