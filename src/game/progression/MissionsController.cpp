/*
 * Shows missions a page at a time, turns reported events into stored progress and pays the reward
 * track. Progress flows from ProgressOnMission through SetProgress to the store and then to
 * listeners. ClaimMission raises the completed count, which unlocks reward slots; ClaimReward
 * raises the claimed count, which moves the page on. Both claims end in UpdateMissions, which
 * rebuilds the page from those stored counters.
 */
#include "game/progression/MissionsController.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/GemCurrencyController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "services/analytics/Analytics.h"

namespace Game {

namespace {

constexpr int kPage = MissionsData::kPageSize;

} // namespace

void MissionsController::Awake() {
    UpdateMissions();
}

void MissionsController::UpdateMissions() {
    _activeMissions.clear();
    _completionKeys.clear();
    const int rewardsClaimed = PlayerPrefKeys::GetRewardsClaimedCount();
    // Integer division rounds down to the start of a page: with pages of five, 7 claimed rewards
    // give 5. The page therefore changes only after all its rewards are claimed, not when its
    // missions are.
    missionDisplayIndex = std::max(0, rewardsClaimed) / kPage * kPage;
    const int count = missionsData ? static_cast<int>(missionsData->missions.size()) : 0;
    // A page must be full to be shown: with 12 missions and 10 rewards claimed, the next page
    // would need 15, so everything counts as completed.
    _allMissionsCompleted = count < missionDisplayIndex + kPage;
    if (!_allMissionsCompleted) {
        for (int i = missionDisplayIndex; i < missionDisplayIndex + kPage; ++i) {
            const Mission& m = missionsData->missions[static_cast<size_t>(i)];
            // Points into missionsData, so its mission list must not be changed or freed while the
            // page is in use.
            _activeMissions.push_back(&m);
            _completionKeys.push_back(PlayerPrefKeys::MissionCompletionKey(m.id));
        }
    }
    _indicator = !_allMissionsCompleted && IsAnyRewardClaimable();
    OnMissionsUpdated.Raise();
}

// The argument's type picks the overload: 1 adds one unit, while 1.0f sets the mission to
// complete.
void MissionsController::ProgressOnMission(MissionType type, int amount) {
    for (size_t i = 0; i < _activeMissions.size(); ++i) {
        const Mission& m = *_activeMissions[i];
        if (m.missionType != type) continue;
        const float target = static_cast<float>(std::max(1, m.amount));
        const float stored = Prefs::GetFloat(_completionKeys[i], 0.0f);
        // Progress is stored as a fraction, so it is turned into units and back: 0.4 of a target
        // of 5 plus 1 unit gives 3 / 5 = 0.6. The target is at least 1, which avoids dividing by
        // zero.
        SetProgress(static_cast<int>(i), (stored * target + static_cast<float>(amount)) / target);
        return;
    }
}

void MissionsController::ProgressOnMission(MissionType type, float percent) {
    for (size_t i = 0; i < _activeMissions.size(); ++i) {
        if (_activeMissions[i]->missionType != type) continue;
        // Replaces the stored fraction, so a smaller value lowers the progress.
        SetProgress(static_cast<int>(i), percent);
        return;
    }
}

void MissionsController::SetProgress(int index, float fraction) {
    const auto i = static_cast<size_t>(index);
    // Tested first because clamp lets NaN through, and it would then be stored.
    if (std::isnan(fraction)) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float stored = Prefs::GetFloat(_completionKeys[i], 0.0f);
    // Reports on a mission that is already full clamp to 1 and end here, with no write and no
    // events.
    if (std::fabs(fraction - stored) < 0.0001f) return;
    // Written before the events, since listeners read the progress back from the store.
    Prefs::SetFloat(_completionKeys[i], fraction);
    const Mission& m = *_activeMissions[i];
    Mission::OnMissionDataUpdated.Raise(m.id);
    UpdateIndicator();
    OnMissionProgress.Raise(m.missionType);
}

bool MissionsController::ClaimMission(int row) {
    if (row < 0 || row >= static_cast<int>(_activeMissions.size())) return false;
    const Mission& m = *_activeMissions[static_cast<size_t>(row)];
    if (!m.isComplete() || m.missionCompleted()) return false;
    // The stored claim is what makes a repeated call fail the check above. Both events go out
    // before the completed count rises; OnMissionsUpdated, raised by UpdateMissions, comes after
    // it.
    PlayerPrefKeys::SetMissionCompleted(m.id, true);
    Mission::OnMissionDataUpdated.Raise(m.id);
    Mission::OnMissionCompleted.Raise();
    PlayerPrefKeys::SetMissionsCompetedCount(PlayerPrefKeys::GetMissionsCompletedCount() + 1);
    UpdateMissions();
    return true;
}

bool MissionsController::ClaimReward(int slot) {
    if (!IsRewardClaimable(slot)) return false;
    const int index = missionDisplayIndex + slot;
    // Not null here, because IsRewardClaimable has already required a reward in this slot.
    const MissionReward& reward = *RewardAt(slot);
    OnClaimedMissionReward.Raise(reward);
    if (reward.type == MissionReward::RewardType::Character) {
        // The skin list opens the skin when it hears this.
        OnClaimedCharacterReward.Raise(reward.characterName);
        Analytics::DesignEvent("MissionRewardClaimedPlayerSkin" + reward.characterName);
    } else {
        PayGems(reward.amount);
        Analytics::DesignEvent("MissionRewardClaimedGem");
    }
    PlayerPrefKeys::SetRewardClaimed(index, true);
    PlayerPrefKeys::SetRewardsClaimedCount(PlayerPrefKeys::GetRewardsClaimedCount() + 1);
    // After the fifth claim of a page this moves missionDisplayIndex on, so slot numbers then
    // refer to the next page.
    UpdateMissions();
    return true;
}

void MissionsController::PayGems(int amount) {
    GameManager* gm = GameManager::Instance;
    GemCurrencyController* gems =
        gm && gm->gameplayController ? gm->gameplayController->gemCurrencyController : nullptr;
    if (gems)
        gems->AddGem(amount);
    else
        PlayerPrefKeys::SetGemHeld(PlayerPrefKeys::GetGemHeld() + amount);
}

const MissionReward* MissionsController::RewardAt(int slot) const {
    if (!missionsData || _allMissionsCompleted || slot < 0 || slot >= kPage) return nullptr;
    const auto index = static_cast<size_t>(missionDisplayIndex + slot);
    // The reward list may be shorter than the mission list; positions past its end have no reward.
    return index < missionsData->rewards.size() ? &missionsData->rewards[index] : nullptr;
}

bool MissionsController::IsRewardClaimed(int slot) const {
    return RewardAt(slot) && PlayerPrefKeys::GetRewardClaimed(missionDisplayIndex + slot);
}

bool MissionsController::IsRewardClaimable(int slot) const {
    // Slots open in order by the total of claimed missions, whichever rows they came from. On the
    // page starting at 5 with 7 completed, slots 0 and 1 are open and slot 2 is not.
    return RewardAt(slot) && missionDisplayIndex + slot < PlayerPrefKeys::GetMissionsCompletedCount() &&
           !IsRewardClaimed(slot);
}

// Covers finished missions waiting for their claim as well as rewards that are due.
bool MissionsController::IsAnyRewardClaimable() const {
    for (const Mission* m : _activeMissions)
        if (m->isComplete() && !m->missionCompleted()) return true;
    return PlayerPrefKeys::GetRewardsClaimedCount() < PlayerPrefKeys::GetMissionsCompletedCount();
}

void MissionsController::UpdateIndicator() {
    const bool visible = !_allMissionsCompleted && IsAnyRewardClaimable();
    // Raises the event only when the badge flips, so ordinary progress does not make screens
    // refresh.
    if (visible == _indicator) return;
    _indicator = visible;
    OnMissionsUpdated.Raise();
}

} // namespace Game
