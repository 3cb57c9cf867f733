/*
 * Keeps an ordered stack of items and assigns each slotted arrival a position from the current
 * count. The add methods differ in who moves the item: a tween here, the caller, an instant
 * placement, or nobody. Items leave from the top, through Clear, or by themselves when their
 * OnCollect fires after AddCollectableNoAnim. OnCollected and OnRemoved tell listeners about the
 * changes.
 */
#include "game/arcade/CollectableStackPoint.h"

#include <algorithm>

#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/StackUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using engine::Vector3;

void CollectableStackPoint::Awake() {
    if (!stackPoint) stackPoint = transform();
    _collectables.reserve(static_cast<size_t>(std::max(maxSize, 1)) + 8);
}

// The index passed on is the number of items already held, so call this before adding the item to
// the list.
Vector3 CollectableStackPoint::Slot(Collectable* item) {
    Vector3 slot = StackUtilities::AddCollectable(item, !is3D, static_cast<int>(_collectables.size()), offset,
                                                  stackPoint, rowCount, columnCount);
    item->localPosition = slot;
    return slot;
}

bool CollectableStackPoint::AddCollectable(Collectable* item) {
    if (!item || !CanCollect()) return false;
    Vector3 slot = Slot(item);
    item->StopMoves();
    item->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The item counts towards maxSize from here on, while it is still travelling, so several quick
    // arrivals cannot share a slot or overfill the stack.
    _collectables.push_back(item);
    // The stack may be destroyed during the move; the Ref then yields null and the landing raises
    // nothing.
    engine::Ref<CollectableStackPoint> self(this);
    engine::Tweens::LocalMoveTo(item->transform(), slot, kMoveSeconds).OnComplete([self] {
        if (CollectableStackPoint* s = self.Get()) s->OnCollected.Raise();
    });
    return true;
}

bool CollectableStackPoint::AddCollectable(Collectable* item, Vector3& position) {
    if (!item || !CanCollect()) return false;
    position = Slot(item);
    _collectables.push_back(item);
    OnCollected.Raise();
    return true;
}

void CollectableStackPoint::AddCollectableNoTween(Collectable* item) {
    if (!item) return;
    Vector3 slot = Slot(item);
    item->StopMoves();
    item->transform()->SetLocalPositionAndRotation(slot, engine::Quaternion::identity());
    OnCollected.Raise();
    _collectables.push_back(item);
}

Collectable* CollectableStackPoint::RemoveCollectable() {
    if (_collectables.empty()) return nullptr;
    Collectable* item = _collectables.back();
    _collectables.pop_back();
    OnRemoved.Raise();
    return item;
}

void CollectableStackPoint::Clear() {
    // Held items go back to their pools (a pooled item is never destroyed in play).
    for (Collectable* item : _collectables)
        if (Collectables::CollectableManager::Instance)
            Collectables::CollectableManager::Instance->SendToPool(item, true);
        else
            engine::Object::Destroy(item->gameObject());
    _collectables.clear();
}

bool CollectableStackPoint::AddCollectableNoAnim(Collectable* item) {
    if (!item || !CanCollect()) return false;
    _collectables.push_back(item);
    // The token is stored with its item so that RemoveCollectable can end the subscription;
    // otherwise a later collection of the same item would call back into a stack that no longer
    // holds it.
    engine::EventToken token = item->OnCollect.Subscribe([this](Collectable* c) { RemoveCollectable(c); });
    _watched.emplace_back(item, token);
    return true;
}

void CollectableStackPoint::RemoveCollectable(Collectable* item) {
    auto it = std::find(_collectables.begin(), _collectables.end(), item);
    // An item that is not held is ignored, so a repeated removal raises no second OnRemoved.
    if (it == _collectables.end()) return;
    _collectables.erase(it);
    for (auto w = _watched.begin(); w != _watched.end(); ++w)
        if (w->first == item) {
            item->OnCollect.Unsubscribe(w->second);
            _watched.erase(w);
            break;
        }
    OnRemoved.Raise();
}

} // namespace Game
