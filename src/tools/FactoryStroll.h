#pragma once
// A factory visit that never ends, walked with the floating joystick: in turn a
// pick-up stack, a machine's hand-over, a machine's output, a seller, a coin
// stack and the open building site, each picked at random among those standing
// and stood on for a moment. Used to play long unattended visits (the kill and
// restore check).
#include <cstdint>
#include <random>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Input;
class Transform;
} // namespace engine

namespace Game {

class FactoryStroll {
public:
    explicit FactoryStroll(uint32_t seed) : _random(seed) {}
    // One frame: steers towards the current place or stands on it. screen: pixels.
    void Frame(engine::Input& input, engine::Vector2 screen);

private:
    bool PickNext();
    void Lift(engine::Input& input);

    std::mt19937 _random;
    engine::Ref<engine::Transform> _place;
    engine::Vector3 _target;
    int _step = 0, _frames = 0, _stood = 0;
    bool _down = false;
    engine::Vector2 _home;
};

} // namespace Game
