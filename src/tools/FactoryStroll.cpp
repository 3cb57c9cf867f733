/*
 * Moves the factory's player from place to place by feeding touches to the joystick. Each Frame
 * call asks PickNext for a new place if the current one is gone or inactive, then either pushes
 * the finger towards it or lifts the finger to stand. PickNext cycles through six steps and picks
 * at random among the places of that step. Clearing the place reference ends a visit, and Lift has
 * to run whenever steering stops so that the touch doesn't stay down.
 */
#include "tools/FactoryStroll.h"

#include <cmath>
#include <vector>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableProducer.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/StackCollector.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/flow/GameManager.h"
#include "game/runner/InputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace Game {

namespace {

// 360 frames to walk to a place; twice that, 720, also cuts a stand short.
constexpr int kMaxFramesToPlace = 60 * 6;
constexpr float kArrived = 0.45f;

ArcadeIdleController* Factory() {
    GameManager* gm = GameManager::Instance;
    auto* a = gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
    return a && a->isActive ? a : nullptr;
}

// Where to stand for a place: its floor zone when it has one.
engine::Vector3 StandOf(engine::Transform* t) {
    if (engine::Transform* zone = t->Find("Zone")) return zone->position();
    return t->position();
}

// The coins flag affects CollectPoint alone, where it selects either the money stacks or the
// others. The constexpr test spares other types from needing a collectableType.
template <class T> void Collect(engine::Transform* root, std::vector<engine::Transform*>& out, bool coins) {
    std::vector<T*> found;
    root->gameObject()->GetComponentsInChildren(found);
    for (T* c : found) {
        if (!c->gameObject()->activeInHierarchy()) continue;
        if constexpr (std::is_same_v<T, CollectPoint>)
            if ((c->collectableType == Collectables::CollectableType::Money) != coins) continue;
        out.push_back(c->transform());
    }
}

} // namespace

bool FactoryStroll::PickNext() {
    ArcadeIdleController* f = Factory();
    if (!f) return false;
    engine::Transform* root = f->transform();
    std::vector<engine::Transform*> places;
    // Pick up, hand over, take products, sell, take coins, build: one kind per step.
    switch (_step % 6) {
    case 0:
        Collect<CollectPoint>(root, places, false);
        Collect<CollectableProducer>(root, places, false);
        break;
    case 1:
        Collect<StackCollector>(root, places, false);
        break;
    case 2:
        Collect<CollectPoint>(root, places, false);
        break;
    case 3:
        Collect<SellArea>(root, places, false);
        break;
    case 4:
        Collect<CollectPoint>(root, places, true);
        break;
    default:
        Collect<BuildableArea>(root, places, false);
        break;
    }
    // Advances even when no place was found, so the next frame tries the next kind instead of
    // getting stuck on this one.
    ++_step;
    if (places.empty()) return false;
    std::uniform_int_distribution<size_t> pick(0, places.size() - 1);
    engine::Transform* t = places[pick(_random)];
    _place = engine::Ref<engine::Transform>(t);
    _target = StandOf(t);
    _frames = _stood = 0;
    return true;
}

void FactoryStroll::Lift(engine::Input& input) {
    if (_down) input.PointerUp(0, _home);
    _down = false;
}

void FactoryStroll::Frame(engine::Input& input, engine::Vector2 screen) {
    ArcadeIdleController* f = Factory();
    if (!f || !f->player) {
        Lift(input);
        return;
    }
    if (!_place.Get() || !_place->gameObject()->activeInHierarchy()) {
        Lift(input);
        if (!PickNext()) return;
    }
    engine::Vector3 d = _target - f->player->position();
    d.y = 0;
    const float m = d.magnitude();
    ++_frames;
    // Once standing has begun, the counter holds the player here even if it drifts out of range. A
    // draw of 40 drops to 39 on the arrival frame and frees the place on the 40th.
    if (m < kArrived || _stood > 0) {
        Lift(input);
        std::uniform_int_distribution<int> stand(40, 130);
        if (_stood == 0) _stood = stand(_random);
        if (--_stood <= 0 || _frames > kMaxFramesToPlace * 2) {
            _stood = 0;
            _place = {};
        }
        return;
    }
    if (_frames > kMaxFramesToPlace) {
        Lift(input);
        _place = {};
        return;
    }
    _home = {screen.x * 0.5f, screen.y * 0.4f};
    if (!_down) {
        input.PointerDown(0, _home);
        _down = true;
        return;
    }
    float radius = InputHandler::Instance && InputHandler::Instance->joystick
                       ? InputHandler::Instance->joystick->radiusPixels()
                       : 100.0f;
    // Full push beyond a distance of 1, then easing off: at 0.5 it is 0.35 + 0.325 = 0.675 of the
    // radius. The divisions by m below are defined, since distances under kArrived have already
    // returned.
    float push = m > 1.0f ? 1.0f : 0.35f + 0.65f * m;
    input.PointerMove(0, _home + engine::Vector2{d.x / m, d.z / m} * (radius * push));
}

} // namespace Game
