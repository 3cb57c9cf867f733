#pragma once
// Walks the arcade player by the joystick while the mode is active: it turns
// towards the joystick's direction and walks where it faces, through the
// engine's character mover, so it slides along walls and machines.
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace engine {
class CharacterController;
class GameObject;
} // namespace engine

namespace Game {

class ArcadeIdleController;
class Joystick;
class ArcadePlayerCarrier;

class ArcadePlayerController : public engine::Component {
public:
    engine::Event<float> OnMoveSpeedChanged;

    engine::CharacterController* characterController = nullptr;
    ArcadePlayerCarrier* arcadePlayerCarrier = nullptr;
    ArcadeIdleController* arcadeIdleController = nullptr;
    engine::GameObject* MeshWith2ndBag = nullptr;
    engine::GameObject* MeshWithMount = nullptr;
    engine::GameObject* MeshWithoutMount = nullptr;
    float moveSpeed = 1.0f;
    float angleLerpSpeed = 5.0f;
    float scooterSpeedMultiplier = 1.4f; // riding the scooter is this much faster
    engine::Vector3 startPos;

    static constexpr float kDeadZone = 0.1f;

    void SetPos();
    void UpdateMoveSpeed(int level) { _moveSpeedMultiplier = 1.0f + 0.075f * static_cast<float>(level); }
    void UpgradeMount();
    // On the scooter the player moves scooterSpeedMultiplier times faster.
    void SetRiding(bool riding) { _isRiding = riding; }
    bool isRiding() const { return _isRiding; }
    void UpgradeBag();
    float moveSpeedMultiplier() const { return _moveSpeedMultiplier; }
    float targetAngle() const { return _targetAngle; }
    // The joystick it reads (the input handler's, taken when it starts).
    void SetJoystick(Joystick* joystick) { _joystick = joystick; }
    // Compass heading of a joystick direction: 0 up, 90 right, 180 down, 270 left.
    static float HeadingOf(float x, float y);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Joystick* _joystick = nullptr;
    engine::Vector3 _gravityMove;
    float _targetAngle = 0.0f;
    float _moveSpeedMultiplier = 1.0f;
    bool _isRiding = false;
};

} // namespace Game
