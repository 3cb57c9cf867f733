#pragma once
// The real game with the factory open: the shipped content and layout, a
// visit entered through the game flow, and a joystick driven by scripted
// touches the way a player (or the autoplay bot) walks it.
#include <cmath>
#include <string_view>

#include "../runner/RunnerTestSupport.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/runner/InputHandler.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

namespace FactoryTest {

class FactoryGame : public RunnerTest::RealGame {
public:
    FactoryGame() : RealGame(4) {}
    // freshStores false: a restart on what the previous game stored.
    explicit FactoryGame(bool freshStores) : RealGame(4, {}, freshStores) {}

    Game::ArcadeIdleController* arcade() const {
        return gm() ? dynamic_cast<Game::ArcadeIdleController*>(gm()->arcadeIdleController) : nullptr;
    }
    // A won battle of `lanes` lanes schedules a visit; leaving the finish opens it.
    bool EnterVisit(int lanes) {
        gm()->CheckStatus(lanes);
        host->Run(3); // the additive load completes
        gm()->FullyFinishGameplay();
        host->Run(2);
        return State() == Game::GameState::ArcadeIdle && arcade() && arcade()->isActive;
    }
    // Back to the menu; the mode ends once the cover over the change has come down.
    void LeaveVisit() {
        gm()->UnloadArcadeIdle();
        host->RunUntil([this] { return !arcade()->isActive; }, 120);
        host->Run(1);
    }

    engine::Transform* player() const { return arcade()->player; }
    Game::ArcadePlayerCarrier* carrier() const {
        return player()->GetComponentInChildren<Game::ArcadePlayerCarrier>();
    }
    int carried() const { return carrier()->count(); }
    static engine::GameObject* Find(std::string_view name) { return engine::GameObject::Find(name); }
    template <class T> static T* Part(std::string_view owner, std::string_view child) {
        engine::GameObject* o = Find(owner);
        engine::Transform* t = o ? o->transform()->Find(child) : nullptr;
        return t ? t->GetComponent<T>() : nullptr;
    }
    // The floor centre of an object's pick-up zone or drop-off area.
    static engine::Vector3 AreaOf(std::string_view owner, std::string_view child) {
        engine::GameObject* o = Find(owner);
        engine::Transform* t = o ? o->transform()->Find(child) : nullptr;
        return t ? t->position() : engine::Vector3{};
    }
    // Puts the player down at once (tests only; play walks).
    void Teleport(engine::Vector3 at) {
        auto* mover = player()->GetComponent<engine::CharacterController>();
        mover->SetEnabled(false);
        player()->SetPosition(at);
        mover->SetEnabled(true);
    }

    // Holds the finger down at the screen centre and deflects it towards `dir` (world x, z).
    void Stick(engine::Vector2 dir) {
        const auto& o = host->options();
        engine::Vector2 centre{o.screenWidth * 0.5f, o.screenHeight * 0.4f};
        float r = InputHandlerJoystick()->radiusPixels();
        if (!_down) {
            host->input().PointerDown(0, centre);
            _down = true;
            host->Step();
        }
        host->input().PointerMove(0, centre + dir * r);
    }
    void Release() {
        if (!_down) return;
        const auto& o = host->options();
        host->input().PointerUp(0, {o.screenWidth * 0.5f, o.screenHeight * 0.4f});
        _down = false;
        host->Step();
    }
    static Game::Joystick* InputHandlerJoystick() { return Game::InputHandler::Instance->joystick; }

    // Walks the joystick until the player stands within `within` metres of target (x, z).
    bool WalkTo(engine::Vector3 target, float within = 0.35f, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            engine::Vector3 d = target - player()->position();
            d.y = 0;
            float m = d.magnitude();
            if (m < within) {
                Release();
                return true;
            }
            // Ease off close by so the curve of the walk does not overshoot.
            float push = m > 1.0f ? 1.0f : 0.35f + 0.65f * m;
            Stick(engine::Vector2{d.x / m, d.z / m} * push);
            host->Step();
        }
        Release();
        return false;
    }
    void Wait(float seconds) { host->Run(static_cast<int>(std::ceil(seconds * 60.0f))); }

private:
    bool _down = false;
};

} // namespace FactoryTest
