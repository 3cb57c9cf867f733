/*
 * Leads from a collider to the player's carrier, giving nullptr when the collider or its handler
 * component is absent.
 */
#include "game/arcade/PlayerReferenceHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Game {

ArcadePlayerCarrier* PlayerReferenceHandler::CarrierOf(engine::Collider* collider) {
    if (!collider) return nullptr;
    auto* ref = collider->GetComponent<PlayerReferenceHandler>();
    return ref ? ref->arcadePlayerCarrier : nullptr;
}

} // namespace Game
