#pragma once
// Reveals one decoration with its dissolve material: "_Cutoff" runs from
// cutOffStart (hidden) to cutOffEnd (shown) by the paid share of its price,
// with a shake while it grows and a spin and sparkle once it is whole.
#include <memory>

#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/Tween.h"

namespace engine {
class Material;
class ParticleSystem;
} // namespace engine

namespace Game {

class DecorTransitionController : public engine::Component {
public:
    static constexpr float kRevealSeconds = 1.0f;

    engine::ParticleSystem* unlockParticle = nullptr;
    // With the engine's dissolve material the reveal runs over the model's height as
    // "_Cutoff" goes from 0 to 1, so the automatic range is simply 0..1.
    bool autoCalculateCutOff = true;
    float cutOffStart = 0.0f;
    float cutOffEnd = 1.0f;
    std::shared_ptr<engine::Material> material; // the decoration's own dissolve material

    void FadeIn(float percent);
    void FadeOut();
    float cutoff() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetCutoff(float v);
    engine::Tween _tween;
    engine::Tween _shakeTween;
    engine::Quaternion _startRotation;
};

} // namespace Game
