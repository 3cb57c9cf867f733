#pragma once
// The rewarded crate: 8 seconds of real time after a visit starts (when a
// rewarded video can be shown and the last crate is empty) a crate of 20
// samples drops onto its pad, locked. Standing on the pad for a moment asks
// the arcade panel for its reward prompt; a watched video opens the crate and
// the player picks the samples up like any pile. A crate with samples left is
// neither refilled nor locked again at the next visit.
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
} // namespace engine

namespace Game {

class CollectPoint;
class TriggerEventSender;

class RewardedPack : public engine::Component {
public:
    static constexpr float kDropDelay = 8.0f; // seconds of real time after the visit starts
    static constexpr int kSampleCount = 20;
    static constexpr float kFallHeight = 10.0f;
    static constexpr float kFallSeconds = 0.75f;

    // true: show the reward prompt on the arcade panel; false: hide it.
    static inline engine::Event<bool> OnRewardRequested;

    CollectPoint* stackCollector = nullptr; // the crate's samples; locked until the video
    float activationDuration = 0.5f;        // seconds of standing before the prompt
    engine::GameObject* parent = nullptr;   // the crate's root
    TriggerEventSender* triggerEventSender = nullptr;
    engine::Animator* animator = nullptr;     // state "Open"
    engine::Collider* collider = nullptr;     // the pad's trigger
    engine::GameObject* rewardMesh = nullptr; // the closed crate's body

    void CheckState(bool isActive);
    void FallAnim();
    void TriggerEnter(engine::Collider* other);
    void TriggerExit(engine::Collider* other);
    void GetRewarded();
    void ShowReward();
    void GetReward();
    void Fail();

    bool isDropPending() const { return _tween.IsActive(); }
    bool isLocked() const;
    bool isPromptShown() const { return _prompted; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Drop();
    void OnSampleTaken();

    bool _isActive = false;
    float _time = 0.0f;
    bool _isChecking = false;
    bool _prompted = false;
    bool _videoShowing = false;
    engine::Tween _tween, _shrink;
    engine::EventToken _state, _enter, _exit, _clicked, _taken;
};

} // namespace Game
