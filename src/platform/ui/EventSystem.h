#pragma once
// The world's UI service. In FramePhase::Input (after the Input system has
// built the frame's touches) it brings every canvas up to date and routes each
// touch's events: to the topmost UI raycast target under the pointer (canvases
// by sortingOrder, then draw order within a canvas; CanvasGroups that do not
// block raycasts let the pointer through), and when no UI element is hit, to
// the 3D object the world raycaster finds (by default a PhysicsRaycaster:
// Camera::main() ray against the colliders).
//
// Per pointer and frame: a press sends enter (to the newly entered objects)
// then down; every frame while held, enter/exit as the object under the
// pointer changes, then begin-drag (once the pointer moved dragThreshold()
// pixels from the press, unless a potential-drag handler cleared
// useDragThreshold) and drag while it moves; a drag that starts elsewhere than
// the pressed object takes the press away (up, no click). The release sends
// up to the pressed object, click when released over the same handler, drop
// to the object under the pointer and end-drag to the dragged one, then exit.
//
// It also keeps the world's canvases in draw order and the text metrics that
// UI text is laid out with.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerRaycaster.h"

namespace engine {

class Canvas;
class Graphic;
class TextMeasurer;

class EventSystem final : public WorldSystem {
public:
    EventSystem();
    ~EventSystem() override;

    // The event system of the current world, or nullptr.
    static EventSystem* current();

    void OnPhase(FramePhase phase) override;

    // Drag threshold in pixels on a 160 dpi screen; dragThreshold() scales it by Screen::dpi().
    float dragThresholdAt160Dpi = 10.0f;
    float dragThreshold() const;

    // --- raycasts ---
    // The topmost UI raycast target at a screen point (canvases as of their last update).
    Graphic* RaycastUI(Vector2 screenPosition) const;
    // UI first, then the world raycaster; false when nothing is hit.
    bool Raycast(Vector2 screenPosition, RaycastResult& result) const;
    // Replaces the 3D raycaster (nullptr: pointer events reach UI only).
    void SetWorldRaycaster(std::unique_ptr<PointerRaycaster> raycaster) {
        _worldRaycaster = std::move(raycaster);
    }
    PointerRaycaster* worldRaycaster() const { return _worldRaycaster.get(); }

    // Whether the pointer is over a UI raycast target (3D objects do not count): while it is
    // down, and in the frame it is released.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The event data of a pointer that is down or was released this frame, or nullptr.
    const PointerEventData* GetPointerData(int pointerId) const;

    // --- canvases ---
    // Enabled canvases in draw order (sortingOrder, then registration order).
    const std::vector<Canvas*>& canvases();
    uint64_t RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void CanvasOrderChanged() { _orderDirty = true; }

    // --- text metrics ---
    // nullptr means the approximate measurer.
    const TextMeasurer* textMeasurer() const { return _textMeasurer; }
    void SetTextMeasurer(const TextMeasurer* measurer);
    uint32_t textMeasurerVersion() const { return _textMeasurerVersion; }

private:
    struct Slot {
        bool active = false;
        bool released = false; // ended this frame; kept for queries until the next
        bool seen = false;
        PointerEventData data;
    };

    Slot* SlotFor(int pointerId, bool create, bool* created = nullptr);
    void ProcessTouch(const Touch& touch);
    void ProcessPress(PointerEventData& d, GameObject* current);
    void ProcessDrag(PointerEventData& d);
    void ProcessRelease(PointerEventData& d, GameObject* current, bool canceled);
    void HandleEnterExit(PointerEventData& d, GameObject* target);

    std::array<Slot, Input::kMaxTouches> _slots{};
    std::vector<Canvas*> _canvases;
    bool _orderDirty = false;
    uint64_t _nextCanvasSerial = 1;
    std::unique_ptr<PointerRaycaster> _worldRaycaster;
    const TextMeasurer* _textMeasurer = nullptr;
    uint32_t _textMeasurerVersion = 0;
};

} // namespace engine
