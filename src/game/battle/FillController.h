#pragma once
// The radial fill meter of a card bought with coins. The fill lives in the
// material's "_Arc1" (degrees of the arc still unfilled, 360 when empty, as the
// card art is tuned); the sprite renderer draws the filled sweep from the top.
#include "platform/core/World.h"

namespace engine {
class SpriteRenderer;
}

namespace Game {

class FillController : public engine::Component {
public:
    static constexpr const char* kArcProperty = "_Arc1";

    engine::SpriteRenderer* renderer = nullptr;
    // 0 to 1 and beyond.
    float fillPercent = 0.0f;

    // Tweens fillPercent up by percent over duration seconds; true when the value at the
    // moment of the call plus percent is at least 1.
    bool Fill(float percent, float duration);

protected:
    void Awake() override;

private:
    void Apply(float value);
};

} // namespace Game
