#pragma once
// Plays the runner with a finger, as a player would: it holds touch 0 down
// and slides it so the runner heads for what is worth taking a few metres
// ahead (money piles, cards it can pay for) and away from what hurts
// (obstacles, money platforms, cards it cannot pay for, bad piles). It
// dismisses tutorial hints with a fresh touch. Tests, screenshots and
// demos drive real levels with it; it reads the game and feeds the input
// system, nothing else.
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {
class Collider;
class Input;
} // namespace engine

namespace Game {

class PlayerController;

class RunnerPilot {
public:
    // Metres ahead that count, and the pixels the finger moves at most per frame.
    float lookAhead = 11.0f;
    float maxPixelsPerFrame = 45.0f;
    // Where the finger goes down (screen pixels; negative: a third of the way up the screen's middle).
    engine::Vector2 home{-1.0f, -1.0f};
    // Take cards (false: pass between them).
    bool takeCards = true;

    // One frame of play: call before each frame step, with the input the host feeds.
    void Frame(engine::Input& input);
    // The offset the pilot heads for now.
    float target() const { return _target; }
    void Release(engine::Input& input);

private:
    enum class Want { Avoid, Take };
    struct Thing {
        engine::Collider* collider;
        Want want;
        float weight;
    };
    void Scan(PlayerController* runner);
    float Choose(PlayerController* runner);

    PlayerController* _runner = nullptr;
    std::vector<engine::Collider*> _colliders;
    float _target = 0.0f;
    float _fingerX = 0.0f;
    bool _down = false;
    bool _repress = false;
};

} // namespace Game
