#pragma once
// Scripted pointer input for the headless host: events keyed by frame number.
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Input;

class TouchScript {
public:
    enum class Kind { Down, Move, Up };
    struct Event {
        int frame;
        Kind kind;
        int id;
        Vector2 position;
    };

    void Add(int frame, Kind kind, int id, Vector2 position) {
        _events.push_back({frame, kind, id, position});
    }
    // Press at frame, release `holdFrames` later.
    void Tap(int frame, Vector2 position, int holdFrames = 2, int id = 0);
    // Press at `from`, move in a straight line over `frames`, release at `to`.
    void Drag(int frame, Vector2 from, Vector2 to, int frames, int id = 0);
    // Feeds every event scheduled for `frame` into input.
    void Apply(int frame, Input& input) const;
    bool Empty() const { return _events.empty(); }
    int LastFrame() const;
    void Clear() { _events.clear(); }

private:
    std::vector<Event> _events;
};

} // namespace engine
