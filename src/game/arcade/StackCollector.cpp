/*
 * Moves items of one kind from the player to a drop-off stack, one each time a timer runs out.
 * Entering arms the timer, and only a successful handover arms it again.
 */
#include "game/arcade/StackCollector.h"

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/PlayerReferenceHandler.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace Game {

void StackCollector::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    _time = activationDuration;
    _playerCarrier = PlayerReferenceHandler::CarrierOf(other);
}

void StackCollector::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
}

void StackCollector::GetItem(Collectables::Collectable* item) {
    if (collectableStackPoint) collectableStackPoint->AddCollectable(item);
}

void StackCollector::Update() {
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time > 0.0f) return;
    // Room is checked before an item leaves the player, because GetItem does not look at whether
    // the stack accepted it. Returning here leaves the timer run out, so handovers resume only on
    // a new entry.
    if (!_playerCarrier || !collectableStackPoint || !collectableStackPoint->CanCollect()) return;
    bool isNull = true;
    Collectables::Collectable* item = _playerCarrier->RemoveCollectable(collectableType, isNull);
    if (isNull || !item) return;
    GetItem(item);
    _time = kRepeatSeconds;
}

} // namespace Game
