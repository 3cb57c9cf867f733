#pragma once
// Steers the runner with touch 0 held down and slid sideways, as a player's
// finger does. The smart policy heads for what is worth taking a few metres
// ahead (money piles and keys, cards it can pay for, most of all cards that
// merge with the crowd, mystery gates) and away from what hurts (obstacles,
// money platforms, cards it cannot pay for, piles that take money); the
// careless one wanders to random offsets. Both dismiss tutorial hints with a
// fresh touch and lift the finger before it leaves the screen.
#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Input;
} // namespace engine

namespace Game {
class FollowersController;
class PlayerController;
} // namespace Game

namespace Game::Autoplay {

class Steering {
public:
    enum class Policy { Smart, Careless };
    Steering(Policy policy, uint32_t seed);

    // One frame of steering for this runner; call before the frame.
    void Frame(engine::Input& input, PlayerController* runner);
    // Lifts the finger (when the run stops or ends).
    void Release(engine::Input& input);

private:
    float Choose(PlayerController* runner);
    float Wander(PlayerController* runner);
    uint32_t Next();

    Policy _policy;
    uint32_t _state;
    PlayerController* _runner = nullptr;
    std::vector<engine::Collider*> _colliders;
    float _fingerX = 0.0f, _homeY = 0.0f;
    bool _down = false, _repress = false;
    float _wanderTarget = 0.0f;
    int _wanderFrames = 0;
};

} // namespace Game::Autoplay
