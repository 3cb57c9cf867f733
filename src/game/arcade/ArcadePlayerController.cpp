/*
 * Each frame reads the joystick, reports its deflection to listeners such as the animation, turns
 * the player part of the way and moves it along its facing. Upgrades and riding act as factors on
 * the base speed taken from the settings in Start. Nothing moves while the mode or input is
 * inactive or the stick is near its centre.
 */
#include "game/arcade/ArcadePlayerController.h"

#include <cmath>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/Joystick.h"
#include "game/runner/InputHandler.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace Game {

using engine::Quaternion;
using engine::Vector3;

float ArcadePlayerController::HeadingOf(float x, float y) {
    // The arguments are swapped from the usual order so the angle runs clockwise from up: (1, 0)
    // gives 90, and (-1, 0) gives -90, which wraps to 270.
    float deg = std::atan2(x, y) * 57.29578f;
    return deg < 0.0f ? deg + 360.0f : deg;
}

void ArcadePlayerController::Awake() {
    startPos = transform()->localPosition();
}

void ArcadePlayerController::Start() {
    moveSpeed = CurrentArcadeSettings().playerSpeed;
    // A joystick set earlier through SetJoystick is kept.
    if (!_joystick && InputHandler::Instance) _joystick = InputHandler::Instance->joystick;
}

void ArcadePlayerController::SetPos() {
    // The mover is off during the jump so it can't interfere with the new position, and the
    // gathered fall is dropped so it doesn't carry over.
    if (characterController) characterController->SetEnabled(false);
    transform()->SetLocalPosition(startPos);
    _gravityMove = Vector3::zero();
    if (characterController) characterController->SetEnabled(true);
}

void ArcadePlayerController::UpgradeMount() {
    if (MeshWithMount) MeshWithMount->SetActive(true);
    if (MeshWithoutMount) MeshWithoutMount->SetActive(false);
}

void ArcadePlayerController::UpgradeBag() {
    if (arcadePlayerCarrier) arcadePlayerCarrier->IncreaseRows();
    if (MeshWith2ndBag) MeshWith2ndBag->SetActive(true);
}

void ArcadePlayerController::Update() {
    if (!arcadeIdleController || !arcadeIdleController->isActive) return;
    if (!InputHandler::Instance || !InputHandler::Instance->isActive || !_joystick) {
        // Reporting zero lets the walking animation stop when input is switched off in mid-walk.
        OnMoveSpeedChanged.Raise(0.0f);
        return;
    }
    float x = _joystick->Horizontal(), y = _joystick->Vertical();
    float m = std::sqrt(x * x + y * y);
    if (m < kDeadZone) {
        OnMoveSpeedChanged.Raise(0.0f);
        return;
    }
    OnMoveSpeedChanged.Raise(m);
    float dt = engine::Time::deltaTime();
    _targetAngle = HeadingOf(x, y);
    // Turns by a fraction of the remaining angle: at 0.02 s and speed 5 that is a tenth per frame,
    // so the path curves and the player doesn't snap round.
    transform()->SetRotation(Quaternion::Lerp(
        transform()->rotation(), Quaternion::Euler(0.0f, _targetAngle, 0.0f), dt * angleLerpSpeed));
    Vector3 velocity = transform()->forward() * m;
    if (characterController && characterController->isGrounded()) {
        _gravityMove = Vector3::zero();
    } else {
        engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
        // The fall builds up frame by frame while off the ground and is cleared on landing.
        _gravityMove += (physics ? physics->gravity : Vector3(0, -9.81f, 0)) * dt;
        velocity += _gravityMove;
    }
    float ride = _isRiding ? scooterSpeedMultiplier : 1.0f;
    // At full stick, speed 5, no upgrade and riding at 1.4, a 0.02 s frame moves 5 * 1.4 * 0.02 =
    // 0.14 m.
    Vector3 motion = velocity * (moveSpeed * _moveSpeedMultiplier * ride * dt);
    if (characterController)
        characterController->Move(motion);
    else
        transform()->SetPosition(transform()->position() + motion);
}

} // namespace Game
