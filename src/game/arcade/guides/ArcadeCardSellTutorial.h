#pragma once
// A guide step that completes when the truck sells an item.
#include "game/arcade/TruckSell.h"
#include "game/arcade/guides/ArcadeTutorial.h"

namespace Game {

class ArcadeCardSellTutorial : public ArcadeTutorial {
public:
    TruckSell* truckSell = nullptr;

protected:
    engine::Component* WatchedObject() const override { return truckSell; }
    engine::Event<>* WatchedEvent() const override { return truckSell ? &truckSell->OnSell : nullptr; }
};

} // namespace Game
