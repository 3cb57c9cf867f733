/*
 * Each frame, Step turns speed into distance along the current spline, places the root there, and
 * then moves the child transforms sideways. Movement needs both isActive and a non-zero
 * _currentSpeed: the hub's start event sets both, its finish event clears only isActive, and timed
 * stops change only the speed. The splines must be set before Start, which picks the first one and
 * places the runner. Contacts steer the pace from outside through speedMultiplier.
 */
#include "game/runner/PlayerController.h"

#include <algorithm>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/CameraController.h"
#include "game/runner/InputHandler.h"
#include "game/runner/PlayerAnimationController.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Mathf;

namespace {
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
} // namespace

void PlayerController::Start() {
    if (GameplayController* gc = Hub()) {
        // Remembered because the tokens belong to this hub; OnDestroy unsubscribes only if the
        // same one is still current.
        _hub = gc;
        _startedToken = gc->OnGameplayStarted.Subscribe([this] { StartPlayer(); });
        _finishedToken = gc->OnGameplayFinished.Subscribe([this](bool success) { StopPlayer(success); });
    }
    // Both speeds are overwritten here, so values set on the fields before Start do not last.
    moveSpeed = RemoteConfigValues::moveSpeed;
    horizontalSpeed = kSteeringGain;
    _splineIndex = 0;
    splineComputer = splineList.empty() ? nullptr : splineList.front();
    if (!splineComputer)
        engine::Log::Error("The runner has no road to run on: the level has no road splines");
    _getInput = true;
    _currentSpeed = 0.0f;
    PositionPlayerInitially(startDistance);
    if (GameplayController* gc = Hub(); gc && gc->cameraController)
        gc->cameraController->SetCameraTargets(tracker);
    _started = true;
}

void PlayerController::OnDestroy() {
    if (GameplayController* gc = Hub(); gc && gc == _hub) {
        gc->OnGameplayStarted.Unsubscribe(_startedToken);
        gc->OnGameplayFinished.Unsubscribe(_finishedToken);
    }
    // The tween writes into _currentSpeed, a field of this object, so it must not outlive it.
    _speedTween.Kill();
    if (player) engine::Tweens::Kill(player);
    if (tracker) engine::Tweens::Kill(tracker);
    if (tracker2) engine::Tweens::Kill(tracker2);
    engine::Tweens::Kill(this);
}

void PlayerController::StartPlayer() {
    isActive = true;
    _speedTween.Kill();
    _currentSpeed = moveSpeed;
    // Keeps steering off when a start happens on the finish road: with 3 splines, index 2 gives 3
    // >= 3 and a gain of 0. A single-spline road is therefore never steered.
    _horizontalCurrentSpeed = _splineIndex + 1 >= static_cast<int>(splineList.size()) && !splineList.empty()
                                  ? 0.0f
                                  : horizontalSpeed;
    if (animationController) animationController->AnimateWalk();
    OnPlayerContinued.Raise();
}

void PlayerController::StopPlayer(bool) {
    // Ignores the outcome and leaves _currentSpeed alone, so a timed slow-down already running
    // still finishes.
    isActive = false;
}

void PlayerController::StopPlayer(float time, bool animate) {
    // An earlier speed tween would keep writing _currentSpeed against the new value. isActive
    // stays true, so Step still moves the runner while it slows.
    _speedTween.Kill();
    if (time <= 0.0f)
        _currentSpeed = 0.0f;
    else
        _speedTween = engine::Tweens::To(&_currentSpeed, 0.0f, time).SetTarget(this);
    if (animate) OnPlayerStopped.Raise();
}

void PlayerController::ContinuePlayer(float time) {
    // Restores the speed only. After StopPlayerWithIdleAnim the runner also needs StartPlayer,
    // which sets isActive again.
    _speedTween.Kill();
    if (time <= 0.0f)
        _currentSpeed = moveSpeed;
    else
        _speedTween = engine::Tweens::To(&_currentSpeed, moveSpeed, time).SetTarget(this);
}

void PlayerController::StopPlayerWithIdleAnim() {
    isActive = false;
    if (animationController) animationController->AnimateIdle();
    OnPlayerStopped.Raise();
}

void PlayerController::SetSideways(engine::Transform* t, float x) {
    if (!t) return;
    engine::Vector3 p = t->localPosition();
    p.x = x;
    t->SetLocalPosition(p);
}

void PlayerController::PositionPlayerInitially(float distance) {
    _totalTravel = distance;
    _splineLength = splineComputer ? splineComputer->length() : 0.0f;
    _percent = splineComputer ? splineComputer->Travel(0.0, _totalTravel) : 0.0;
    PlaceOnSpline();
    // Face the road a little ahead.
    if (splineComputer) {
        engine::Vector3 ahead = splineComputer->EvaluatePosition(std::min(_percent + 0.005, 1.0));
        engine::Vector3 here = transform()->position();
        // Skipped when both points practically coincide, as at the road's end, because there is no
        // direction to face.
        if ((ahead - here).sqrMagnitude() > 1e-8f) transform()->LookAt(ahead);
    }
    const float x = player ? player->localPosition().x : 0.0f;
    SetSideways(tracker2, x);
    // The camera target follows only part of the offset: with x at 2 and trackerCoef at 0.5 it
    // sits at 1.
    SetSideways(tracker, x * trackerCoef);
    // Put on the road, not run there: the way from where the runner was made is no
    // path through the road's objects.
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders)
        c->SkipSweep();
}

void PlayerController::PlaceOnSpline() {
    if (!splineComputer) return;
    engine::SplineSample sample;
    splineComputer->Evaluate(_percent, sample);
    transform()->SetPositionAndRotation(sample.position, sample.rotation);
}

bool PlayerController::SwitchToNextSpline() {
    const float remaining = splineComputer ? splineComputer->CalculateLength(_percent, 1.0) : 0.0f;
    _finishedLength += _totalTravel + remaining;
    // Starts negative so the step, added afterwards, carries over. On a 100-unit spline at 99.9
    // with a step of 0.25, travel becomes -0.1 and then 0.15 on the next. roadDistance stays 99.9
    // across the switch.
    _totalTravel = -remaining;
    _percent = 0.0;
    ++_splineIndex;
    const int count = static_cast<int>(splineList.size());
    // Reached only by switching, so a single-spline road never raises the event. The factor
    // multiplies the current one: 1.2 becomes 1.8.
    if (_splineIndex == count - 1) {
        OnEnteredLastSpline.Raise();
        _horizontalCurrentSpeed = 0.0f;
        _offset = 0.0f;
        speedMultiplier *= kFinishRoadSpeedFactor;
    }
    if (_splineIndex >= count) return false;
    splineComputer = splineList[static_cast<size_t>(_splineIndex)];
    _splineLength = splineComputer ? splineComputer->length() : 0.0f;
    return true;
}

void PlayerController::Update() {
    Step(engine::Time::deltaTime());
}

void PlayerController::Step(float dt) {
    // Waiting for _started keeps the runner still until Start has placed it.
    if (!isActive || _currentSpeed == 0.0f || _isRoadFinished || !_started) return;
    if (!splineComputer) return;

    // Forward.
    const float step = _currentSpeed * speedMultiplier * dt;
    // The switch is tried only when this step would reach the end; if no spline follows, the
    // runner is pinned to the end and no later step moves it.
    if (_totalTravel + step >= _splineLength && !SwitchToNextSpline()) {
        _totalTravel = _splineLength;
        _percent = 1.0;
        OnRoadFinished.Raise();
        if (animationController) animationController->AnimateIdle();
        _isRoadFinished = true;
        return;
    }
    _totalTravel += step;
    _percent = splineComputer->Travel(0.0, _totalTravel);
    PlaceOnSpline();

    // Steering.
    if (_getInput) {
        // Not scaled by dt, since the drag is already the movement of one frame: 0.2 inches times
        // 3.75 shifts the target by 0.75.
        const float d = InputHandler::DeltaMouseInchesPosition().x * _horizontalCurrentSpeed;
        _delta = d;
        _offset = Mathf::Clamp(_offset + d, clampLimitMin, clampLimitMax);
    }

    // Sideways smoothing.
    _currentOffset += (_offset - _currentOffset) * Mathf::Clamp01(dt * horizontalMoveLerpSpeed);
    // Each frame closes part of the gap: at dt 0.02 and rate 8, 16 percent. The clamp makes frames
    // over 0.125 seconds land on the target instead of passing it.
    SetSideways(player, _currentOffset);
    SetSideways(tracker2, _currentOffset);
    SetSideways(tracker, _currentOffset * trackerCoef);

    // Lean towards the steering side, then decay back to straight.
    _rotation =
        Mathf::Clamp(_rotation + _delta * lookDirectionMultiplier, lookRotationClamp.x, lookRotationClamp.y);
    if (player) player->SetLocalRotation(engine::Quaternion::Euler(0.0f, _rotation, 0.0f));
    // Decays after the pose is set, so the full lean is shown first: a delta of 0.75 gives 12
    // degrees, and at dt 0.02 the next frame starts from 11.04.
    _rotation += (0.0f - _rotation) * Mathf::Clamp01(localLookLerp * dt);
}

} // namespace Game
