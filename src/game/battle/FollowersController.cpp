/*
 * Keeps the runner's crowd: which slots are taken, who has joined and which pairs are about to
 * merge. AddFollower claims a slot at once, but a monster enters _followers only in Join, when its
 * spawn animation reports back. Join looks for a partner, a tween brings the two together, and
 * CompleteMerge replaces them with the product, which joins in turn and may merge again. Since
 * monsters can leave while tweens run, callbacks hold Ref handles and merge ids and check them
 * again before acting.
 */
#include "game/battle/FollowersController.h"

#include <algorithm>

#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/progression/MissionsController.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerController.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Ref;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

namespace {

GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}

void ProgressMission(Mission::MissionType type) {
    GameplayController* hub = Hub();
    if (hub && hub->missionsController) hub->missionsController->ProgressOnMission(type, 1);
}

} // namespace

void FollowersController::Awake() {
    // True means free, so every slot starts empty. The flags share their index with
    // followerPositions, and a monster's crowdSlot is an index into both.
    _followerPositionEmptyStatus.assign(followerPositions.size(), true);
    _followers.reserve(followerPositions.size());
    _merges.reserve(8);
    _lastSplineToken = PlayerController::OnEnteredLastSpline.Subscribe([this] { CheckFollowerCount(); });
}

void FollowersController::OnDestroy() {
    PlayerController::OnEnteredLastSpline.Unsubscribe(_lastSplineToken);
}

// A directly assigned catalogue wins; the hub's is only the fallback.
MonstersManager* FollowersController::Catalogue() const {
    if (monstersManager) return monstersManager;
    GameplayController* hub = Hub();
    return hub ? dynamic_cast<MonstersManager*>(hub->monstersManager) : nullptr;
}

const engine::Prefab* FollowersController::GetFollowerTemplate(FollowerType type) const {
    MonstersManager* m = Catalogue();
    return m ? m->GetFollowerPrefab(type) : nullptr;
}

// An index out of range, such as -1, counts as not free.
bool FollowersController::IsSlotFree(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_followerPositionEmptyStatus.size()) &&
           _followerPositionEmptyStatus[static_cast<size_t>(slot)];
}

// The list stores "empty" while the parameter says "occupied", hence the negation. Slots out of
// range are ignored, so callers may pass -1.
void FollowersController::OccupySlot(int slot, bool occupied) {
    if (slot >= 0 && slot < static_cast<int>(_followerPositionEmptyStatus.size()))
        _followerPositionEmptyStatus[static_cast<size_t>(slot)] = !occupied;
}

int FollowersController::FindFirstEmptyIndex() const {
    for (size_t i = 0; i < _followerPositionEmptyStatus.size(); ++i)
        if (_followerPositionEmptyStatus[i]) return static_cast<int>(i);
    return -1;
}

// Zero is also the answer when the crowd is full or the slot has no transform, so it doesn't prove
// that a place exists.
Vector3 FollowersController::GetNextFollowerPosition() const {
    int slot = FindFirstEmptyIndex();
    return slot < 0 || !followerPositions[static_cast<size_t>(slot)]
               ? Vector3::zero()
               : followerPositions[static_cast<size_t>(slot)]->localPosition();
}

int FollowersController::IndexOf(const FollowerController* f) const {
    auto it = std::find(_followers.begin(), _followers.end(), f);
    return it == _followers.end() ? -1 : static_cast<int>(it - _followers.begin());
}

int FollowersController::FindLastIndexOfType(FollowerType type) const {
    for (size_t i = 0; i < _followers.size(); ++i)
        if (_followers[i]->followerData.type == type) return static_cast<int>(i);
    return -1;
}

// Both sides of a pending merge count as promised. Without this check, two newcomers could be sent
// to the same partner.
bool FollowersController::IsPromised(const FollowerController* f) const {
    for (const Merge& m : _merges)
        if (m.newcomer == f || m.partner == f) return true;
    return false;
}

// Joining appends and removal keeps the order, so the lowest index is the free monster of this
// type that joined earliest.
int FollowersController::FindFreePartner(FollowerType type) const {
    for (size_t i = 0; i < _followers.size(); ++i)
        if (_followers[i]->followerData.type == type && !IsPromised(_followers[i]))
            return static_cast<int>(i);
    return -1;
}

std::vector<FollowerType> FollowersController::GetFollowerTypes() const {
    std::vector<FollowerType> types;
    types.reserve(_followers.size());
    for (const FollowerController* f : _followers)
        types.push_back(f->followerData.type);
    return types;
}

// A golden merge is tried before a diamond one, in the same order as in MergeIfNeeded; change both
// together, or this answer will no longer match what joining does. The diamond flag is true only
// when the diamond merge is the one found.
bool FollowersController::CanFollowerMerge(const FollowerData& data, bool& diamond) const {
    diamond = false;
    if (data.canMerge && !data.isMerged && FindFreePartner(data.baseType) >= 0) return true;
    if (data.canDiamondMerge && !data.isDiamondMerged && FindFreePartner(data.mergedType) >= 0) {
        diamond = true;
        return true;
    }
    return false;
}

// Without a target the monster drops into the first free slot. With one, the target is the merge
// partner whose place the product takes, so a full crowd doesn't matter.
void FollowersController::AddFollower(FollowerType type, Transform* target, bool isMerge, Vector3 movePos) {
    if (!target && FindFirstEmptyIndex() < 0) return; // no room: the monster is lost
    const engine::Prefab* prefab = GetFollowerTemplate(type);
    Transform* anchor = followerAnchor ? followerAnchor : transform();
    if (!prefab) {
        engine::Log::Error(engine::Log::Str("No follower template for ", FollowerController::TypeName(type)));
        return;
    }
    // Created under the anchor, so that its local position can be set straight from a slot's or a
    // partner's.
    engine::GameObject* go = engine::Instantiate(*prefab, anchor);
    FollowerController* f = go ? go->GetComponent<FollowerController>() : nullptr;
    if (!f) {
        if (go) engine::Object::Destroy(go);
        return;
    }
    if (!target) {
        int slot = FindFirstEmptyIndex();
        target = followerPositions[static_cast<size_t>(slot)];
        // Claimed before the monster has landed; otherwise a second call during the animation
        // would pick the same slot.
        OccupySlot(slot, true);
        f->crowdSlot = slot;
    } else {
        // The partner itself is pushed forward before its position is copied. With the partner at
        // z 2, both it and the product stand at z 3.
        target->SetLocalPosition(target->localPosition() + Vector3(0, 0, 1));
        // For a moment both carry the same slot number; CompleteMerge settles the slot's flag once
        // the partner is gone.
        if (const auto* partner = target->GetComponent<FollowerController>())
            f->crowdSlot = partner->crowdSlot;
    }
    f->transform()->SetLocalPositionAndRotation(target->localPosition(), target->localRotation());
    // Counts monsters that exist but aren't in _followers yet. The callbacks lower it even if the
    // monster has been destroyed meanwhile.
    ++_arriving;
    Tweens::DelayedCall(0.6f, [] {
        GameplayController* hub = Hub();
        if (auto* camera = hub ? dynamic_cast<CameraController*>(hub->cameraController) : nullptr)
            camera->ShakeGameCamera(2.0f, 0.2f, 2.0f);
    }).SetTarget(this);
    Ref<FollowersController> self(this);
    Ref<FollowerController> ref(f);
    if (isMerge) {
        // Outside the in-front mode the caller's movePos is replaced by the partner's
        // pushed-forward position, so the product stays where it appears.
        if (!RemoteConfigValues::spawnInFrontOfPlayer) movePos = target->localPosition();
        f->AnimateRunningSpawn(movePos, [self, ref] {
            if (FollowersController* crowd = self.Get()) {
                --crowd->_arriving;
                if (FollowerController* follower = ref.Get()) crowd->Join(follower, false);
            }
        });
    } else {
        f->AnimateFallingSpawn(target->localPosition(), [self, ref] {
            if (FollowersController* crowd = self.Get()) {
                --crowd->_arriving;
                if (FollowerController* follower = ref.Get()) crowd->Join(follower, true);
            }
        });
    }
}

void FollowersController::Join(FollowerController* follower, bool spawned) {
    // The search has to come before the push_back, or the newcomer could find itself as its own
    // partner.
    MergeIfNeeded(follower, RemoteConfigValues::spawnInFrontOfPlayer ? 0.1f : 0.6f);
    _followers.push_back(follower);
    OnFollowerCountChanged.Raise(GetFollowerCount());
    // Raised for dropped monsters only; a merge product changes the count without being announced
    // as new.
    if (spawned) OnNewFollowerSpawned.Raise();
}

void FollowersController::MergeIfNeeded(FollowerController* newcomer, float delay) {
    if (!newcomer) return;
    const FollowerData& d = newcomer->followerData;
    int partnerIndex = -1;
    FollowerType product = FollowerType::None;
    // The search runs only when the flags allow the merge. If it finds nobody, partnerIndex is -1
    // again and the diamond case gets its turn.
    if (d.canMerge && !d.isMerged && (partnerIndex = FindFreePartner(d.baseType)) >= 0) {
        product = d.mergedType;
        ProgressMission(Mission::MissionType::CollectGoldenMonsters);
    } else if (d.canDiamondMerge && !d.isDiamondMerged &&
               (partnerIndex = FindFreePartner(d.mergedType)) >= 0) {
        product = d.diamondMergedType;
        ProgressMission(Mission::MissionType::CollectDiamondMonsters);
    } else {
        return;
    }
    FollowerController* partner = _followers[static_cast<size_t>(partnerIndex)];
    // The callback carries this id because later additions and removals in _merges would
    // invalidate a pointer or iterator.
    uint32_t id = ++_nextMergeId;
    _merges.push_back({id, newcomer, partner, product});
    Ref<FollowersController> self(this);
    auto done = [self, id] {
        if (FollowersController* crowd = self.Get()) crowd->CompleteMerge(id);
    };
    // When spawning in front, the partner goes to the newcomer; otherwise the newcomer goes to the
    // partner. The destination is read now, before the delay, so later moves of the other monster
    // aren't followed.
    if (RemoteConfigValues::spawnInFrontOfPlayer)
        Tweens::LocalMoveTo(partner->transform(), newcomer->transform()->localPosition(), 0.5f)
            .SetDelay(delay)
            .OnComplete(done);
    else
        Tweens::LocalMoveTo(newcomer->transform(), partner->transform()->localPosition(), 0.5f)
            .SetDelay(delay)
            .OnComplete(done);
}

void FollowersController::CompleteMerge(uint32_t id) {
    auto it = std::find_if(_merges.begin(), _merges.end(), [id](const Merge& m) { return m.id == id; });
    if (it == _merges.end()) return;
    FollowerController* newcomer = it->newcomer.Get();
    FollowerController* partner = it->partner.Get();
    FollowerType product = it->product;
    // The fields were copied out first, as erasing invalidates the iterator. With the entry gone,
    // a monster left over from a called-off merge is free to pair again.
    _merges.erase(it);
    // A live handle isn't enough: RemoveWorstFollower takes a monster out of the crowd but keeps
    // the object for its death animation, so membership is checked too.
    bool bothHere = newcomer && partner && IndexOf(newcomer) >= 0 && IndexOf(partner) >= 0;
    if (!bothHere) {
        // Called off: the newcomer, if still in the crowd, goes back to its own slot.
        if (newcomer && IndexOf(newcomer) >= 0 && newcomer->crowdSlot >= 0)
            Tweens::LocalMoveTo(newcomer->transform(),
                                followerPositions[static_cast<size_t>(newcomer->crowdSlot)]->localPosition(),
                                0.3f);
        return;
    }
    // The newcomer goes first and gives up its own slot. The partner has to stay until AddFollower
    // has read its position and slot.
    RemoveFollower(newcomer);
    // Saved now because RemoveFollower resets the partner's crowdSlot to -1.
    int partnerSlot = partner->crowdSlot;
    Vector3 movePos = RemoteConfigValues::spawnInFrontOfPlayer && partnerSlot >= 0
                          ? followerPositions[static_cast<size_t>(partnerSlot)]->localPosition()
                          : Vector3::zero();
    AddFollower(product, partner->transform(), true, movePos);
    // Also frees the slot the product has just inherited, so it must be marked taken again
    // afterwards. With the newcomer in slot 4 and the partner in slot 1, slot 4 ends free and slot
    // 1 belongs to the product.
    RemoveFollower(partner);
    OccupySlot(partnerSlot, true); // the product takes it over
}

void FollowersController::RemoveFollower(FollowerController* follower) {
    if (!follower) return;
    // Uses crowdSlot before it is cleared below; the other order would leave the slot taken for
    // good.
    if (follower->crowdSlot >= 0) OccupySlot(follower->crowdSlot, false);
    int index = IndexOf(follower);
    // A monster that hasn't joined yet has index -1 and is only freed and destroyed.
    if (index >= 0) _followers.erase(_followers.begin() + index);
    follower->crowdSlot = -1;
    // Gone for good (merged away): deactivated at once, freed at the end of the frame.
    follower->gameObject()->SetActive(false);
    engine::Object::Destroy(follower->gameObject());
}

bool FollowersController::RemoveWorstFollower() {
    if (_followers.empty()) return false;
    int lowest = 9999;
    FollowerController* worst = nullptr;
    // On equal power the later one wins because of <=: with powers 5, 3 and 3, the last monster
    // goes.
    for (FollowerController* f : _followers)
        if (f->power <= lowest) {
            lowest = f->power;
            worst = f;
        }
    if (!worst) return false;
    if (worst->crowdSlot >= 0) OccupySlot(worst->crowdSlot, false);
    // The index is valid because worst was taken from this list. Its slot is open to the next
    // monster at once, while the body still plays its death.
    _followers.erase(_followers.begin() + IndexOf(worst));
    worst->crowdSlot = -1;
    worst->AnimateDie();
    // Under the level, the dying monster stays behind instead of travelling on with the runner.
    if (Transform* level = FollowerController::ActiveLevelRoot()) worst->transform()->SetParent(level, true);
    // The monster may be destroyed before the 4 s are over, so the handle is checked before hiding
    // it.
    Ref<FollowerController> ref(worst);
    Tweens::DelayedCall(
        4.0f,
        [ref] {
            if (FollowerController* f = ref.Get()) f->gameObject()->SetActive(false);
        },
        true);
    return true;
}

// Changes the parent only: the monster keeps its slot and its place in _followers. Outside a level
// nothing happens.
void FollowersController::StopFollowing(FollowerController* follower) {
    Transform* level = FollowerController::ActiveLevelRoot();
    if (follower && level) follower->transform()->SetParent(level, true);
}

void FollowersController::StartFollowing(FollowerController* follower) {
    if (follower) follower->transform()->SetParent(followerAnchor ? followerAnchor : transform(), true);
}

// Reaches joined monsters only; those still arriving aren't in the list.
void FollowersController::StopFollowerMovement() {
    for (FollowerController* f : _followers)
        f->AnimateIdle();
}

void FollowersController::ContinueFollowerMovement() {
    for (FollowerController* f : _followers)
        f->AnimateRun();
}

void FollowersController::CheckFollowerCount() {
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    // Without level data nothing is needed, and a count can't be below 0, so the run goes on.
    int needed = levels && levels->activeLevelData ? levels->activeLevelData->finishLaneCount : 0;
    // With 3 lanes, 3 monsters are enough, while 2 end the run.
    if (GetFollowerCount() >= needed) return;
    Ref<PlayerController> runner(GetComponent<PlayerController>());
    // The runner keeps going for 1.75 s before it stops, while FinishGameplay is called at once.
    Tweens::DelayedCall(1.75f, [runner] {
        if (PlayerController* p = runner.Get()) p->StopPlayerWithIdleAnim();
    }).SetTarget(this);
    if (hub) hub->FinishGameplay(false, 2.0f, nullptr, true);
}

} // namespace Game
