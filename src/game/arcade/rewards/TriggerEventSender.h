#pragma once
// Passes the trigger contacts of the collider on its object to whoever
// listens: lets a component react to a pad that lives on another object.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class TriggerEventSender : public engine::Component {
public:
    engine::Event<engine::Collider*> OnEnter;
    engine::Event<engine::Collider*> OnExit;

    void OnTriggerEnter(engine::Collider* other) override { OnEnter.Raise(other); }
    void OnTriggerExit(engine::Collider* other) override { OnExit.Raise(other); }
};

} // namespace Game
