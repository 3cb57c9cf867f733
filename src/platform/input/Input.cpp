/*
 * Buffers raw pointer calls in a fixed table of slots, then in the frame's Input phase turns them
 * into the touch list and, from pointer 0, the mouse state. The static queries read those results
 * through the current world and give zero, false or a default touch when there is none. Screen
 * size and DPI live apart from this, in one record shared by all worlds.
 */
#include "platform/input/Input.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = Input::kFallbackDpi;
};
ScreenState g_screen;
} // namespace

Input::Raw* Input::Find(int id) {
    for (Raw& r : _raw)
        if (r.id == id) return &r;
    return nullptr;
}

// A press for an id already in the table restarts its slot; otherwise it takes a free one, marked
// by a negative id, so callers must pass ids of 0 or more. With all ten slots in use the press is
// dropped.
void Input::PointerDown(int id, Vector2 position) {
    Raw* r = Find(id);
    if (!r) {
        for (Raw& slot : _raw)
            if (slot.id < 0) {
                r = &slot;
                break;
            }
    }
    if (!r) return;
    *r = {};
    r->id = id;
    r->position = r->start = r->lastFramePosition = position;
    r->down = true;
    r->began = true;
}

void Input::PointerMove(int id, Vector2 position) {
    if (Raw* r = Find(id); r && r->down) r->position = position;
}

// Only marks the release. The slot stays taken until OnPhase has reported Ended.
void Input::PointerUp(int id, Vector2 position) {
    if (Raw* r = Find(id); r && r->down) {
        r->position = position;
        r->released = true;
    }
}

void Input::CancelAll() {
    for (Raw& r : _raw)
        if (r.id >= 0) r.released = true;
}

void Input::SetScreen(int width, int height, float dpi) {
    g_screen.width = width > 0 ? width : 1;
    g_screen.height = height > 0 ? height : 1;
    // A DPI of 1 or less, or NaN, becomes the fallback.
    g_screen.dpi = dpi > 1.0f ? dpi : kFallbackDpi;
}

void Input::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    _touches.clear();
    float dt = Time::unscaledDeltaTime();
    bool wasHeld = _mouseHeld;
    for (Raw& r : _raw) {
        if (r.id < 0) continue;
        Touch t;
        t.fingerId = r.id;
        t.position = r.position;
        t.rawPosition = r.start;
        t.deltaTime = dt;
        // Began is checked before the release, so a tap that starts and ends between two frames
        // reports Began now and Ended on the next frame.
        if (!r.reported) {
            t.phase = TouchPhase::Began;
            r.reported = true;
            t.deltaPosition = {};
        } else if (r.released) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = r.position - r.lastFramePosition;
        } else {
            t.deltaPosition = r.position - r.lastFramePosition;
            t.phase = t.deltaPosition.sqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        r.lastFramePosition = r.position;
        r.began = false;
        _touches.push_back(t);
        if (r.id == 0) _mouse = r.position;
        // Frees the slot once its Ended touch has been copied into the list.
        if (t.phase == TouchPhase::Ended) r.id = -1;
    }
    const Touch* t0 = nullptr;
    for (const Touch& t : _touches)
        if (t.fingerId == 0) t0 = &t;
    _mouseHeld = t0 && t0->phase != TouchPhase::Ended && t0->phase != TouchPhase::Canceled;
    _mouseDown = t0 && t0->phase == TouchPhase::Began;
    // Also reports a release when pointer 0 was held last frame but is no longer listed.
    _mouseUp = (t0 && t0->phase == TouchPhase::Ended) || (wasHeld && !t0);
}

Input* Input::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<Input>() : nullptr;
}

int Input::touchCount() {
    Input* i = Get();
    return i ? static_cast<int>(i->_touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    Input* i = Get();
    if (!i || index < 0 || index >= static_cast<int>(i->_touches.size())) return {};
    return i->_touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    Input* i = Get();
    return i && button == 0 && i->_mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    Input* i = Get();
    return i && button == 0 && i->_mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    Input* i = Get();
    return i && button == 0 && i->_mouseUp;
}
Vector2 Input::mousePosition() {
    Input* i = Get();
    return i ? i->_mouse : Vector2{};
}
Vector2 Input::keyAxes() {
    Input* i = Get();
    return i ? i->_keyAxes : Vector2{};
}

int Screen::width() {
    return g_screen.width;
}
int Screen::height() {
    return g_screen.height;
}
float Screen::dpi() {
    return g_screen.dpi;
}

} // namespace engine
