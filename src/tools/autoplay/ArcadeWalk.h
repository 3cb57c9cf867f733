#pragma once
// A short factory visit walked with the floating joystick, as a player's
// thumb does: from the worker's spot to the nearest pick-up stack, machine
// hand-over and sell area in turn, standing a moment on each so it can pick
// up, feed, sell, build or upgrade what it can; then the visit is over.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {
class Input;
class Transform;
} // namespace engine

namespace Game::Autoplay {

class ArcadeWalk {
public:
    // Frames the whole walk takes at most.
    int maxFrames = 60 * 20;

    // Picks the places to visit; call when the factory shows.
    void Begin();
    // One frame of walking; true once the walk is over (the finger is lifted then).
    bool Frame(engine::Input& input);

private:
    engine::Ref<engine::Transform> _worker;
    std::vector<engine::Ref<engine::Transform>> _places;
    size_t _next = 0;
    int _frames = 0, _onPlace = 0, _toPlace = 0;
    bool _down = false;
    engine::Vector2 _home;
};

} // namespace Game::Autoplay
