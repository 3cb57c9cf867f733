#pragma once
// What a pointer handler is told: which pointer, where it is and was pressed,
// what it hit, and which objects took the press and the drag. Objects are
// held as Refs, so a handler that destroys one leaves the others safe.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Graphic;

// What lies under a pointer: a UI graphic, or a 3D collider's object.
struct RaycastResult {
    Ref<GameObject> gameObject;
    bool isUI = false;
    Graphic* graphic = nullptr; // UI hits
    Vector2 screenPosition;
    Vector3 worldPosition; // 3D hits: the point on the collider
    Vector3 worldNormal;
    float distance = 0.0f; // 3D hits: along the camera ray
    bool isValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    float pressTime = 0.0f; // unscaled time of the press
    int clickCount = 0;

    RaycastResult pointerCurrentRaycast; // under the pointer now
    RaycastResult pointerPressRaycast;   // under the pointer when pressed

    Ref<GameObject> pointerEnter;    // the object the pointer is over (enter sent, exit not yet)
    Ref<GameObject> pointerPress;    // the object that took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress; // the object hit when pressed, handler or not
    Ref<GameObject> pointerDrag;     // the object that takes the drag (drag handler above the hit)

    bool dragging = false;         // begin-drag was sent
    bool eligibleForClick = false; // cleared when a drag moves the press elsewhere
    // Whether a drag begins only after the threshold; a potential-drag handler may clear it.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    // The object under the pointer now (nullptr if none).
    GameObject* currentObject() const { return pointerCurrentRaycast.gameObject.Get(); }
};

} // namespace engine
