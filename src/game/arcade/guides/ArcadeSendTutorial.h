#pragma once
// A guide step that completes when an item the player hands over lands on a
// machine's input stack.
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/guides/ArcadeTutorial.h"

namespace Game {

class ArcadeSendTutorial : public ArcadeTutorial {
public:
    CollectableStackPoint* collectPoint = nullptr;

protected:
    engine::Component* WatchedObject() const override { return collectPoint; }
    engine::Event<>* WatchedEvent() const override {
        return collectPoint ? &collectPoint->OnCollected : nullptr;
    }
};

} // namespace Game
