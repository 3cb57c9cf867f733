#pragma once
// Forwards the trigger contacts of its collider to the ITriggerReciever among
// its parents (a building site or a sell area), found when it is created.
#include "platform/core/World.h"

namespace Game {

class ITriggerReciever;

class BuildableAreaTrigger : public engine::Component {
public:
    ITriggerReciever* buildableArea = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void Awake() override;
};

} // namespace Game
