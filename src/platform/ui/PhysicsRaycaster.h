#pragma once
// The default 3D pointer raycaster: a ray from Camera::main() through the
// screen point against the colliders (triggers included by default), limited
// to the camera's culling mask and eventMask. Disabled colliders are not hit.
#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerRaycaster.h"

namespace engine {

class PhysicsRaycaster final : public PointerRaycaster {
public:
    uint32_t eventMask = PhysicsWorld::AllLayers;
    float maxDistance = Mathf::Infinity; // also limited by the camera's far plane
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;

    bool Raycast(Vector2 screenPosition, RaycastResult& hit) override;
};

} // namespace engine
