#pragma once
// A guide step that completes when the player takes a product (a card, a
// figure) from a machine's output stack.
#include "game/arcade/CollectPoint.h"
#include "game/arcade/guides/ArcadeTutorial.h"

namespace Game {

class ArcadeCardGetTutorial : public ArcadeTutorial {
public:
    CollectPoint* collectPoint = nullptr;

protected:
    engine::Component* WatchedObject() const override { return collectPoint; }
    engine::Event<>* WatchedEvent() const override {
        return collectPoint ? &collectPoint->OnRemoved : nullptr;
    }
};

} // namespace Game
