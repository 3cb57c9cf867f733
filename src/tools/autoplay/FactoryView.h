#pragma once
// The factory as a player sees it at one moment: where the worker stands and
// what it carries, the money shown, the piles with samples on them, the
// machines' drop pads and output stacks, the sell pads and their coin stacks,
// the open building site and the upgrade areas with what they still ask, the
// pads that open a screen (wheel, upgrade panel, video offers) and the solid
// things in the way. Read again whenever the bot decides what to do next;
// nothing is changed.
#include <array>
#include <vector>

#include "game/arcade/CollectableType.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "tools/autoplay/FloorRoute.h"

namespace engine {
class Component;
class Transform;
} // namespace engine

namespace Game {
class ArcadeIdleController;
class ArcadePlayerCarrier;
class BuildableArea;
class CollectPoint;
class CollectableProducer;
class ProducerBase;
class SellArea;
class StackCollector;
class UpgradeArea;
namespace Collectables {
class Collectable;
}
} // namespace Game

namespace Game::Autoplay {

// Counts of items by kind.
using KindCounts = std::array<int, Collectables::kCollectableTypeCount>;

// Somewhere to stand: the pad on the floor and the thing it belongs to.
struct FloorSpot {
    FloorBox area;
    engine::Vector2 at; // the pad's centre
};

struct FactoryView {
    struct Source : FloorSpot { // samples to pick up: a pile, a hopper's tray or one lying loose
        CollectPoint* pile = nullptr;
        CollectableProducer* hopper = nullptr;
        Collectables::Collectable* loose = nullptr;
        engine::Component* owner() const;
    };
    struct Input : FloorSpot { // a machine's drop pad
        StackCollector* collector = nullptr;
        ProducerBase* machine = nullptr;
    };
    struct Output : FloorSpot { // a machine's output stack
        CollectPoint* stack = nullptr;
        ProducerBase* machine = nullptr;
    };
    struct Seller : FloorSpot {
        SellArea* seller = nullptr;
        CollectPoint* coins = nullptr;
        FloorSpot coinSpot;
    };
    struct Site : FloorSpot {
        BuildableArea* site = nullptr;
        KindCounts needs{}; // units still asked for, money included
    };
    struct Upgrade : FloorSpot {
        UpgradeArea* upgrade = nullptr;
    };

    engine::Transform* worker = nullptr;
    ArcadePlayerCarrier* carrier = nullptr;
    engine::Vector2 workerAt;
    KindCounts carried{};
    int capacity = 0;
    int money = 0;

    std::vector<Source> sources;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    std::vector<Seller> sellers;
    std::vector<Site> sites;
    std::vector<Upgrade> upgrades;
    std::vector<FloorBox> solid; // machines, the truck, stalls, walls, props
    std::vector<FloorBox> pads;  // pads that open a screen or an offer: never stood on

    // Reads the factory under its root; false when there is no worker to play with.
    bool Read(ArcadeIdleController* factory);

    int carriedCount() const;
    int space() const { return capacity - carriedCount(); }
};

// The floor box of a thing's pad: its own trigger, else the first trigger of its children.
bool PadOf(const engine::Component* owner, FloorBox& out);
engine::Vector2 Flat(engine::Vector3 p);

} // namespace Game::Autoplay
