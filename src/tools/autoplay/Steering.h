#pragma once
// Steers the runner with touch 0 held down and slid sideways, as a player's
// finger does. The smart policy heads for what is worth taking a few metres
// ahead (money piles and keys, cards it can pay for, most of all cards that
// merge with the crowd, mystery gates) and away from what hurts (obstacles,
// money platforms, cards it cannot pay for, piles that take money); the
// careless one wanders to random offsets. Both dismiss tutorial hints with a
// fresh touch and lift the finger before it leaves the screen.
//
// The road's objects are read once per runner (when it first steers) and
// sorted by kind; a new aim is chosen every few frames, and the finger slides
// towards the last aim on the frames between.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Collider;
class Input;
} // namespace engine

namespace Game {
class CardController;
class CollectableController;
class PlayerController;
} // namespace Game

namespace Game::Autoplay {

class Steering {
public:
    enum class Policy { Smart, Careless };
    Steering(Policy policy, uint32_t seed);

    // Metres ahead that count when choosing an aim.
    float lookAhead = 11.0f;
    // Pixels the finger slides at most in one frame.
    float maxPixelsPerFrame = 45.0f;
    // Where the finger goes down, as a share of the screen's height from the bottom.
    float homeHeight = 0.36f;
    // Take cards it can pay for (false: pass between all cards).
    bool takeCards = true;
    // A new aim every this many frames (1: every frame).
    int planEvery = 3;
    // The aim is off by up to this many metres either way, afresh each time it is chosen, as
    // a person's finger is (0: exact).
    float aimNoise = 0.0f;

    // One frame of steering for this runner; call before the frame.
    void Frame(engine::Input& input, PlayerController* runner);
    // Lifts the finger (when the run stops or ends).
    void Release(engine::Input& input);
    // The offset across the road it heads for now.
    float target() const { return _target; }

private:
    enum class Kind : uint8_t { Card, Pile, Gate, Hurt };
    struct Thing {
        engine::Collider* collider;
        engine::Ref<engine::Collider> alive;
        Kind kind;
        CardController* card;
        CollectableController* pile;
    };
    void Scan(PlayerController* runner);
    float Choose(PlayerController* runner);
    float Wander();
    uint32_t Next();

    Policy _policy;
    uint32_t _state;
    // The runner the road was read for; a handle, since a new runner may take a dead one's address.
    engine::Ref<PlayerController> _runner;
    std::vector<Thing> _things;
    float _fingerX = 0.0f, _homeY = 0.0f;
    float _target = 0.0f;
    int _sincePlan = 0;
    bool _down = false, _repress = false;
    float _wanderTarget = 0.0f;
    int _wanderFrames = 0;
};

} // namespace Game::Autoplay
