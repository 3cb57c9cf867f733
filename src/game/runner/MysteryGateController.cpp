/*
 * Runs the gate as a chain of delayed tweens: opening the box schedules the wheel's turn, and the
 * end of that turn hands the camera and the runner back and schedules the fade and the prize. The
 * end angle is drawn before the turn starts, and the prize slot is computed from that same number,
 * so the animation cannot change the result. Three flags keep the chain from starting twice, and
 * the per-frame update only moves the pin.
 */
#include "game/runner/MysteryGateController.h"

#include <cmath>

#include "common/TransparencyController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/HapticManager.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"

namespace Game {

namespace {
constexpr float kPegSpacing = 36.0f; // degrees of wheel roll between two pegs
constexpr float kPinKick = 28.0f;    // degrees a peg pushes the pin aside
constexpr float kPinReturn = 240.0f; // degrees per second the pin swings back

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

CameraController* Rig() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->cameraController : nullptr;
}
} // namespace

// Sectors are 90 degrees wide and start at 20: 20 to 110 is slot 0, 110 to 200 slot 1, 200 to 290
// slot 2, and the rest, across zero, slot 3. A roll of 0 becomes -20, then 340, and 340 / 90
// truncates to 3.
int MysteryGateController::SlotOfAngle(float rollDegrees) {
    float a = Wrap360(rollDegrees) - 20.0f;
    if (a < 0.0f) a += 360.0f;
    int slot = static_cast<int>(a / 90.0f);
    return slot > 3 ? 3 : slot;
}

// Truncating to whole steps of 36 degrees keeps the wheel off the sector borders. With turns 2 and
// r 0.37, 23.7 becomes 23 steps or 828 degrees, which wraps to 108 and lands in slot 0. For whole
// turns the ten stops are shared unevenly: slots 0 and 2 get three each, slots 1 and 3 two each.
float MysteryGateController::EndAngle(float turns, float r) {
    const float steps = turns * 10.0f + r * 10.0f;
    return static_cast<float>(static_cast<int>(steps)) * 36.0f;
}

int MysteryGateController::CheckIndex() const {
    return wheel ? SlotOfAngle(wheel->eulerAngles().z) : 0;
}

void MysteryGateController::OnDestroy() {
    // The tween callbacks capture this, so the tweens on the wheel, on the transform and those
    // targeted at this must all end before the gate is gone.
    if (wheel) engine::Tweens::Kill(wheel);
    engine::Tweens::Kill(transform());
    engine::Tweens::Kill(this);
}

void MysteryGateController::AnimateBoxOpen() {
    if (_isBoxOpen) return;
    _isBoxOpen = true;
    if (CameraController* rig = Rig()) rig->ActivateMysteryGateCamera(transform());
    if (animator) animator->SetTrigger(Open);
    engine::Tweens::ScaleTo(transform(), 2.0f, kOpenScaleTime).SetEase(engine::Ease::OutBack);
    engine::Tweens::DelayedCall(kPinShowDelay, [this] {
        if (pinParent) pinParent->SetActive(true);
    }).SetTarget(this);
    engine::Tweens::DelayedCall(kStopWheelDelay, [this] { StopWheel(); }).SetTarget(this);
}

void MysteryGateController::StopWheel() {
    // _resolved stays set after the turn, so a gate gives its prize only once.
    if (!wheel || _isTurning || _resolved) return;
    _isTurning = true;
    _lastPegAngle = wheel->localEulerAngles().z;
    const float end = EndAngle(maxTurns, engine::Random::Range(0.0f, 1.0f));
    engine::Tweens::LocalRotateTo(wheel, engine::Vector3(0.0f, 0.0f, end), turnDuration,
                                  engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this, end] {
            _isTurning = false;
            _resolved = true;
            if (pin) pin->SetLocalRotation(engine::Quaternion::identity());
            if (CameraController* rig = Rig()) rig->ActivateCamera(CameraController::CameraType::GameCamera);
            if (PlayerController* runner = playerController) runner->StartPlayer();
            engine::Tweens::DelayedCall(kTransparentDelay, [this] {
                if (transparency)
                    transparency->MakeObjectTransparent();
                else if (box)
                    box->SetActive(false);
            }).SetTarget(this);
            const int slot = SlotOfAngle(end);
            engine::Tweens::DelayedCall(kPrizeDelay, [this, slot] {
                // A slot without an entry in rewards counts as None: it is still announced, but no
                // follower is added.
                const FollowerType prize = slot < static_cast<int>(rewards.size())
                                               ? rewards[static_cast<size_t>(slot)]
                                               : FollowerType::None;
                OnPrizeWon.Raise(prize, this);
                FollowersController* crowd =
                    playerController ? playerController->GetComponent<FollowersController>() : nullptr;
                if (crowd && prize != FollowerType::None) crowd->AddFollower(prize);
                gameObject()->SetActive(false);
            }).SetTarget(this);
        });
}

void MysteryGateController::Update() {
    if (!_isBoxOpen || !pin) return;
    float roll = Wrap360(pin->localEulerAngles().z);
    // A signed roll lets the pin return the short way: 350 becomes -10 and swings up to 0.
    if (roll > 180.0f) roll -= 360.0f;
    if (_isTurning && wheel) {
        // A peg passing the pin kicks it aside: one tick per peg.
        const float angle = wheel->localEulerAngles().z;
        // Wrapping keeps the distance right when the wheel passes 360: from 350 to 26 gives -324,
        // which wraps to 36 and counts as a peg.
        float moved = Wrap360(angle - _lastPegAngle);
        if (moved >= kPegSpacing) {
            _lastPegAngle = angle;
            roll = kPinKick;
            HapticManager::Haptic(engine::HapticType::LightImpact);
            OnPinTicked.Raise();
        }
    }
    const float back = kPinReturn * engine::Time::deltaTime();
    // The step is clamped at zero so the pin does not swing past its rest; a full kick of 28
    // degrees fades in about 0.12 s.
    roll = roll > back ? roll - back : (roll < -back ? roll + back : 0.0f);
    // The pin swings only in the wheel's plane: a pure roll.
    pin->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, roll));
}

} // namespace Game
