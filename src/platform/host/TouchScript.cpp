/*
 * Turns taps and straight-line drags into pointer events stamped with frame numbers, then replays
 * into an Input those whose frame equals the one asked for. Events stay in the order they were
 * added, so calls that share a frame reach Input in that order.
 */
#include "platform/host/TouchScript.h"

#include "platform/input/Input.h"

namespace engine {

void TouchScript::Tap(int frame, Vector2 position, int holdFrames, int id) {
    Add(frame, Kind::Down, id, position);
    Add(frame + (holdFrames < 1 ? 1 : holdFrames), Kind::Up, id, position);
}

void TouchScript::Drag(int frame, Vector2 from, Vector2 to, int frames, int id) {
    if (frames < 1) frames = 1;
    Add(frame, Kind::Down, id, from);
    // With frames = 4 the moves land at 1/4, 1/2, 3/4 and the end point, and the release follows
    // on frame + 5.
    for (int i = 1; i <= frames; ++i)
        Add(frame + i, Kind::Move, id,
            Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    Add(frame + frames + 1, Kind::Up, id, to);
}

void TouchScript::Apply(int frame, Input& input) const {
    for (const Event& e : _events) {
        if (e.frame != frame) continue;
        switch (e.kind) {
        case Kind::Down:
            input.PointerDown(e.id, e.position);
            break;
        case Kind::Move:
            input.PointerMove(e.id, e.position);
            break;
        case Kind::Up:
            input.PointerUp(e.id, e.position);
            break;
        }
    }
}

int TouchScript::LastFrame() const {
    // An empty script gives -1.
    int last = -1;
    for (const Event& e : _events)
        last = e.frame > last ? e.frame : last;
    return last;
}

} // namespace engine
