#pragma once
// Sits on the arcade player's collider object so every area the player enters
// finds the carrier from the collider.
#include "platform/core/World.h"

namespace Game {

class ArcadePlayerCarrier;

class PlayerReferenceHandler : public engine::Component {
public:
    ArcadePlayerCarrier* arcadePlayerCarrier = nullptr;
    // The carrier of the object a collider belongs to, or nullptr.
    static ArcadePlayerCarrier* CarrierOf(engine::Collider* collider);
};

} // namespace Game
