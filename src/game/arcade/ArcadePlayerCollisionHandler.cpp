/*
 * Routes contacts to small handlers through tables indexed by the other object's layer; an empty
 * entry means the contact is ignored. The handlers decide whether the carrier can take the item,
 * detach it from its source and pass it to AddCollectable. Awake fills the tables with raw
 * pointers into the unique_ptr members, which therefore have to live as long as the tables are
 * used.
 */
#include "game/arcade/ArcadePlayerCollisionHandler.h"

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableProducer.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableHolder;
using Collectables::CollectableType;

void CollectableAreaHitHandler::TriggerStay(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) {
    ArcadePlayerCarrier* carrier = handler.arcadePlayerCarrier;
    // The pause set by a collect point blocks this handler as a whole, so producers' zones wait
    // for it too.
    if (!_canCollect || !carrier || !hit) return;
    if (hit->CompareTag("CollectableProducer")) {
        auto* producer = hit->GetComponentInParent<CollectableProducer>();
        // Space is checked before GetCollectable, because an item already taken from the producer
        // would have no holder if the carrier refused it. Money needs no place in the stack and
        // passes anyway.
        if (producer && producer->HasCollectable() &&
            (carrier->HasSpace() || producer->collectableType == CollectableType::Money))
            carrier->AddCollectable(producer->GetCollectable());
        return;
    }
    if (hit->CompareTag("CollectPoint")) {
        auto* point = hit->GetComponentInParent<CollectPoint>();
        if (!point || point->CollectableCount() <= 0 || !point->isActive) return;
        if (!carrier->HasSpace() && point->collectableType != CollectableType::Money) return;
        carrier->AddCollectable(point->GetCollectable());
        // One item per pause, so a collect point gives up at most 20 items a second. The tween is
        // tagged with this handler so that OnDestroy can cancel it.
        _canCollect = false;
        engine::Tweens::DelayedCall(
            kCollectPointPause, [this] { _canCollect = true; }, true)
            .SetTarget(this);
    }
}

void CollectableTriggerEnter::TriggerEnter(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) {
    ArcadePlayerCarrier* carrier = handler.arcadePlayerCarrier;
    // With a full stack the loose item is left as it is, collider included, and can be picked up
    // on a later contact.
    if (!carrier || !hit || !carrier->HasSpace()) return;
    auto* item = hit->GetComponentInParent<Collectable>();
    if (!item) return;
    item->DisableCollider();
    item->OnCollected();
    carrier->AddCollectable(item);
}

void CollectableHit::Hit(const engine::ControllerColliderHit& hit, ArcadePlayerCollisionHandler& handler) {
    ArcadePlayerCarrier* carrier = handler.arcadePlayerCarrier;
    if (!carrier || !hit.gameObject || !carrier->HasSpace()) return;
    auto* item = hit.gameObject->GetComponentInParent<Collectable>();
    // The mover can report the same item again while they touch, so one already marked as carried
    // is skipped.
    if (!item || item->placedOn == CollectableHolder::PlayerCarrier) return;
    item->DisableCollider();
    item->OnCollected();
    carrier->AddCollectable(item);
    item->placedOn = CollectableHolder::PlayerCarrier;
}

void ArcadePlayerCollisionHandler::Awake() {
    _areaEnter = std::make_unique<CollectableAreaHitHandler>();
    // Enter and stay use separate objects; the pause state matters just in the stay one, the only
    // one that starts a delayed call.
    _areaStay = std::make_unique<CollectableAreaHitHandler>();
    // Inside this class the plain name is the layer constant, which hides the handler class, hence
    // the Game:: qualifier.
    _itemEnter = std::make_unique<Game::CollectableTriggerEnter>();
    _itemHit = std::make_unique<CollectableHit>();
    _triggerEnters[CollectableAreaHit] = _areaEnter.get();
    _triggerEnters[CollectableTriggerEnter] = _itemEnter.get();
    _triggerStays[CollectableAreaHit] = _areaStay.get();
    _colliderHits[CollectableTriggerEnter] = _itemHit.get();
}

void ArcadePlayerCollisionHandler::OnDestroy() {
    // The pending call captures the handler's raw pointer, so it must be cancelled before the
    // unique_ptr frees the handler.
    engine::Tweens::Kill(_areaStay.get());
}

namespace {
// Gives -1 for a missing collider or a layer outside 0 to 31, so callers can index the tables
// after a single check.
int LayerOf(engine::Collider* c) {
    int l = c ? c->gameObject()->layer() : -1;
    return l >= 0 && l < ArcadePlayerCollisionHandler::kLayers ? l : -1;
}
} // namespace

void ArcadePlayerCollisionHandler::OnTriggerEnter(engine::Collider* other) {
    int l = LayerOf(other);
    if (l >= 0 && _triggerEnters[l]) _triggerEnters[l]->TriggerEnter(other, *this);
}

void ArcadePlayerCollisionHandler::OnTriggerStay(engine::Collider* other) {
    int l = LayerOf(other);
    if (l >= 0 && _triggerStays[l]) _triggerStays[l]->TriggerStay(other, *this);
}

void ArcadePlayerCollisionHandler::OnTriggerExit(engine::Collider* other) {
    int l = LayerOf(other);
    if (l >= 0 && _triggerExits[l]) _triggerExits[l]->TriggerExit(other, *this);
}

void ArcadePlayerCollisionHandler::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    int l = LayerOf(hit.collider);
    if (l >= 0 && _colliderHits[l]) _colliderHits[l]->Hit(hit, *this);
}

} // namespace Game
