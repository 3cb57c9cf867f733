#pragma once
// The runner: moves by itself along the level's chain of road splines at a
// constant speed, carrying a step's overshoot over each joint, and is steered
// sideways by the horizontal finger drag in inches. The sideways offset is
// clamped and smoothed, the visible character leans towards the side it is
// steered, and on the last spline (the finish road) steering stops, the
// runner glides back to the middle and runs 1.5 times as fast. Its static
// events announce entering the finish road and reaching the end of the road.
//
// Hierarchy: the root follows the road; its children `player` (the visible
// character), `tracker` (the camera's target, offset by trackerCoef of the
// character's offset) and `tracker2` (the anchor cards and followers use,
// offset like the character) move sideways.
#include <vector>

#include "game/flow/LevelController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

namespace engine {
class SplineComputer;
}

namespace Game {

class PlayerAnimationController;

class PlayerController : public engine::Component, public LevelController::LevelRunner {
public:
    static constexpr float kSteeringGain = 3.75f;
    static constexpr float kFinishRoadSpeedFactor = 1.5f;

    static inline engine::Event<> OnRoadFinished;
    static inline engine::Event<> OnEnteredLastSpline;
    static inline engine::Event<> OnPlayerStopped;
    static inline engine::Event<> OnPlayerContinued;

    bool isActive = false;
    PlayerAnimationController* animationController = nullptr;
    engine::SplineComputer* splineComputer = nullptr;
    std::vector<engine::SplineComputer*> splineList;
    engine::Transform* player = nullptr;
    engine::Transform* tracker = nullptr;
    engine::Transform* tracker2 = nullptr;
    engine::Component* moneyGun = nullptr;
    float startDistance = 3.0f;
    float clampLimitMin = -3.0f;
    float clampLimitMax = 3.0f;
    float trackerCoef = 0.5f;
    bool isShooting = false;
    float moveSpeed = 5.0f;
    float horizontalSpeed = 3.0f;
    float horizontalMoveLerpSpeed = 8.0f;
    engine::Vector2 lookRotationClamp{-30.0f, 30.0f};
    float lookDirectionMultiplier = 16.0f;
    float localLookLerp = 4.0f;
    float speedMultiplier = 1.0f;

    // LevelController::LevelRunner
    void SetSplines(const std::vector<engine::SplineComputer*>& splines) override { splineList = splines; }

    void StartPlayer();
    void StopPlayer(bool success);
    // Brings the speed to 0, at once for time 0, else over time seconds of game time.
    void StopPlayer(float time, bool animate);
    void ContinuePlayer(float time);
    void StopPlayerWithIdleAnim();
    void GetInput(bool getInput) { _getInput = getInput; }
    void SetInputDirect(bool getInput) { _getInput = getInput; }
    // Target offset = current smoothed offset: stops any pending sideways glide.
    void ResetOffset() { _offset = _currentOffset; }

    // One frame of movement (Update calls it with the frame time).
    void Step(float deltaTime);

    bool getInput() const { return _getInput; }
    bool isRoadFinished() const { return _isRoadFinished; }
    double percent() const { return _percent; }
    float currentSpeed() const { return _currentSpeed; }
    float horizontalCurrentSpeed() const { return _horizontalCurrentSpeed; }
    float totalTravel() const { return _totalTravel; }
    float offset() const { return _offset; }
    float currentOffset() const { return _currentOffset; }
    float lookRotation() const { return _rotation; }
    int splineIndex() const { return _splineIndex; }
    float splineLength() const { return _splineLength; }
    // Distance run along the road so far (the finished splines' lengths plus this one's travel).
    float roadDistance() const { return _finishedLength + _totalTravel; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PositionPlayerInitially(float distance);
    void PlaceOnSpline();
    // False when there is no spline after the current one.
    bool SwitchToNextSpline();
    void SetSideways(engine::Transform* t, float x);

    bool _getInput = true;
    bool _isRoadFinished = false;
    double _percent = 0.0;
    float _rotation = 0.0f;
    float _currentSpeed = 0.0f;
    float _horizontalCurrentSpeed = 0.0f;
    float _totalTravel = 0.0f;
    float _delta = 0.0f;
    float _offset = 0.0f;
    float _currentOffset = 0.0f;
    int _splineIndex = 0;
    float _splineLength = 0.0f;
    float _finishedLength = 0.0f;
    bool _started = false;
    engine::Tween _speedTween;
    engine::EventToken _startedToken, _finishedToken;
    engine::Component* _hub = nullptr;
};

} // namespace Game
