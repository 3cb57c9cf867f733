#pragma once
// The fortune wheel's rules: when a spin is allowed (one free spin per
// period, and in between one more for a rewarded video), the spin itself
// (a weighted draw of the slice, the wheel's turn towards it, the pause
// before the prize is shown) and paying the claimed prize. The clock is
// injected so the schedule can be tested across clock changes.
#include <chrono>
#include <functional>
#include <string>

#include "game/progression/FortuneWheelData.h"
#include "platform/core/Event.h"

namespace Game {

class CollectPoint;
class ZeltoSDKManager;

class FortuneWheelController {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using Clock = std::function<DateTime()>;

    static constexpr float kScaleSeconds = 0.4f;   // the wheel grows before it turns
    static constexpr float kTurnDelay = 0.33f;     // pause between growing and turning
    static constexpr float kRevealSeconds = 1.5f;  // pause between stopping and the prize
    static constexpr float kDeactivateSeconds = 8; // the pad hides after a spin

    // Raised when a spin starts (the pad's announcement).
    static inline engine::Event<> OnFortuneWheelActivated;
    // The prize the wheel stopped on, shown on the claim card.
    static inline engine::Event<const FortuneWheelReward&> OnReceivedWheelReward;
    // The player claimed the prize; it has been paid.
    static inline engine::Event<const FortuneWheelReward&> OnClaimedFortuneWheelReward;

    struct Availability {
        bool freeSpin = false;
        bool rewardedSpin = false;
        int secondsLeft = 0; // until the next free spin (0 when one is available)
    };

    enum class Phase { Idle, Growing, Turning, Revealing, Showing };

    const FortuneWheelData* data = nullptr;
    Clock clock = [] { return std::chrono::system_clock::now(); };
    // Rewarded spins go through this facade; none means no rewarded spin is offered.
    ZeltoSDKManager* ads = nullptr;
    // Where sample prizes are put (the factory's collect point by the wheel).
    CollectPoint* collectPoint = nullptr;

    // Seconds between free spins (the remote setting, in hours, times 3600).
    static float PeriodSeconds();
    // "4m 9s": whole minutes and seconds, no leading zeros.
    static std::string TimeLeftText(int seconds);

    Availability CheckAvailability();
    // What the schedule is made of: the stored date of the last free spin and the stored
    // switch of the rewarded spin. A fresh install counts as having spun a day before now.
    struct StoredSpins {
        DateTime lastSpin;
        bool rewardedSpin = false;
    };
    static StoredSpins ReadStoredSpins(DateTime now);
    // The schedule at `now`, for any caller (the factory's wheel pad shows it too).
    static Availability ScheduleAt(DateTime now, bool rewardedVideoAvailable);
    static Availability ScheduleFrom(const StoredSpins& stored, DateTime now, bool rewardedVideoAvailable);
    // Starts a free spin when one is due: stores the spin time, offers the rewarded spin.
    bool SpinFree();
    // Asks for a rewarded video; the spin starts only once the reward is granted.
    bool SpinRewarded();
    // Free when due, else rewarded when offered, else nothing (the pad's activation).
    bool Activate();

    // Advances a running spin by dt seconds of game time.
    void Tick(float dt);
    Phase phase() const { return _phase; }
    bool IsSpinning() const { return _phase != Phase::Idle && _phase != Phase::Showing; }
    // The wheel's clockwise turn, in degrees (may exceed 360), and its scale.
    float angle() const { return _angle; }
    float scale() const { return _scale; }
    int resultIndex() const { return _result; }
    // Pays the prize shown and hides the card.
    void Claim();

    // Weighted draw of a slice from the game's random generator.
    int PickSlice() const;
    // A clockwise turn of maxTurns to maxTurns + 1 whole turns that stops with slice inside the pointer.
    float EndAngle(int slice) const;
    // The slice under the pointer (at the top) when the wheel has turned by angle degrees.
    int SliceAt(float angle) const;
    // Pays a prize: gems to the gem balance, gold to the factory money, samples to the collect point.
    void Pay(const FortuneWheelReward& reward);

private:
    void StartSpin();

    Phase _phase = Phase::Idle;
    float _time = 0.0f;
    float _startAngle = 0.0f, _endAngle = 0.0f, _angle = 0.0f, _scale = 1.0f;
    int _result = -1;
};

} // namespace Game
