/*
 * Turns the touches of a frame into pointer events on game objects. In the input phase OnPhase
 * first brings the canvases up to date, because raycasts read their lists as of the last update,
 * and then feeds each touch to ProcessTouch. That raycasts UI before world and runs press, enter
 * and exit, drag or release on the finger's slot, which carries the pointer data from frame to
 * frame. Handlers are run by Execute, which expects that they may destroy objects, so targets are
 * held as references and read again after calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PhysicsRaycaster.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

namespace {

// Handlers of interface I on one object, collected before any is called so
// that a handler adding or removing components cannot disturb the walk.
template <class I> struct HandlerList {
    // Handlers beyond the eighth on one object are not called.
    static constexpr int kMax = 8;
    // Owners are kept beside the handlers because the interface pointer alone cannot tell whether
    // its component is still alive.
    std::array<Component*, kMax> owners{};
    std::array<I*, kMax> handlers{};
    int count = 0;

    explicit HandlerList(const GameObject* go) {
        for (const auto& c : go->components()) {
            if (count == kMax) break;
            if (!c->isActiveAndEnabled()) continue;
            if (I* h = dynamic_cast<I*>(c.get())) {
                owners[static_cast<size_t>(count)] = c.get();
                handlers[static_cast<size_t>(count++)] = h;
            }
        }
    }
};

template <class I> bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The hit object or its nearest ancestor with a handler of I.
template <class I> GameObject* FindHandlerObject(GameObject* go) {
    // Disabled components do not count as handlers, so the search passes over them to an ancestor.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class I, class F> bool Execute(GameObject* go, F&& call) {
    if (!go || !go->IsAlive()) return false;
    HandlerList<I> list(go);
    // Checked right before each call, since an earlier handler may have destroyed a later one. The
    // return value tells whether handlers were found, not whether they ran.
    for (int i = 0; i < list.count; ++i)
        if (list.owners[static_cast<size_t>(i)]->IsAlive()) call(*list.handlers[static_cast<size_t>(i)]);
    return list.count > 0;
}

template <class I, class F> GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    // Only the nearest object with a handler gets the event; it does not travel further up.
    GameObject* target = FindHandlerObject<I>(go);
    if (target) Execute<I>(target, call);
    return target;
}

} // namespace

EventSystem::EventSystem() : _worldRaycaster(std::make_unique<PhysicsRaycaster>()) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

float EventSystem::dragThreshold() const {
    // Scales with pixel density to keep the same finger travel: at 320 dpi the threshold is twice
    // as many pixels as at 160.
    return dragThresholdAt160Dpi * Screen::dpi() / 160.0f;
}

void EventSystem::SetTextMeasurer(const TextMeasurer* measurer) {
    _textMeasurer = measurer;
    ++_textMeasurerVersion;
    // Text sizes may differ under the new measurer, so the canvases are told to rebuild.
    for (Canvas* c : _canvases)
        c->SetStructureDirty();
}

const std::vector<Canvas*>& EventSystem::canvases() {
    // Sorting waits until the list is asked for, so several registrations cost one sort. The
    // serial settles equal sorting orders, which keeps the order definite under an unstable sort.
    if (_orderDirty) {
        std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
            return a->serial() < b->serial();
        });
        _orderDirty = false;
    }
    return _canvases;
}

uint64_t EventSystem::RegisterCanvas(Canvas* canvas) {
    // A canvas is listed once even if registered twice, but it gets a new serial each time and so
    // moves behind its equals.
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
    _orderDirty = true;
    return _nextCanvasSerial++;
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Erasing keeps the remaining order, so no new sort is needed.
    std::erase(_canvases, canvas);
}

Graphic* EventSystem::RaycastUI(Vector2 screenPosition) const {
    auto& self = const_cast<EventSystem&>(*this);
    const auto& list = self.canvases();
    // Canvases are drawn in list order, so the last one is on top and is asked first.
    for (size_t i = list.size(); i-- > 0;)
        if (Graphic* g = list[i]->Raycast(screenPosition)) return g;
    return nullptr;
}

bool EventSystem::Raycast(Vector2 screenPosition, RaycastResult& result) const {
    result.Clear();
    result.screenPosition = screenPosition;
    if (Graphic* g = RaycastUI(screenPosition)) {
        result.gameObject = g->gameObject();
        result.graphic = g;
        result.isUI = true;
        return true;
    }
    // The world is tried after the UI has missed, so UI covers the scene. The fields below are set
    // again because the raycaster had the result in its hands.
    if (_worldRaycaster && _worldRaycaster->Raycast(screenPosition, result) && result.isValid()) {
        result.isUI = false;
        result.graphic = nullptr;
        result.screenPosition = screenPosition;
        return true;
    }
    result.Clear();
    result.screenPosition = screenPosition;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerCurrentRaycast.isUI && d->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    // Also finds a slot already released in this frame, so the final state of a pointer can still
    // be read.
    for (const Slot& s : _slots)
        if (s.active && s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

EventSystem::Slot* EventSystem::SlotFor(int pointerId, bool create, bool* created) {
    // Released slots are skipped: a finger id that returns within the same frame starts with fresh
    // data.
    for (Slot& s : _slots)
        if (s.active && !s.released && s.data.pointerId == pointerId) return &s;
    if (!create) return nullptr;
    // With every slot taken the result is nullptr and ProcessTouch ignores the touch.
    for (Slot& s : _slots)
        if (!s.active) {
            s = Slot{};
            s.active = true;
            s.data.pointerId = pointerId;
            if (created) *created = true;
            return &s;
        }
    return nullptr;
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    const auto& list = canvases();
    // Walked by index with the size read anew, so the loop survives a canvas being added during an
    // update.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->UpdateCanvas();

    Input* input = Input::Get();
    for (Slot& s : _slots) {
        // Frees the slots released in the previous frame and clears the marks that show which
        // pointers still have a touch.
        if (s.released) s = Slot{};
        s.seen = false;
    }
    if (input)
        for (const Touch& t : input->touches())
            ProcessTouch(t);
    // A pointer that vanished without an end is released without click or drop.
    for (Slot& s : _slots) {
        if (!s.active || s.seen || s.released) continue;
        // Treated as canceled: a running drag still gets its end event, and the pressed object its
        // up event.
        ProcessRelease(s.data, nullptr, true);
        HandleEnterExit(s.data, nullptr);
        s.released = true;
    }
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool pressed = touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    bool created = false;
    Slot* slot = SlotFor(touch.fingerId, true, &created);
    if (!slot) return;
    slot->seen = true;
    PointerEventData& d = slot->data;
    // A touch first seen without Began also starts from clean data at its own position, so its
    // delta is zero. It has no pressed object and cannot click.
    if (pressed || created) {
        d = PointerEventData{};
        d.pointerId = touch.fingerId;
        d.position = touch.position;
    }
    d.delta = pressed ? Vector2{} : touch.position - d.position;
    d.position = touch.position;
    Raycast(d.position, d.pointerCurrentRaycast);
    GameObject* current = d.currentObject();

    if (pressed) ProcessPress(d, current);
    if (!released) {
        HandleEnterExit(d, current);
        ProcessDrag(d);
        return;
    }
    ProcessRelease(d, current, touch.phase == TouchPhase::Canceled);
    // A lifted finger hovers over nothing, so what it had entered gets its exit here.
    HandleEnterExit(d, nullptr);
    slot->released = true; // readable until the next frame's events
}

void EventSystem::ProcessPress(PointerEventData& d, GameObject* current) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.pressTime = Time::unscaledTime();
    d.clickCount = 1;

    // Enter comes before down, so a handler sees the pointer arrive before it is pressed.
    HandleEnterExit(d, current);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the click handler counts as pressed, as the release compares against
    // this object.
    if (!pressed) pressed = FindHandlerObject<IPointerClickHandler>(current);
    d.pointerPress = pressed;
    d.rawPointerPress = current;
    // Found apart from the pressed object: for a button inside a draggable area, the button is
    // pressed while the area is the drag target.
    d.pointerDrag = FindHandlerObject<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float t = dragThreshold();
        // Squares save the root: with a threshold of 10, a move of (6, 7) gives 85 against 100 and
        // waits, while (8, 7) gives 113 and starts the drag.
        if (d.useDragThreshold && (d.pressPosition - d.position).sqrMagnitude() < t * t) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag that another object takes ends the press: up without a click.
    if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // With the press cleared, the release sends no second up event.
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again, because the handlers called above may have destroyed the drag target.
    if ((drag = d.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(PointerEventData& d, GameObject* current, bool canceled) {
    GameObject* press = d.pointerPress.Get();
    // The order is up, click, drop, end drag; a drop target is therefore served while the drag is
    // still marked as running.
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = FindHandlerObject<IPointerClickHandler>(current);
    // A click needs the same object at press and release, so sliding off a button before lifting
    // cancels it. The up handler may have destroyed the object, hence the last test.
    if (!canceled && press && press == clickHandler && d.eligibleForClick && press->IsAlive())
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (!canceled && d.dragging && current)
        ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.Get();
    if (old == target) return;
    // Objects above both keep the pointer: exits and enters stop at the common ancestor.
    const Transform* common = nullptr;
    // Going from C in A/B/C to D in A/D, the common ancestor is A: C and B get exits, D gets an
    // enter, and A hears nothing.
    if (old && target)
        for (const Transform* t = old->transform(); t; t = t->parent())
            if (target->transform()->IsChildOf(t)) {
                common = t;
                break;
            }
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Switched between the two loops, so exit handlers still see the old object in pointerEnter
    // and enter handlers the new one.
    d.pointerEnter = target;
    for (Transform* t = target ? target->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

} // namespace engine
