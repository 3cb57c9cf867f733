/*
 * Turns taps and drags into press, move and release events stamped with frame numbers, and hands
 * the due ones to the input. Both gestures only append to one shared queue, so fingers with
 * different ids can overlap. Frame drains that queue against a counter that it alone advances.
 */
#include "tools/autoplay/Fingers.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace Game::Autoplay {

void Fingers::Tap(engine::Vector2 at, int id, int after, int hold) {
    _events.push_back({_frame + after, Kind::Down, id, at});
    _events.push_back({_frame + after + std::max(1, hold), Kind::Up, id, at});
}

// With 4 frames from x 0 to 8 the moves land on 2, 4, 6 and 8, and the release follows one frame
// after the last.
void Fingers::Drag(engine::Vector2 from, engine::Vector2 to, int frames, int id, int after) {
    frames = std::max(1, frames);
    const int start = _frame + after;
    _events.push_back({start, Kind::Down, id, from});
    for (int i = 1; i <= frames; ++i)
        _events.push_back(
            {start + i, Kind::Move, id,
             engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames))});
    _events.push_back({start + frames + 1, Kind::Up, id, to});
}

void Fingers::Frame(engine::Input& input) {
    size_t kept = 0;
    for (size_t i = 0; i < _events.size(); ++i) {
        const Event& e = _events[i];
        if (e.frame > _frame) {
            // Events not yet due close up towards the front, keeping their order, so a press still
            // goes out before its own moves and release.
            _events[kept++] = e;
            continue;
        }
        switch (e.kind) {
        case Kind::Down:
            input.PointerDown(e.id, e.at);
            break;
        case Kind::Move:
            input.PointerMove(e.id, e.at);
            break;
        case Kind::Up:
            input.PointerUp(e.id, e.at);
            break;
        }
    }
    _events.resize(kept);
    ++_frame;
}

} // namespace Game::Autoplay
