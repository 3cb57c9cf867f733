#pragma once
// Finds the 3D object under a screen point for pointer events that no UI
// element took. The EventSystem uses a PhysicsRaycaster by default.
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Fills `hit` (gameObject, worldPosition, worldNormal, distance) and returns true on a hit.
    virtual bool Raycast(Vector2 screenPosition, RaycastResult& hit) = 0;
};

} // namespace engine
