#pragma once
// The real game on the headless host with its real panels, and pointer taps on
// their buttons by screen position.
#include "game/runner/RunnerTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/GameUI.h"

namespace PanelTest {

inline Game::UI::GameUI* FindUI() {
    engine::World* w = engine::World::Current();
    for (engine::GameObject* go : w->objects())
        if (auto* ui = go->GetComponent<Game::UI::GameUI>()) return ui;
    return nullptr;
}

// The screen point at the centre of a button (canvas units are laid out in pixels).
inline engine::Vector2 CentreOf(const engine::Component* c) {
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 corners[4];
    c->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

class PanelGame : public RunnerTest::RealGame {
public:
    using RealGame::RealGame;
    Game::UI::GameUI* ui() const { return FindUI(); }
    Game::SimulatedAdsBridge* ads() const {
        return dynamic_cast<Game::SimulatedAdsBridge*>(&hub()->zeltoSDKManager->bridge());
    }
    // Presses and releases a button with the pointer, and lets the frames of the press pass.
    void Press(const engine::Component* button) {
        host->script().Tap(host->frame(), CentreOf(button), 2);
        Run(4);
    }
    // Waits out a transition.
    void Settle() { Run(45); }
};

} // namespace PanelTest
