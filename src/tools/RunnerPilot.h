#pragma once
// Plays the runner with a finger, as a player would: while a run is on it
// steers with the autoplay bot's smart steering (touch 0 held down and slid
// towards piles and cards it can pay for, away from obstacles, money
// platforms, cards it cannot pay for and bad piles), and lifts the finger
// otherwise. Tests, screenshots and demos drive real levels with it; it reads
// the game and feeds the input system, nothing else.
#include "tools/autoplay/Steering.h"

namespace engine {
class Input;
}

namespace Game {

class RunnerPilot {
public:
    RunnerPilot();

    // The steering it plays with (look-ahead, finger speed, where the finger goes down, cards).
    Autoplay::Steering steering;

    // One frame of play: call before each frame step, with the input the host feeds.
    void Frame(engine::Input& input);
    // The offset the pilot heads for now.
    float target() const { return steering.target(); }
    void Release(engine::Input& input) { steering.Release(input); }
};

} // namespace Game
