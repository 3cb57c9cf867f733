#pragma once
// The game's one random generator (xoshiro128**). The host seeds it; the same
// seed gives the same sequence on every platform.
#include <cstdint>

#include "platform/math/Quaternion.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t NextUInt();
    // [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1] inclusive.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    struct State {
        uint32_t s[4];
    };
    static State state();
    static void SetState(State s);
};

} // namespace engine
