/*
 * Supplies random numbers from one shared xoshiro128** state. Every draw goes through NextUInt and
 * moves the sequence on for all later callers, so equal results need the same seed and the same
 * order of calls.
 */
#include "platform/core/Random.h"

namespace engine {

namespace {
Random::State g_state{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u}};

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    for (uint32_t& s : g_state.s)
        s = SplitMix(x);
    // An all-zero state would stay zero for good, since the step only shifts, rotates and XORs.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the difference can overflow int. The high 32 bits of the product scale
    // the draw to the span: for 0 to 10, a draw of 0x80000000 gives 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

float Random::value() {
    // The 24 bits fit a float exactly, and this divisor makes both 0 and 1 possible results.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

// Redraws until a point of the square lands in the circle, which keeps the spread even but uses a
// varying number of draws.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    Vector3 axis = onUnitSphere();
    return Quaternion::AngleAxis(Range(0.0f, 360.0f), axis);
}

Random::State Random::state() {
    return g_state;
}
void Random::SetState(State s) {
    g_state = s;
}

} // namespace engine
