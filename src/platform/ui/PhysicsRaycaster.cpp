/*
 * Turns a screen point into a physics query through the main camera and copies the nearest details
 * of the hit to the caller's result, leaving that result untouched on a miss.
 */
#include "platform/ui/PhysicsRaycaster.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace engine {

bool PhysicsRaycaster::Raycast(Vector2 screenPosition, RaycastResult& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Rect px = cam->pixelRect();
    // Points on the viewport's edges count as inside; written as a negated test so that NaN
    // coordinates are rejected too.
    if (!(screenPosition.x >= px.x && screenPosition.x <= px.x + px.width && screenPosition.y >= px.y &&
          screenPosition.y <= px.y + px.height))
        return false;
    Ray ray = cam->ScreenPointToRay(screenPosition);
    float distance = Mathf::Min(maxDistance, cam->farClipPlane);
    // A layer must be in both masks to be hit.
    uint32_t mask = eventMask & static_cast<uint32_t>(cam->cullingMask);
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, distance, mask, triggers) || !hit.collider) return false;
    out.gameObject = hit.collider->gameObject();
    out.worldPosition = hit.point;
    out.worldNormal = hit.normal;
    out.distance = hit.distance;
    return true;
}

} // namespace engine
