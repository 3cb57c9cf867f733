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
constexpr float kLookAhead = 11.0f;
constexpr float kMaxPixelsPerFrame = 45.0f;
constexpr float kRoadHalfWidth = 2.6f;
// Where a collider lies across the road seen from the runner: its centre's offset and distance
// ahead, and its half width across the road (an oriented box exactly, other shapes by their box).
struct Span {
    float x, ahead, halfWidth;
};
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
    return {local.x, local.z,
            std::fabs(right.x) * b.extents.x + std::fabs(right.y) * b.extents.y +
                std::fabs(right.z) * b.extents.z};
}
} // namespace

Steering::Steering(Policy policy, uint32_t seed) : _policy(policy), _state(seed * 2654435761u + 0x9e3779b9u) {
    if (_state == 0) _state = 1;
}

uint32_t Steering::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float Steering::Wander(PlayerController* runner) {
    if (--_wanderFrames <= 0) {
        _wanderFrames = 30 + static_cast<int>(Next() % 60u);
        _wanderTarget = -2.4f + 4.8f * static_cast<float>(Next() % 1000u) / 999.0f;
    }
    (void)runner;
    return _wanderTarget;
}

float Steering::Choose(PlayerController* runner) {
    using engine::PhysicsLayers;
    static const int card = PhysicsLayers::NameToLayer("Card");
    static const int collectable = PhysicsLayers::NameToLayer("Collectable");
    static const int obstacle = PhysicsLayers::NameToLayer("Obstacle");
    static const int platform = PhysicsLayers::NameToLayer("Platform");
    static const int gate = PhysicsLayers::NameToLayer("MysteryGate");
    GameManager* gm = GameManager::Instance;
    CurrencyController* gold =
        gm && gm->gameplayController ? gm->gameplayController->currencyController : nullptr;
    int money = gold ? gold->currencyAmount() : 0;
    auto* crowd = runner->GetComponent<FollowersController>();

    constexpr int kLanes = 27;
    float score[kLanes] = {};
    auto laneX = [](int i) { return -kRoadHalfWidth + 0.2f * static_cast<float>(i); };
    const engine::Transform* frame = runner->transform();
    for (engine::Collider* c : _colliders) {
        if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        const int layer = c->gameObject()->layer();
        float weight = 0.0f; // > 0 take, < 0 avoid
        if (layer == card) {
            auto* cc = c->GetComponentInParent<CardController>();
            if (!cc) continue;
            if (!cc->isRewarded && !runner->isShooting && money >= cc->cost) {
                const bool merges = crowd && crowd->FindLastIndexOfType(cc->followerType) >= 0;
                weight = merges ? 10.0f : 6.0f;
                money -= cc->cost; // what is left pays for the next card ahead
            } else {
                weight = -50.0f;
            }
        } else if (layer == collectable) {
            auto* pile = c->GetComponentInParent<CollectableController>();
            if (!pile) continue;
            weight = pile->isKey ? 3.0f : (pile->amount > 0 ? 1.0f : -4.0f);
        } else if (layer == gate) {
            weight = 4.0f;
        } else if (layer == obstacle || layer == platform) {
            weight = -100.0f;
        } else {
            continue;
        }
        const Span span = Across(c, frame);
        const float ahead = span.ahead;
        if (ahead < -0.5f || ahead > kLookAhead) continue;
        // Half the object's width plus half the runner's, with a margin to spare for what hurts.
        const float reach = span.halfWidth + 0.45f + (weight < 0.0f ? 0.3f : -0.15f);
        const float nearness = (kLookAhead - ahead) / kLookAhead;
        for (int i = 0; i < kLanes; ++i)
            if (std::fabs(laneX(i) - span.x) < reach) score[i] += weight * (0.3f + nearness);
    }
    const float now = runner->offset();
    int best = 0;
    float bestScore = -1e30f;
    for (int i = 0; i < kLanes; ++i) {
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
    if (runner != _runner) {
        _runner = runner;
        _colliders.clear();
        GameManager* gm = GameManager::Instance;
        auto* levels = gm && gm->gameplayController
                           ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                           : nullptr;
        if (levels && levels->activeLevel)
            levels->activeLevel->gameObject()->GetComponentsInChildren(_colliders, true);
    }
    const float width = static_cast<float>(engine::Screen::width());
    const engine::Vector2 home{width * 0.5f, static_cast<float>(engine::Screen::height()) * 0.36f};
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
        _repress = true;
        return;
    }
    const float target = _policy == Policy::Smart ? Choose(runner) : Wander(runner);
    const float pixelsPerUnit = InputHandler::ScreenDPI() / PlayerController::kSteeringGain;
    float dx = (target - runner->offset()) * pixelsPerUnit;
    if (dx > kMaxPixelsPerFrame) dx = kMaxPixelsPerFrame;
    if (dx < -kMaxPixelsPerFrame) dx = -kMaxPixelsPerFrame;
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
