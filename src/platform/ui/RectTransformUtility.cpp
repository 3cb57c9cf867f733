/*
 * Maps screen points onto a rectangle's plane by casting a ray and intersecting it with that
 * plane. The containment test builds on the local-point conversion, which builds on the
 * world-point one, so a failure in the lowest step makes all three return false. The output point
 * is written only on success.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    return Ray({screenPoint.x, screenPoint.y, -1000.0f}, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (!rect) return false;
    Ray ray = ScreenPointToRay(camera, screenPoint);
    const Transform* t = rect->transform();
    Vector3 normal = t->rotation() * Vector3::back();
    float denom = Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable intersection, and dividing by such a small
    // value would blow up.
    if (Mathf::Abs(denom) < 1e-6f) return false;
    // Without a camera and with an unrotated rectangle at z 0, denom is -1 and the dot product is
    // -1000, so the distance is 1000 and the point lands on z 0.
    float distance = Vector3::Dot(t->position() - ray.origin, normal) / denom;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Comparing in local space takes the rectangle's rotation and scale into account; points on
    // its edges count as inside.
    Rect r = rect->rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

} // namespace engine
