/*
 * Drives all the hint's parts from one phase, counted in arrow bounces, as offsets from the rest
 * positions taken in Awake, so nothing drifts.
 */
#include "game/arcade/guides/TutorialHint.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Game {

void TutorialHint::Awake() {
    if (arrow) _arrowAt = arrow->localPosition();
    if (label) _labelAt = label->localPosition();
}

void TutorialHint::OnEnable() {
    _phase = 0.0f;
}

void TutorialHint::Update() {
    _phase += engine::Time::unscaledDeltaTime() * kBouncePerSecond;
    // Keeps the phase small enough for float precision. The slowest wave makes 500 whole turns in
    // 1000, so no part jumps.
    if (_phase > 1000.0f) _phase -= 1000.0f;
    constexpr float kTau = 6.2831853f;
    // A ball's bounce: quick off the ground, slow at the top.
    const float s = std::fabs(std::sin(_phase * kTau * 0.5f));
    if (arrow) arrow->SetLocalPosition(_arrowAt + engine::Vector3(0.0f, kBounceHeight * s, 0.0f));
    if (ring) {
        const float k = 1.0f + 0.08f * std::sin(_phase * kTau);
        ring->SetLocalScale({k, 1.0f, k});
    }
    if (label)
        label->SetLocalPosition(_labelAt +
                                engine::Vector3(0.0f, 0.05f * std::sin(_phase * kTau * 0.5f), 0.0f));
}

} // namespace Game
