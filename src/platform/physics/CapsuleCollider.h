#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z). height is the
// whole length including both caps; a height below 2 * radius makes a sphere.
// The height scales with that axis of lossyScale, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    int direction() const { return _direction; }
    void SetDirection(int axis); // 0, 1 or 2; anything else is taken as 1

protected:
    void BuildShape(WorldShape& out) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
