/*
 * Draws items from the shared pool on a timer and stacks them with a hop and a scale pop, until
 * maxSize is reached. Update calls ProduceCollectable, which hands the new item to AddCollectable;
 * GetCollectable takes the newest one off again. With isCustomProduce set the timer is idle and
 * production depends on outside calls.
 */
#include "game/arcade/CollectableProducer.h"

#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/StackUtilities.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using engine::Vector3;

void CollectableProducer::Awake() {
    if (!stackPoint) stackPoint = transform();
    if (!createPoint) createPoint = stackPoint;
    _collectables.reserve(static_cast<size_t>(maxSize > 0 ? maxSize : 1) + 4);
}

void CollectableProducer::Update() {
    if (isCustomProduce) return;
    float dt = engine::Time::deltaTime();
    _time += dt;
    if (_time > productionDuration) {
        // Subtracting the period instead of zeroing the clock keeps the overshoot, so a period of
        // 1 reached at 1.02 starts the next one at 0.02.
        _time -= productionDuration;
        if (!ProduceCollectable(stackPoint->position())) _time -= dt;
    }
}

bool CollectableProducer::ProduceCollectable() {
    return ProduceCollectable(createPoint->position());
}

bool CollectableProducer::ProduceCollectable(Vector3 createPosition) {
    // Room is tested before the pool is touched, so a full stack does not draw an item it could
    // not place.
    if (static_cast<int>(_collectables.size()) >= maxSize || !Collectables::CollectableManager::Instance)
        return false;
    Collectable* item = Collectables::CollectableManager::Instance->GetFromPool(collectableType);
    if (!item) return false;
    item->DisableCollider();
    return AddCollectable(item, createPosition);
}

bool CollectableProducer::AddCollectable(Collectable* item, Vector3 createPosition) {
    if (!item || static_cast<int>(_collectables.size()) >= maxSize) return false;
    engine::Transform* t = item->transform();
    t->SetPosition(createPosition);
    // The current count is the index of the free slot, so this must come before the push_back
    // below.
    Vector3 slot = StackUtilities::AddCollectable(item, !is3D, static_cast<int>(_collectables.size()), offset,
                                                  stackPoint, rowCount, columnCount);
    item->localPosition = slot;
    t->SetLocalRotation(engine::Quaternion::identity());
    item->StopMoves();
    item->HopTo(slot, 0.5f, 0.5f, kArriveSeconds);
    // The resting scale is read before the enlargement, since the tween has to shrink the item
    // back to it.
    Vector3 scale = t->localScale();
    t->SetLocalScale(scale * 1.25f);
    engine::Tweens::ScaleTo(t, scale, kArriveSeconds).SetEase(engine::Ease::OutBack);
    _collectables.push_back(item);
    return true;
}

Collectable* CollectableProducer::GetCollectable() {
    if (_collectables.empty()) return nullptr;
    Collectable* item = _collectables.back();
    _collectables.pop_back();
    return item;
}

} // namespace Game
