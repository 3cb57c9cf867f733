#pragma once
// The look of a guide hint while it shows: the arrow bounces over the watched
// object, the floor ring breathes and the label bobs gently, on real time so
// a paused game still shows a living hint.
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace Game {

class TutorialHint : public engine::Component {
public:
    static constexpr float kBounceHeight = 0.35f;
    static constexpr float kBouncePerSecond = 1.6f;

    engine::Transform* arrow = nullptr;
    engine::Transform* ring = nullptr;
    engine::Transform* label = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 _arrowAt, _labelAt;
    float _phase = 0.0f;
};

} // namespace Game
