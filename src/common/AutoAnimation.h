#pragma once
// Moves, rotates and scales its object along designed curves without an
// animation asset: bobbing pickups, pulsing buttons, spinning decorations.
// Up to three channels (position, rotation, scale), each animating chosen axes
// by a curve of time 0..1; played once, looped, ping-ponged or looped
// additively, starting at once, when enabled, after a delay or when a run starts.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

// Axis flags of an animation channel.
enum class SomeBitmaskEnum : int { None = 0, X = 2, Y = 4, Z = 8, All = 16 };
constexpr SomeBitmaskEnum operator|(SomeBitmaskEnum a, SomeBitmaskEnum b) {
    return static_cast<SomeBitmaskEnum>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr int operator&(SomeBitmaskEnum a, SomeBitmaskEnum b) {
    return static_cast<int>(a) & static_cast<int>(b);
}

struct AnimData {
    // Position and rotation in the parent's space instead of world space (scale is always local).
    bool local = false;
    SomeBitmaskEnum animVector = SomeBitmaskEnum::None;
    engine::AnimationCurve allAnim, x, y, z;
    bool enabledX = false, enabledY = false, enabledZ = false;

    // Works out the enabled axes: an axis animates when its flag is set and All is not.
    void Init();
    bool EnabledAll() const { return (animVector & SomeBitmaskEnum::All) != 0; }
    bool Any() const { return EnabledAll() || enabledX || enabledY || enabledZ; }
    // The curve values at t; axes that do not animate are 0.
    engine::Vector3 ValueAt(float t) const;
};

class AutoAnimation : public engine::Component {
public:
    enum class StartTime { Default = 0, OnEnable = 1, OnEnableDelayed = 2, OnGameStarted = 3 };
    enum class AnimationMode { Default = 0, Loop = 1, PingPong = 2, AdditiveLoop = 3 };

    StartTime startTime = StartTime::Default;
    bool randomStart = false;
    engine::Vector2 startRange{0.0f, 1.0f};
    AnimData position, rotation, scale;
    bool applyRootMotion = false;
    AnimationMode animationMode = AnimationMode::Default;
    float speed = 1.0f;
    float startDelay = 0.0f;
    bool startFirstFrame = false;
    bool isEnabled = true;
    float speedMultiplier = 1.0f;
    // The run's start, for OnGameStarted (the gameplay hub's event, set when the object is built).
    engine::Event<>* gameStarted = nullptr;

    void Play();
    void ResetAnimation() { _time = 0.0f; }
    void StartAnim();
    void SetEnabled();
    float time() const { return _time; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CapturePose();
    void ApplyAll(float t);
    void ApplyPosition(float t);
    void ApplyRotation(float t);
    void ApplyScale(float t);
    void Step(float deltaTime);

    float _time = 0.0f;
    engine::Vector3 _startPoint, _startLocalPoint, _startScale{1, 1, 1};
    engine::Quaternion _startRotation;
    engine::EventToken _startedToken;
    engine::Event<>* _subscribed = nullptr;
};

} // namespace Game
