#pragma once
// A guide step that completes when the player takes an item from a pick-up
// stack (the start pile, a machine's output, a coin stack).
#include "game/arcade/CollectPoint.h"
#include "game/arcade/guides/ArcadeTutorial.h"

namespace Game {

class ArcadeCollectTutorial : public ArcadeTutorial {
public:
    CollectPoint* collectPoint = nullptr;

protected:
    engine::Component* WatchedObject() const override { return collectPoint; }
    engine::Event<>* WatchedEvent() const override {
        return collectPoint ? &collectPoint->OnRemoved : nullptr;
    }
};

} // namespace Game
