/*
 * Decides when the prize wheel may turn, runs the spin and pays out the prize. Activate tries
 * SpinFree and then SpinRewarded, and both ask CheckAvailability, which works from the stored spin
 * date and rewarded switch. StartSpin draws the slice before anything moves, so the prize is
 * settled up front and Tick only plays it out through Growing, Turning, Revealing and Showing.
 * Claim accepts the prize only in Showing, returns the wheel to Idle and hands the reward to Pay.
 */
#include "game/progression/FortuneWheelController.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionsController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

std::string_view ToString(FortuneWheelReward::RewardType type) {
    switch (type) {
    case FortuneWheelReward::RewardType::Gem:
        return "Gem";
    case FortuneWheelReward::RewardType::Gold:
        return "Gold";
    case FortuneWheelReward::RewardType::Sample:
        return "Sample";
    }
    // Reached only by a value outside the enum, such as a number cast to RewardType.
    return "?";
}

namespace {

// Looked up afresh on each call; null without a game manager or hub, so callers must check it.
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}

} // namespace

float FortuneWheelController::PeriodSeconds() {
    // A negative setting counts as 0, which makes a free spin due as soon as any time has passed
    // since the last one. A setting of 0.5 gives 1800 seconds.
    return std::max(0.0f, RemoteConfigValues::hoursBetweenWheelSpins) * 3600.0f;
}

std::string FortuneWheelController::TimeLeftText(int seconds) {
    seconds = std::max(seconds, 0);
    // Minutes are not split into hours: 3725 seconds reads "62m 5s".
    return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
}

FortuneWheelController::Availability FortuneWheelController::CheckAvailability() {
    return ScheduleAt(clock(), ads && ads->HasRewarded());
}

// On a fresh install this read also writes: storing the date fixes the starting point, so later
// calls measure from the same moment instead of from a day before each call. With a period shorter
// than 24 hours the first free spin is due at once.
FortuneWheelController::StoredSpins FortuneWheelController::ReadStoredSpins(DateTime now) {
    // A fresh install counts as having spun a day ago.
    if (!Prefs::HasKey(PlayerPrefKeys::LastWheelSpinDate))
        PlayerPrefKeys::SetLastWheelSpinDate(now - std::chrono::hours(24));
    return {PlayerPrefKeys::GetLastWheelSpinDate(), PlayerPrefKeys::GetRewardedSpinAvailable()};
}

FortuneWheelController::Availability FortuneWheelController::ScheduleAt(DateTime now,
                                                                        bool rewardedVideoAvailable) {
    return ScheduleFrom(ReadStoredSpins(now), now, rewardedVideoAvailable);
}

FortuneWheelController::Availability
FortuneWheelController::ScheduleFrom(const StoredSpins& stored, DateTime now, bool rewardedVideoAvailable) {
    // A clock set back before the last spin leaves the stored time alone: the wait grows by
    // the change, so moving the clock back and forth never brings a spin early.
    const double elapsed = std::chrono::duration<double>(now - stored.lastSpin).count();
    const double period = PeriodSeconds();
    Availability a;
    // Strictly greater, so at exactly the period the spin is not yet free. The early return also
    // means that freeSpin and rewardedSpin are never both true.
    if (elapsed > period) {
        a.freeSpin = true;
        return a;
    }
    // Cut to whole seconds: with a period of 14400 and 10000 elapsed it is 4400, shown as "73m
    // 20s". In the last fraction of a second it is 0 while freeSpin is still false, so callers
    // must test freeSpin and not the seconds.
    a.secondsLeft = static_cast<int>(period - elapsed);
    a.rewardedSpin = rewardedVideoAvailable && stored.rewardedSpin;
    return a;
}

bool FortuneWheelController::SpinFree() {
    if (IsSpinning() || !CheckAvailability().freeSpin) return false;
    // Stored before the wheel moves, so quitting during the turn does not bring the free spin
    // back. The switch set next allows one rewarded spin until the following free one.
    PlayerPrefKeys::SetLastWheelSpinDate(clock());
    PlayerPrefKeys::SetRewardedSpinAvailable(true);
    Analytics::DesignEvent("SpinFortuneWheelFree");
    StartSpin();
    return true;
}

// True means that the video was asked for, not that the wheel turns. A true rewardedSpin also
// implies that ads is set, which is why ads is used without another null check.
bool FortuneWheelController::SpinRewarded() {
    if (IsSpinning() || !CheckAvailability().rewardedSpin) return false;
    // Only a completed video spins; a failed or skipped one changes nothing.
    ads->ShowRewarded({},
                      [this] {
                          // Checked again because the state may have changed while the video ran.
                          // Clearing the switch before StartSpin keeps a repeated reward call from
                          // spinning twice.
                          if (IsSpinning() || !PlayerPrefKeys::GetRewardedSpinAvailable()) return;
                          PlayerPrefKeys::SetRewardedSpinAvailable(false);
                          Analytics::DesignEvent("SpinFortuneWheelRewarded");
                          StartSpin();
                      },
                      {});
    return true;
}

bool FortuneWheelController::Activate() {
    if (SpinFree()) return true;
    return SpinRewarded();
}

void FortuneWheelController::StartSpin() {
    // Without a positive total weight there is nothing to draw, so the phase stays as it was and
    // no event is raised.
    if (!data || data->slices.empty() || data->TotalWeight() <= 0) return;
    _result = PickSlice();
    _startAngle = std::fmod(_angle, 360.0f);
    _angle = _startAngle;
    _endAngle = _startAngle + EndAngle(_result);
    _time = 0.0f;
    _phase = Phase::Growing;
    OnFortuneWheelActivated.Raise();
}

void FortuneWheelController::Tick(float dt) {
    if (!IsSpinning() || !data) return;
    _time += dt;
    if (_phase == Phase::Growing) {
        _scale = 1.0f + 0.15f * engine::EaseEvaluate(engine::Ease::OutBack, _time / kScaleSeconds);
        if (_time < kScaleSeconds + kTurnDelay) return;
        _time -= kScaleSeconds + kTurnDelay;
        _phase = Phase::Turning;
    }
    if (_phase == Phase::Turning) {
        // The lower bound keeps a turnDuration of 0 from dividing by zero.
        const float duration = std::max(data->turnDuration, 0.01f);
        const float t = engine::EaseEvaluate(engine::Ease::InOutSine, _time / duration);
        _angle = _startAngle + (_endAngle - _startAngle) * t;
        if (_time < duration) return;
        // Set exactly, since the last step usually overshoots the duration.
        _angle = _endAngle;
        _time -= duration;
        _phase = Phase::Revealing;
    }
    if (_phase == Phase::Revealing && _time >= kRevealSeconds) {
        // The phase changes before the event goes out, so a listener may call Claim straight from
        // its handler.
        _phase = Phase::Showing;
        _scale = 1.0f;
        // The mission counts the spin when the prize is shown, whether or not it is claimed later.
        if (GameplayController* hub = Hub(); hub && hub->missionsController)
            hub->missionsController->ProgressOnMission(Mission::MissionType::SpinFortuneWheel, 1);
        OnReceivedWheelReward.Raise(data->slices[static_cast<size_t>(_result)].reward);
    }
}

void FortuneWheelController::Claim() {
    if (_phase != Phase::Showing || !data) return;
    const FortuneWheelReward reward = data->slices[static_cast<size_t>(_result)].reward;
    // Leaving Showing before paying makes a second Claim, even one from a listener, return without
    // paying again.
    _phase = Phase::Idle;
    Pay(reward);
    OnClaimedFortuneWheelReward.Raise(reward);
}

// Subtracts the weights from the draw until it drops below 0. With weights 5, 0, 3 and a draw of
// 5, r goes 0, 0, -3 and slice 2 wins; a weight of 0 can never push r below 0, so that slice is
// never picked.
int FortuneWheelController::PickSlice() const {
    const int total = data ? data->TotalWeight() : 0;
    if (total <= 0) return 0;
    int r = engine::Random::Range(0, total);
    for (size_t i = 0; i < data->slices.size(); ++i) {
        r -= data->slices[i].weight;
        if (r < 0) return static_cast<int>(i);
    }
    return static_cast<int>(data->slices.size()) - 1;
}

// With 8 slices the width is 45. Slice 2 with inside at 22.5 gives a target of 112.5, and two
// whole turns make the result 720 + 247.5 = 967.5, for which SliceAt returns 2.
float FortuneWheelController::EndAngle(int slice) const {
    const float count = data && !data->slices.empty() ? static_cast<float>(data->slices.size()) : 1.0f;
    const float width = 360.0f / count;
    const float turns = std::floor(engine::Random::Range(data->maxTurns, data->maxTurns + 1.0f));
    // Somewhere in the middle 70% of the slice, so the pointer never sits on a border.
    const float inside = engine::Random::Range(0.15f, 0.85f) * width;
    const float target = static_cast<float>(slice) * width + inside;
    return turns * 360.0f + (360.0f - target);
}

int FortuneWheelController::SliceAt(float angle) const {
    const int count = data ? static_cast<int>(data->slices.size()) : 0;
    if (count == 0) return -1;
    // A clockwise turn brings the part of the wheel at minus that angle to the top. With 8 slices,
    // 100 degrees becomes -100, then 260, and 260 / 45 gives slice 5.
    float a = std::fmod(-angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const int i = static_cast<int>(a / (360.0f / static_cast<float>(count)));
    // Adding 360 to a tiny negative angle can round to 360 itself, which would give an index one
    // past the end.
    return std::clamp(i, 0, count - 1);
}

void FortuneWheelController::Pay(const FortuneWheelReward& reward) {
    if (reward.amount <= 0) return;
    switch (reward.type) {
    case FortuneWheelReward::RewardType::Gem: {
        GameplayController* hub = Hub();
        // A live gem controller must take the prize itself: it keeps its own balance and writes it
        // to the store on each change and on destruction, which would wipe out a direct store
        // change.
        if (hub && hub->gemCurrencyController)
            hub->gemCurrencyController->AddGem(reward.amount);
        else
            PlayerPrefKeys::SetGemHeld(PlayerPrefKeys::GetGemHeld() + reward.amount);
        break;
    }
    case FortuneWheelReward::RewardType::Gold:
        if (GameplayController* hub = Hub())
            if (auto* money = dynamic_cast<ArcadeIdleCurrency*>(hub->arcadeIdleCurrencyController)) {
                money->AddMoneyNoAnim(reward.amount);
                // Leaves the switch, so the prize is not added a second time by the stored balance
                // path below.
                break;
            }
        // Without the factory's money keeper the stored balance is the one to change; a fresh
        // install starts from the start money.
        ArcadeIdleCurrency::currencyAmount =
            Prefs::GetInt(PlayerPrefKeys::ArcadeMoney, CurrentArcadeSettings().startMoney) + reward.amount;
        // The static amount, the stored value and the event go together here, so listeners and the
        // next load agree on the balance.
        Prefs::SetInt(PlayerPrefKeys::ArcadeMoney, ArcadeIdleCurrency::currencyAmount);
        ArcadeIdleCurrency::OnMoneyHeldChanged.Raise(ArcadeIdleCurrency::currencyAmount);
        break;
    case FortuneWheelReward::RewardType::Sample: {
        auto* manager = Collectables::CollectableManager::Instance;
        if (!collectPoint || !manager) break;
        // Each sample drops from above onto the stack; one the stack has no room for is put on
        // top at once rather than lost.
        const engine::Vector3 above = collectPoint->stackPoint
                                          ? collectPoint->stackPoint->position() + engine::Vector3(0, 3.0f, 0)
                                          : collectPoint->transform()->position();
        // A unit for which the pool returns null is skipped, and the loop goes on with the next.
        for (int i = 0; i < reward.amount; ++i)
            if (auto* sample = manager->GetFromPool(Collectables::CollectableType::Sample)) {
                sample->transform()->SetPosition(above);
                if (!collectPoint->AddCollectable(sample)) collectPoint->AddCollectableNoTween(sample);
            }
        break;
    }
    }
}

} // namespace Game
