#include "tools/RunnerPilot.h"

#include <cmath>

#include "common/CollectableController.h"
#include "game/battle/CardController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/InputHandler.h"
#include "game/runner/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"

namespace Game {

namespace {
LevelController* Levels() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController
               ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
               : nullptr;
}
} // namespace

void RunnerPilot::Scan(PlayerController* runner) {
    _runner = runner;
    _colliders.clear();
    LevelController* levels = Levels();
    if (!levels || !levels->activeLevel) return;
    levels->activeLevel->gameObject()->GetComponentsInChildren(_colliders, true);
}

float RunnerPilot::Choose(PlayerController* runner) {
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

    constexpr int kLanes = 27;
    float score[kLanes] = {};
    auto laneX = [](int i) { return -2.6f + 0.2f * static_cast<float>(i); };
    const engine::Transform* frame = runner->transform();
    for (engine::Collider* c : _colliders) {
        if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        const int layer = c->gameObject()->layer();
        float weight = 0.0f; // > 0 take, < 0 avoid
        if (layer == card && takeCards) {
            auto* cc = c->GetComponentInParent<CardController>();
            if (!cc) continue;
            if (!cc->isRewarded && !runner->isShooting && money >= cc->cost) {
                weight = 6.0f;
                money -= cc->cost; // one affordable card at a time
            } else {
                weight = -50.0f;
            }
        } else if (layer == card) {
            weight = -50.0f;
        } else if (layer == collectable) {
            auto* pile = c->GetComponentInParent<CollectableController>();
            if (!pile) continue;
            weight = pile->isKey ? 3.0f : (pile->amount > 0 ? 1.0f : -4.0f);
        } else if (layer == gate) {
            weight = 8.0f;
        } else if (layer == obstacle || layer == platform) {
            weight = -100.0f;
        } else {
            continue;
        }
        const engine::Bounds b = c->bounds();
        const engine::Vector3 local = frame->InverseTransformPoint(b.center);
        const float ahead = local.z;
        if (ahead < -0.5f || ahead > lookAhead) continue;
        // Half the object's width plus half the runner's, and a margin to spare for what hurts.
        const float reach = b.extents.x + 0.45f + (weight < 0.0f ? 0.3f : -0.15f);
        const float nearness = (lookAhead - ahead) / lookAhead;
        for (int i = 0; i < kLanes; ++i)
            if (std::fabs(laneX(i) - local.x) < reach) score[i] += weight * (0.3f + nearness);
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

void RunnerPilot::Release(engine::Input& input) {
    if (_down) input.PointerUp(0, {_fingerX, home.y});
    _down = false;
}

void RunnerPilot::Frame(engine::Input& input) {
    GameManager* gm = GameManager::Instance;
    LevelController* levels = Levels();
    PlayerController* runner = levels && levels->playerController
                                   ? levels->playerController->GetComponent<PlayerController>()
                                   : nullptr;
    if (!gm || gm->CurrentGameState() != GameState::Gameplay || !runner) {
        Release(input);
        return;
    }
    if (runner != _runner) Scan(runner);
    if (home.x < 0.0f) home = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f};
    if (_repress) { // a fresh touch after a release: dismisses a hint, never jumps
        _repress = false;
        input.PointerDown(0, home);
        _fingerX = home.x;
        _down = true;
        return;
    }
    if (!_down) {
        input.PointerDown(0, home);
        _fingerX = home.x;
        _down = true;
        return;
    }
    if (engine::Time::timeScale() < 0.1f) { // a hint holds the road
        Release(input);
        _repress = true;
        return;
    }
    _target = Choose(runner);
    const float pixelsPerUnit = InputHandler::ScreenDPI() / PlayerController::kSteeringGain;
    float dx = (_target - runner->offset()) * pixelsPerUnit;
    if (dx > maxPixelsPerFrame) dx = maxPixelsPerFrame;
    if (dx < -maxPixelsPerFrame) dx = -maxPixelsPerFrame;
    const float next = _fingerX + dx;
    if (next < 10.0f || next > static_cast<float>(engine::Screen::width()) - 10.0f) {
        Release(input); // off the edge of the screen: lift and put the finger back down
        _repress = true;
        return;
    }
    _fingerX = next;
    input.PointerMove(0, {_fingerX, home.y});
}

} // namespace Game
