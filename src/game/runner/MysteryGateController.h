#pragma once
// A mystery gate: when the runner reaches it the run stops, the box opens
// and grows, a prize wheel with a pin is shown and turned by a random whole
// number of tenth-turns over turnDuration seconds; then the run goes on and,
// 1.5 s after the wheel stopped, the monster of the sector under the pin is
// won: it joins the runner's crowd (OnPrizeWon announces it). The prize depends only on the
// wheel's final angle; the pin's swinging and ticking are for show.
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/animation/AnimationHash.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Animator;
}

namespace Game {

class PlayerController;
class TransparencyController;

class MysteryGateController : public engine::Component {
public:
    static constexpr int Open = engine::AnimatorStringToHash("Open");
    // Seconds of game time of the sequence's steps.
    static constexpr float kOpenScaleTime = 1.0f;
    static constexpr float kPinShowDelay = 1.0f;
    static constexpr float kStopWheelDelay = 1.5f;
    static constexpr float kTransparentDelay = 0.33f;
    static constexpr float kPrizeDelay = 1.5f;

    // The wheel stopped on a slot and its prize is won: (kind, gate).
    static inline engine::Event<FollowerType, MysteryGateController*> OnPrizeWon;
    // The pin touched a peg of the turning wheel.
    static inline engine::Event<> OnPinTicked;

    engine::Animator* animator = nullptr;
    engine::Transform* wheel = nullptr;
    engine::Transform* pin = nullptr;
    engine::GameObject* pinParent = nullptr;
    // The box; hidden when the gate has no see-through look.
    engine::GameObject* box = nullptr;
    // Turns the gate see-through once the run goes on.
    TransparencyController* transparency = nullptr;
    std::vector<FollowerType> rewards;
    float maxTurns = 2.0f;
    float turnDuration = 5.0f;
    // The runner that opened the gate; it runs again when the wheel stops.
    PlayerController* playerController = nullptr;

    void AnimateBoxOpen();
    void StopWheel();
    // The wheel slot under the pin, 0..3.
    int CheckIndex() const;
    // The slot of a wheel roll angle in degrees.
    static int SlotOfAngle(float rollDegrees);
    // The end angle of a wheel turn for a random draw r in [0, 1].
    static float EndAngle(float maxTurns, float r);

    bool isBoxOpen() const { return _isBoxOpen; }
    bool isTurning() const { return _isTurning; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool _isBoxOpen = false;
    bool _isTurning = false;
    bool _resolved = false;
    float _lastPegAngle = 0.0f;
};

} // namespace Game
