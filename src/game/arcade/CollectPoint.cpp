/*
 * A stack of limited size that hands out the newest item first. An item's index at insertion picks
 * its slot through StackUtilities, and _count follows the list's size through each add and remove.
 * Items either fly in, are placed at once, or stay where they are and are watched until collected.
 * Events tell others when the contents or the available room change.
 */
#include "game/arcade/CollectPoint.h"

#include <algorithm>

#include "game/arcade/Collectable.h"
#include "game/arcade/StackUtilities.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableHolder;
using engine::Vector3;

void CollectPoint::Awake() {
    // Keeps the original limit as the base for UpdateMaxSize.
    _maxSize = maxSize;
    if (!stackPoint) stackPoint = transform();
    _collectables.reserve(static_cast<size_t>(std::max(maxSize, 1)) + 8);
}

bool CollectPoint::Holds(const Collectable* item) const {
    return std::find(_collectables.begin(), _collectables.end(), item) != _collectables.end();
}

// Refuses null, a full stack and an item already held, since a duplicate would take two slots and
// be handed out twice.
bool CollectPoint::AddCollectable(Collectable* item) {
    if (!item || static_cast<int>(_collectables.size()) >= maxSize || Holds(item)) return false;
    item->placedOn = CollectableHolder::CollectPoint;
    item->DisableCollider();
    // The size before the push is the new item's index, so the slot must be computed first.
    Vector3 slot = StackUtilities::AddCollectable(item, !is3D, static_cast<int>(_collectables.size()), offset,
                                                  stackPoint, rowCount, columnCount);
    item->localPosition = slot;
    _collectables.push_back(item);
    // Any older movement is stopped before the arc starts, or both would drive the same transform.
    item->StopMoves();
    item->ArcMoveTo(slot, &yCurve, kArriveSeconds);
    ++_count;
    engine::Tweens::LocalRotateTo(item->transform(), engine::Quaternion::identity(), kTurnSeconds);
    OnCollected.Raise();
    return true;
}

// Places the item without animation and without checking maxSize, so the stack can exceed its
// limit this way.
void CollectPoint::AddCollectableNoTween(Collectable* item) {
    if (!item) return;
    Vector3 slot = StackUtilities::AddCollectable(item, !is3D, static_cast<int>(_collectables.size()), offset,
                                                  stackPoint, rowCount, columnCount);
    item->placedOn = CollectableHolder::CollectPoint;
    item->DisableCollider();
    item->StopMoves();
    item->localPosition = slot;
    item->transform()->SetLocalPositionAndRotation(slot, engine::Quaternion::identity());
    OnCollected.Raise();
    ++_count;
    _collectables.push_back(item);
}

Collectable* CollectPoint::GetCollectable() {
    if (_collectables.empty()) return nullptr;
    Collectable* item = _collectables.back();
    _collectables.pop_back();
    --_count;
    OnCollectableRemoved.Raise();
    OnRemoved.Raise();
    return item;
}

void CollectPoint::UpdateMaxSize(int extra) {
    // The extra replaces the previous one: with a base of 10, 5 and then 8 gives 18, not 23. The
    // event after it signals that room may have opened although no item left.
    maxSize = _maxSize + extra;
    OnCollectableRemoved.Raise();
}

// Registers an item without moving it or changing its holder mark. Its OnCollect event is watched,
// so a pick-up elsewhere takes it off the list.
bool CollectPoint::AddCollectableNoAnim(Collectable* item) {
    if (!item || static_cast<int>(_collectables.size()) >= maxSize || Holds(item)) return false;
    ++_count;
    _collectables.push_back(item);
    engine::EventToken token = item->OnCollect.Subscribe([this](Collectable* c) { RemoveCollectable(c); });
    _watched.emplace_back(item, token);
    return true;
}

// Removes an item from anywhere in the list; an unknown one is ignored and raises no event. The
// other items keep their positions.
void CollectPoint::RemoveCollectable(Collectable* item) {
    auto it = std::find(_collectables.begin(), _collectables.end(), item);
    if (it == _collectables.end()) return;
    _collectables.erase(it);
    --_count;
    for (auto w = _watched.begin(); w != _watched.end(); ++w)
        if (w->first == item) {
            item->OnCollect.Unsubscribe(w->second);
            // Erasing invalidates the loop's iterator, so the loop has to end here.
            _watched.erase(w);
            break;
        }
    OnRemoved.Raise();
}

} // namespace Game
