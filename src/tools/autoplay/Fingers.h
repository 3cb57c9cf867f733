#pragma once
// The bot's fingers: presses, moves and releases queued by frame and fed to
// the input system one frame at a time, exactly as a touch screen reports them.
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {
class Input;
}

namespace Game::Autoplay {

class Fingers {
public:
    // A press and release `hold` frames later, starting `after` frames from now.
    void Tap(engine::Vector2 at, int id = 0, int after = 0, int hold = 2);
    // Press at `from`, slide to `to` over `frames` frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames, int id = 0, int after = 0);
    // Feeds what is due this frame; call once before every frame.
    void Frame(engine::Input& input);
    bool Busy() const { return !_events.empty(); }
    void Clear() { _events.clear(); }

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        int frame;
        Kind kind;
        int id;
        engine::Vector2 at;
    };
    std::vector<Event> _events;
    int _frame = 0;
};

} // namespace Game::Autoplay
