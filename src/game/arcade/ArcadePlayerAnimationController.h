#pragma once
// Drives the arcade player's animator: "MoveSpeed" from the walking speed,
// "Carry" while the stack holds anything, "Upgrade" for a moment after an
// upgrade.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace Game {

class ArcadePlayerCarrier;
class ArcadePlayerController;

class ArcadePlayerAnimationController : public engine::Component {
public:
    static constexpr int MoveSpeed = 0, Carry = 1, Upgrade = 2; // indices of kParameterNames
    static constexpr const char* kParameterNames[] = {"MoveSpeed", "Carry", "Upgrade"};

    engine::Animator* animator = nullptr;
    ArcadePlayerController* playerController = nullptr;
    ArcadePlayerCarrier* arcadePlayerCarrier = nullptr;
    engine::GameObject* scooter = nullptr;

    void UpgradeAnim();
    bool isRiding() const { return _isRiding; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSpeed(float speed);
    void OnCount(int count);
    bool _isRiding = false;
    void ReadRiding();
    engine::EventToken _speedToken, _countToken, _scooterToken;
};

} // namespace Game
