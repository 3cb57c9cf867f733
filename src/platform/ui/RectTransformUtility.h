#pragma once
// Conversions between screen points, world points and rectangles. For a
// screen-space overlay canvas pass no camera: world units are screen pixels
// and points are projected along Z. With a camera, the screen point's camera
// ray is intersected with the rectangle's plane.
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The point of rect's plane under the screen point, in rect's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // Screen point of a world point: through the camera, or its x/y without one.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    // The ray the conversions use: the camera's, or along +Z through (x, y) without one.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
};

} // namespace engine
