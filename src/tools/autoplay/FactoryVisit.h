#pragma once
// A short factory visit played with the floating joystick, as a player plays
// it: pick up the samples lying about and on the piles, share them between the
// machines that take samples, wait by their outputs for the products, sell
// them on a sell pad and take the coins off its stack; pay the open building
// site once the money and the items it asks for are at hand (keeping those
// items back from the sale when the sale brings the rest of the money), and an
// upgrade area when the money left over covers its next level. The worker
// walks round the machines and props and keeps off the pads it is not going
// to use, the ones that open a screen or an offer above all. Each step is
// chosen from what the factory shows at that moment; the visit ends when
// nothing is left worth doing in the time it has.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "tools/autoplay/FactoryView.h"
#include "tools/autoplay/FloorRoute.h"

namespace engine {
class Component;
class Input;
class Transform;
} // namespace engine

namespace Game {
class ArcadeIdleController;
}

namespace Game::Autoplay {

class FactoryVisit {
public:
    // Frames the whole visit takes at most (the factory's interstitial comes at 35 s).
    int maxFrames = 60 * 33;

    // Starts a visit; call when the factory shows.
    void Begin();
    // One frame of play; true once the visit is over (the finger is lifted then).
    bool Frame(engine::Input& input);
    // Lifts the finger and stands still (a screen came up over the factory).
    void Release(engine::Input& input);

private:
    enum class Job { Gather, Feed, Collect, Sell, Coins, Build, Upgrade, StepOff };
    struct Task {
        Job job = Job::Gather;
        engine::Ref<engine::Component> owner; // what is stood on (a pile, a pad, a site...)
        engine::Ref<engine::Component> other; // the machine of an input or output, the seller of coins
        FloorSpot spot;
        KindCounts keep{}; // Feed: samples kept back; Sell: items kept back
        std::vector<engine::Vector2> route;
        size_t leg = 0;
        bool walking = true;
        int frames = 0, stood = 0, quiet = 0, stuck = 0;
        long progress = 0;
        bool changed = false;
        int startIndex = 0; // Upgrade: the level being bought when the worker stepped on
        int until = 0;      // Collect: the visit frame by which to leave for the sale
        engine::Vector2 lastAt;
    };

    bool Decide(const FactoryView& view);
    void Assign(const FactoryView& view, Job job, engine::Component* owner, engine::Component* other,
                const FloorSpot& spot);
    // Keeps the worker walking along the route; true once it stands where it should.
    bool Walk(engine::Input& input, engine::Transform* worker);
    // Whether standing has done what the task is for.
    bool StandDone();
    long Progress() const;
    void Steer(engine::Input& input, engine::Vector2 direction, float push);
    bool Useless(Job job, const engine::Component* owner) const;
    // Items kept back from selling for the open site, when the sale brings the rest of its money.
    KindCounts Reserve(const FactoryView& view) const;
    int framesLeft() const { return maxFrames - _frames; }

    engine::Ref<ArcadeIdleController> _factory;
    engine::Ref<engine::Transform> _worker;
    FactoryView _view;
    Task _task;
    bool _hasTask = false, _over = false, _down = false;
    int _frames = 0;
    engine::Vector2 _home;
    std::vector<FloorBox> _keepOff;
    std::vector<const engine::Component*> _fed;                  // sample machines fed since the last pick-up
    std::vector<std::pair<Job, const engine::Component*>> _done; // tried and nothing came of it
    bool _fedOnce = false;
    engine::Ref<engine::Component> _soldAt; // the seller of the last sale, its coins still to come
};

} // namespace Game::Autoplay
