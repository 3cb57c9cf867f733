#pragma once
// The crowd of follower monsters running behind the runner. It owns a fixed
// set of slots laid out under the runner's follower anchor; every arriving
// monster takes the lowest free slot, drops in, and may merge with a crowd
// member of its kind into the merged form (two merged ones into the diamond
// form). The crowd's kinds in joining order become the player's hand at the
// finish, and too small a crowd at the last road piece fails the level.
//
// Overlapping merges: a crowd member chosen as a merge partner is promised to
// that merge until it completes, and so is the newcomer; later newcomers only
// pick partners that are not promised. A merge whose partner or newcomer has
// left the crowd in the meantime (taken off the road, say) is called off and
// the newcomer simply stays. So every arrival ends as exactly one follower or
// one half of exactly one merge: none is lost and none is counted twice.
#include <functional>
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class MonstersManager;

class FollowersController : public engine::Component {
public:
    // The slots, children of the follower anchor; their count is the crowd's capacity.
    std::vector<engine::Transform*> followerPositions;
    // The runner's follower anchor the followers hang under.
    engine::Transform* followerAnchor = nullptr;
    // The catalogue the followers' templates come from (the hub's when null).
    MonstersManager* monstersManager = nullptr;

    // Raised with the new crowd size whenever a follower joins.
    static inline engine::Event<int> OnFollowerCountChanged;
    // Raised when a newcomer (not a merge product) has landed.
    static inline engine::Event<> OnNewFollowerSpawned;

    // Creates and brings in a follower of the kind. Outside callers pass only the kind;
    // merges pass the partner's transform, true and the partner's slot position.
    void AddFollower(FollowerType cardFollowerType, engine::Transform* prioritizedTargetTransform = nullptr,
                     bool isMerge = false, engine::Vector3 prioritizedMovePos = {});
    // Applies the merge rules to a follower that has just finished arriving.
    void MergeIfNeeded(FollowerController* follower, float delay);
    // Whether a follower with this record would merge with the crowd now, and whether
    // that merge would be a diamond merge.
    bool CanFollowerMerge(const FollowerData& followerData, bool& diamond) const;
    // The lowest crowd index of a follower of this kind (the earliest joined), or -1.
    int FindLastIndexOfType(FollowerType type) const;
    // The lowest free slot, or -1.
    int FindFirstEmptyIndex() const;
    // Local position of the first free slot (zero when none is free): where cards fly.
    engine::Vector3 GetNextFollowerPosition() const;
    // The template a follower of this kind is made from (nullptr when the catalogue has none).
    const engine::Prefab* GetFollowerTemplate(FollowerType type) const;
    // The kinds of the followers in joining order: the player's hand at the finish.
    std::vector<FollowerType> GetFollowerTypes() const;
    int GetFollowerCount() const { return static_cast<int>(_followers.size()); }
    bool CanTakeFollower() const { return GetFollowerCount() < static_cast<int>(followerPositions.size()); }
    bool HasFollower() const { return !_followers.empty(); }
    // Frees the follower's slot, takes it out of the crowd, deactivates it and destroys it
    // at the end of the frame. No event.
    void RemoveFollower(FollowerController* follower);
    // Removes the weakest follower (the latest joined among equals) with a death animation.
    bool RemoveWorstFollower();
    // Leaves the follower in the level where it stands / takes it back under the anchor.
    void StopFollowing(FollowerController* follower);
    void StartFollowing(FollowerController* follower);
    void StopFollowerMovement();
    void ContinueFollowerMovement();
    // The end-of-road check: too few followers for the level's lanes fails the level.
    void CheckFollowerCount();

    // The crowd in joining order.
    const std::vector<FollowerController*>& followers() const { return _followers; }
    // Followers made but not yet landed, and merges under way.
    int arrivingCount() const { return _arriving; }
    int mergingCount() const { return static_cast<int>(_merges.size()); }
    bool IsSlotFree(int slot) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Merge {
        uint32_t id;
        engine::Ref<FollowerController> newcomer, partner;
        FollowerType product;
    };
    MonstersManager* Catalogue() const;
    bool IsPromised(const FollowerController* f) const;
    // Lowest crowd index of an unpromised follower of this kind, or -1.
    int FindFreePartner(FollowerType type) const;
    void Join(FollowerController* follower, bool spawned);
    void CompleteMerge(uint32_t id);
    void OccupySlot(int slot, bool occupied);
    int IndexOf(const FollowerController* f) const;

    std::vector<FollowerController*> _followers;
    std::vector<bool> _followerPositionEmptyStatus;
    std::vector<Merge> _merges;
    int _arriving = 0;
    uint32_t _nextMergeId = 0;
    engine::EventToken _lastSplineToken;
};

} // namespace Game
