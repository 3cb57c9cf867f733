/*
 * Walks the arcade player through a short, planned list of places by touching the joystick. Begin
 * finds the player and plans the route, and has to run before Frame, which returns false while the
 * walk goes on and true once it is over. The finger is lifted to stand at a place and pushed to
 * walk towards it. The walk ends with the list, at the frame limit or when the player is gone.
 */
#include "tools/autoplay/ArcadeWalk.h"

#include <cmath>

#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/StackCollector.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Game::Autoplay {

namespace {
constexpr float kArrived = 0.6f;  // metres from a place's centre
constexpr int kStand = 100;       // frames stood on a place
// Standing counts too: a place reached after 250 frames is given up after 300, before its 100
// frames of standing are done.
constexpr int kPerPlace = 60 * 5; // frames to reach a place before giving it up

template <class T> void Collect(std::vector<engine::Transform*>& out) {
    engine::World* w = engine::World::Current();
    if (!w) return;
    for (engine::GameObject* go : w->objects())
        if (go->activeInHierarchy() && go->GetComponent<T>()) out.push_back(go->transform());
}

engine::Transform* Worker() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    for (engine::GameObject* go : w->objects())
        if (go->activeInHierarchy() && go->GetComponent<ArcadePlayerController>()) return go->transform();
    return nullptr;
}

float Flat(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

void ArcadeWalk::Begin() {
    _places.clear();
    _next = 0;
    _frames = _onPlace = _toPlace = 0;
    _down = false;
    engine::Transform* worker = Worker();
    _worker = worker;
    if (!worker) return;
    // Pick up, hand over, sell: the nearest of each kind from where the last one was.
    engine::Vector3 from = worker->position();
    std::vector<engine::Transform*> kinds[3];
    Collect<CollectPoint>(kinds[0]);
    Collect<StackCollector>(kinds[1]);
    Collect<SellArea>(kinds[2]);
    // Two rounds over three kinds give at most six places. Nothing is crossed off, so a kind with
    // a single candidate is visited in both rounds.
    for (int round = 0; round < 2; ++round)
        for (auto& candidates : kinds) {
            engine::Transform* best = nullptr;
            for (engine::Transform* t : candidates)
                if (!best || Flat(t->position(), from) < Flat(best->position(), from)) best = t;
            if (!best) continue;
            _places.emplace_back(best);
            from = best->position();
        }
}

bool ArcadeWalk::Frame(engine::Input& input) {
    ++_frames;
    engine::Transform* worker = _worker.Get();
    // An inactive player counts as gone and ends the walk.
    if (worker && !worker->gameObject()->activeInHierarchy()) worker = nullptr;
    const bool over = !worker || _next >= _places.size() || _frames > maxFrames;
    auto lift = [&] {
        if (_down) input.PointerUp(0, _home);
        _down = false;
    };
    if (over) {
        lift();
        return true;
    }
    engine::Transform* place = _places[_next].Get();
    if (!place || ++_toPlace > kPerPlace) {
        ++_next;
        _toPlace = _onPlace = 0;
        return false;
    }
    const engine::Vector3 d = place->position() - worker->position();
    const float distance = std::hypot(d.x, d.z);
    // A running _onPlace keeps the player standing even if it drifts out of range; the 101st frame
    // moves on to the next place.
    if (distance < kArrived || _onPlace > 0) {
        lift(); // stand still on the place while it works
        if (++_onPlace > kStand) {
            ++_next;
            _toPlace = _onPlace = 0;
        }
        return false;
    }
    _home = {static_cast<float>(engine::Screen::width()) * 0.5f,
             static_cast<float>(engine::Screen::height()) * 0.3f};
    if (!_down) {
        input.PointerDown(0, _home);
        _down = true;
        return false;
    }
    // Up on the joystick walks towards +z, right towards +x.
    const float reach = 0.8f * 0.45f * engine::Screen::dpi();
    input.PointerMove(0, {_home.x + d.x / distance * reach, _home.y + d.z / distance * reach});
    return false;
}

} // namespace Game::Autoplay
