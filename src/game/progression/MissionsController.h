#pragma once
// The missions of the current page and the reward track beside them. The rest
// of the game reports events through ProgressOnMission; the missions screen
// shows the page and calls the claims. Everything lives in the preference store:
// a mission's progress and claim under its id, "MissionsCompleted",
// "RewardsClaimed" and each reward position's claim switch.
#include <string>
#include <vector>

#include "game/progression/MissionsData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Game {

class MissionsController : public engine::Component {
public:
    const MissionsData* missionsData = nullptr;
    // First position of the page shown.
    int missionDisplayIndex = 0;

    // Progress was reported for a mission of this type on the current page.
    static inline engine::Event<MissionType> OnMissionProgress;
    // A reward opened a player skin (argument: the skin's name).
    static inline engine::Event<const std::string&> OnClaimedCharacterReward;
    // A reward of the track was claimed.
    static inline engine::Event<const MissionReward&> OnClaimedMissionReward;
    // The page was rebuilt or the indicator changed: screens refresh.
    engine::Event<> OnMissionsUpdated;

    void Awake() override;

    // Rebuilds the page from the stored counters.
    void UpdateMissions();

    // Reports `amount` units of progress for the first mission of that type on the page;
    // types without a mission on the page change nothing.
    void ProgressOnMission(MissionType type, int amount);
    // Sets the progress fraction of the first mission of that type on the page directly.
    void ProgressOnMission(MissionType type, float percent);

    // The claim button of page row `row` (0..4): only a finished, unclaimed mission.
    // True when it was claimed.
    bool ClaimMission(int row);
    // The claim button of reward slot `slot` (0..4): only a claimable reward. True when claimed.
    bool ClaimReward(int slot);

    // The page: up to five missions (empty once every page is done).
    const std::vector<const Mission*>& activeMissions() const { return _activeMissions; }
    const MissionReward* RewardAt(int slot) const;
    bool IsRewardClaimable(int slot) const;
    bool IsRewardClaimed(int slot) const;
    // No full page is left: the screen shows "all missions completed" instead of the page.
    bool AllMissionsCompleted() const { return _allMissionsCompleted; }
    // The badge telling that something can be claimed.
    bool IsIndicatorVisible() const { return _indicator; }
    // Some mission of the page is finished and unclaimed, or a reward is due.
    bool IsAnyRewardClaimable() const;

private:
    void SetProgress(int index, float fraction);
    void UpdateIndicator();
    void PayGems(int amount);

    std::vector<const Mission*> _activeMissions;
    // Preference keys of the page's missions' progress, made once per page.
    std::vector<std::string> _completionKeys;
    bool _allMissionsCompleted = false;
    bool _indicator = false;
};

} // namespace Game
