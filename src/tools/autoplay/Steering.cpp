/*
 * Turns what lies on the road ahead into one sideways finger movement per frame. When a new runner
 * appears, the level's colliders are sorted once into kinds; at each planning step those within
 * reach add or take score on a row of lanes, and the best lane becomes the target. Frame then
 * slides touch 0 towards that target in steps of limited size. The press state carries over
 * between calls, so a call that presses or lifts the finger returns without also moving it.
 */
#include "tools/autoplay/Steering.h"

#include <algorithm>
#include <cmath>

#include "common/CollectableController.h"
#include "game/battle/CardController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/InputHandler.h"
#include "game/runner/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"

namespace Game::Autoplay {

namespace {
// Lanes run from minus this to plus this in steps of 0.2, so Choose's 27 lanes reach both edges:
// lane 0 is -2.6, lane 13 is 0 and lane 26 is 2.6. Change the lane count together with this value.
constexpr float kRoadHalfWidth = 2.6f;
// Beyond the look-ahead, how far an object's origin may lie from the runner and still have
// part of it in view (half a long wall, the road's width).
constexpr float kReachMargin = 8.0f;

// Where a collider lies across the road seen from the runner: its centre's offset and distance
// ahead, and its half width across the road (an oriented box exactly, other shapes by their box).
struct Span {
    float x, ahead, halfWidth;
};
// Measures in the runner's frame, so it makes no difference which way the runner faces. A box
// takes all eight corners through both transforms, since after rotation any of them may be the
// outermost.
Span Across(const engine::Collider* c, const engine::Transform* frame) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        const engine::Transform* t = box->transform();
        const engine::Vector3 h = box->size() * 0.5f;
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 corner =
                box->center() +
                engine::Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            const float x = frame->InverseTransformPoint(t->TransformPoint(corner)).x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        const engine::Vector3 centre = frame->InverseTransformPoint(t->TransformPoint(box->center()));
        return {(lo + hi) * 0.5f, centre.z, (hi - lo) * 0.5f};
    }
    const engine::Bounds b = c->bounds();
    const engine::Vector3 right = frame->right();
    const engine::Vector3 local = frame->InverseTransformPoint(b.center);
    // Each extent counts by how much of its axis points along the runner's right: facing 45
    // degrees, x and z extents of 1 give a half width of about 1.41.
    return {local.x, local.z,
            std::fabs(right.x) * b.extents.x + std::fabs(right.y) * b.extents.y +
                std::fabs(right.z) * b.extents.z};
}

LevelController* Levels() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController
               ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
               : nullptr;
}
} // namespace

// Spreads small seeds over the whole state. Zero has to be replaced because the shifts in Next
// would keep it at zero for ever.
Steering::Steering(Policy policy, uint32_t seed) : _policy(policy), _state(seed * 2654435761u + 0x9e3779b9u) {
    if (_state == 0) _state = 1;
}

uint32_t Steering::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float Steering::Wander() {
    // The counter starts at 0, so the first call picks an offset at once. A pick lasts 30 to 89
    // calls and lies between -2.4 and 2.4, inside the outermost lanes.
    if (--_wanderFrames <= 0) {
        _wanderFrames = 30 + static_cast<int>(Next() % 60u);
        _wanderTarget = -2.4f + 4.8f * static_cast<float>(Next() % 1000u) / 999.0f;
    }
    return _wanderTarget;
}

void Steering::Scan(PlayerController* runner) {
    using engine::PhysicsLayers;
    static const int card = PhysicsLayers::NameToLayer("Card");
    static const int collectable = PhysicsLayers::NameToLayer("Collectable");
    static const int obstacle = PhysicsLayers::NameToLayer("Obstacle");
    static const int platform = PhysicsLayers::NameToLayer("Platform");
    static const int gate = PhysicsLayers::NameToLayer("MysteryGate");
    _runner = runner;
    _things.clear();
    LevelController* levels = Levels();
    if (!levels || !levels->activeLevel) return;
    std::vector<engine::Collider*> colliders;
    // Inactive children are collected too, because the list isn't read again for this runner;
    // Choose tests on each pass whether a collider is enabled and active.
    levels->activeLevel->gameObject()->GetComponentsInChildren(colliders, true);
    _things.reserve(colliders.size());
    for (engine::Collider* c : colliders) {
        const int layer = c->gameObject()->layer();
        // Starts as Hurt, which obstacle and platform colliders keep. Cards and piles are dropped
        // when no parent holds their controller, so Choose can use those pointers without a null
        // test.
        Thing t{c, engine::Ref<engine::Collider>(c), Kind::Hurt, nullptr, nullptr};
        if (layer == card) {
            t.kind = Kind::Card;
            t.card = c->GetComponentInParent<CardController>();
            if (!t.card) continue;
        } else if (layer == collectable) {
            t.kind = Kind::Pile;
            t.pile = c->GetComponentInParent<CollectableController>();
            if (!t.pile) continue;
        } else if (layer == gate) {
            t.kind = Kind::Gate;
        } else if (layer != obstacle && layer != platform) {
            continue;
        }
        _things.push_back(std::move(t));
    }
}

float Steering::Choose(PlayerController* runner) {
    GameManager* gm = GameManager::Instance;
    CurrencyController* gold =
        gm && gm->gameplayController ? gm->gameplayController->currencyController : nullptr;
    int money = gold ? gold->currencyAmount() : 0;
    auto* crowd = runner->GetComponent<FollowersController>();

    constexpr int kLanes = 27;
    float score[kLanes] = {};
    auto laneX = [](int i) { return -kRoadHalfWidth + 0.2f * static_cast<float>(i); };
    const engine::Transform* frame = runner->transform();
    const engine::Vector3 at = frame->position();
    const float reachSq = (lookAhead + kReachMargin) * (lookAhead + kReachMargin);
    for (const Thing& t : _things) {
        // The handle is tested before the raw pointer is touched, as a collider may have been
        // destroyed since the scan.
        if (!t.alive) continue;
        engine::Collider* c = t.collider;
        if (engine::Vector3::SqrDistance(c->transform()->position(), at) > reachSq) continue;
        if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        float weight = 0.0f; // > 0 take, < 0 avoid
        switch (t.kind) {
        case Kind::Card:
            if (takeCards && !t.card->isRewarded && !runner->isShooting && money >= t.card->cost) {
                const bool merges = crowd && crowd->FindLastIndexOfType(t.card->followerType) >= 0;
                weight = merges ? 10.0f : 6.0f;
                money -= t.card->cost; // what is left pays for the next card ahead
            } else {
                weight = -50.0f;
            }
            break;
        case Kind::Pile:
            weight = t.pile->isKey ? 3.0f : (t.pile->amount > 0 ? 1.0f : -4.0f);
            break;
        case Kind::Gate:
            weight = 4.0f;
            break;
        case Kind::Hurt:
            weight = -100.0f;
            break;
        }
        const Span span = Across(c, frame);
        const float ahead = span.ahead;
        if (ahead < -0.5f || ahead > lookAhead) continue;
        // Half the object's width plus half the runner's, with a margin to spare for what hurts.
        const float reach = span.halfWidth + 0.45f + (weight < 0.0f ? 0.3f : -0.15f);
        // Nearer things weigh more: at the default look-ahead, a paying pile 5.5 ahead has
        // nearness 0.5 and adds 0.8 to the lanes it covers, while an obstacle there takes 80 off.
        const float nearness = (lookAhead - ahead) / lookAhead;
        for (int i = 0; i < kLanes; ++i)
            if (std::fabs(laneX(i) - span.x) < reach) score[i] += weight * (0.3f + nearness);
    }
    const float now = runner->offset();
    int best = 0;
    float bestScore = -1e30f;
    for (int i = 0; i < kLanes; ++i) {
        // Sideways travel costs 0.35 a unit, so a lane with a score of 0.8 still beats an empty
        // one here when it is 2 units away (0.8 - 0.7), but not at 3. On a tie the lower lane
        // stays.
        const float s = score[i] - 0.35f * std::fabs(laneX(i) - now);
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return laneX(best);
}

void Steering::Release(engine::Input& input) {
    if (_down) input.PointerUp(0, {_fingerX, _homeY});
    _down = false;
}

void Steering::Frame(engine::Input& input, PlayerController* runner) {
    if (!runner) return Release(input);
    if (_runner.Get() != runner) {
        Scan(runner);
        _sincePlan = planEvery; // aim at once
    }
    const float width = static_cast<float>(engine::Screen::width());
    const engine::Vector2 home{width * 0.5f, static_cast<float>(engine::Screen::height()) * homeHeight};
    _homeY = home.y;
    if (!_down || _repress) { // a fresh touch: starts steering, dismisses a hint, never jumps
        _repress = false;
        input.PointerDown(0, home);
        _fingerX = home.x;
        _down = true;
        return;
    }
    if (engine::Time::timeScale() < 0.1f) { // a hint holds the road until the next touch
        Release(input);
        // While time stays slowed, presses and lifts take turns from call to call, because the
        // press above comes before this test.
        _repress = true;
        return;
    }
    if (_policy == Policy::Careless) {
        _target = Wander();
    } else if (++_sincePlan >= planEvery) {
        _sincePlan = 0;
        _target = Choose(runner);
        if (aimNoise > 0.0f)
            _target += aimNoise * (2.0f * static_cast<float>(Next() % 1001u) / 1000.0f - 1.0f);
    }
    // A slide of ScreenDPI pixels is taken to move the runner kSteeringGain units. At 50 pixels a
    // unit, a gap of 1.2 asks for 60 and is held to the default 45; the rest is left to later
    // frames.
    const float pixelsPerUnit = InputHandler::ScreenDPI() / PlayerController::kSteeringGain;
    const float dx =
        std::clamp((_target - runner->offset()) * pixelsPerUnit, -maxPixelsPerFrame, maxPixelsPerFrame);
    const float next = _fingerX + dx;
    if (next < 10.0f || next > width - 10.0f) { // off the screen's edge: lift and put the finger down again
        Release(input);
        _repress = true;
        return;
    }
    _fingerX = next;
    input.PointerMove(0, {_fingerX, home.y});
}

} // namespace Game::Autoplay
