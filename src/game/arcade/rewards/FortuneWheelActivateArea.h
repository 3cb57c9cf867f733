#pragma once
// The factory's fortune-wheel pad. Every second of real time it reads the
// wheel's schedule and shows it in 3D: "FREE SPIN" when a free spin is due,
// else the countdown to the next one ("4m 9s") and a video icon while a spin
// for a rewarded video is offered. Standing on it for a moment asks for the
// wheel (OnFortuneWheelActivated): the wheel screen opens and spins what is
// due. After a spin starts the pad hides for 8 seconds.
#include <string>

#include "game/progression/FortuneWheelController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class TextLabel;
} // namespace engine

namespace Game {

class CollectPoint;

class FortuneWheelActivateArea : public engine::Component {
public:
    static constexpr float kCheckSeconds = 1.0f;  // real time between schedule checks
    static constexpr float kStandSeconds = 0.3f;  // standing before the wheel is asked for
    static constexpr float kHiddenSeconds = 8.0f; // the pad rests after a spin

    // The player asks for the wheel at this pad: the wheel screen opens and spins what is
    // due (its sample prizes go to the pad's collect point).
    static inline engine::Event<FortuneWheelActivateArea*> OnFortuneWheelActivated;

    engine::ParticleSystem* particleSystem = nullptr;
    engine::TextLabel* timeLeftText = nullptr;
    engine::TextLabel* timeInfoText = nullptr;
    engine::TextLabel* availableText = nullptr;
    engine::GameObject* rewardedIcon = nullptr;
    engine::GameObject* mesh = nullptr;
    engine::Collider* collider = nullptr;
    CollectPoint* collectPoint = nullptr; // where the wheel's sample prizes land (shown while they wait)
    // The wall clock the schedule is read against (tests move it).
    FortuneWheelController::Clock clock = [] { return std::chrono::system_clock::now(); };

    void CheckAvailability();
    void UpdateArea();
    void SetObjectsActive();
    void Activate();
    void DeactivateForSeconds(float delay);

    bool isFreeSpinAvailable() const { return _isFreeSpinAvailable; }
    bool isRewardedSpinAvailable() const { return _isRewardedSpinAvailable; }
    bool isPaused() const { return _paused; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpinStarted();
    void ShowTray();

    bool _isActive = false;
    float _time = 0.0f;
    bool _isFreeSpinAvailable = false;
    bool _isRewardedSpinAvailable = false;
    bool _paused = false;
    bool _asked = false; // this pad asked for the spin that is starting
    float _checkTimer = 0.0f;
    int _shownSeconds = -1;
    FortuneWheelController::StoredSpins _stored;
    bool _storedRead = false;
    engine::Tween _resume;
    engine::EventToken _spin, _prizeAdded, _prizeTaken;
};

} // namespace Game
