/*
 * Finds the receiver for this trigger once, in Awake, and hands it each enter and exit contact
 * unchanged.
 */
#include "game/arcade/sites/BuildableAreaTrigger.h"

#include "game/arcade/sites/ITriggerReciever.h"
#include "platform/core/GameObject.h"

namespace Game {

// A receiver assigned beforehand is kept. Otherwise the search starts on this object and climbs,
// so the nearest receiver wins; if none is found, contacts are dropped.
void BuildableAreaTrigger::Awake() {
    if (buildableArea) return;
    for (engine::Transform* t = transform(); t && !buildableArea; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* r = dynamic_cast<ITriggerReciever*>(c.get())) {
                buildableArea = r;
                break;
            }
}

void BuildableAreaTrigger::OnTriggerEnter(engine::Collider* other) {
    if (buildableArea) buildableArea->TriggerEnter(other);
}

void BuildableAreaTrigger::OnTriggerExit(engine::Collider* other) {
    if (buildableArea) buildableArea->TriggerExit(other);
}

} // namespace Game
