#pragma once
// Plays the game by itself and asks for pictures at chosen moments: each
// moment waits for its condition, then for a number of frames, then asks
// for a capture under its name. A pilot's finger plays the runner; a tap
// starts the run from the menu and leaves the finish screens. When every
// moment is captured (or the time is up) it asks to quit.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tools/RunnerPilot.h"

namespace engine {
class Input;
}

namespace Game {

class CaptureDirector : public engine::Component {
public:
    struct Moment {
        std::string name;            // the capture's file name without ".png"
        std::function<bool()> ready; // the condition the moment waits for
        int afterFrames = 0;         // frames to wait once it holds
    };

    std::vector<Moment> moments;
    // Asked for each capture with its name; asked to quit at the end (true: every moment captured).
    std::function<void(const std::string&)> capture;
    std::function<void(bool)> quit;
    engine::Input* input = nullptr;
    // Frames before giving up.
    int maxFrames = 60 * 240;
    RunnerPilot pilot;

    // The four pictures of a runner level: the menu, the run, the mystery gate's wheel
    // turning and the end of the road.
    static std::vector<Moment> RunnerMoments();

    int captured() const { return _next; }

protected:
    void Update() override;

private:
    size_t _next = 0;
    int _waited = -1;
    int _frames = 0;
    int _tapFrames = 0;
};

} // namespace Game
