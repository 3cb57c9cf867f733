/*
 * Builds a hidden full-screen panel on the canvas and switches it on and off from the game-state
 * event. Create wires the objects together and keeps the panel in _continueArea; Start subscribes
 * to state changes, and its handler shows the panel with the matching text for the two finish
 * states and hides it for any other. A press on the shown panel reaches TapToContinue, which sends
 * the game back to the menu. OnDestroy ends the subscription with the token Start stored.
 */
#include "game/runner/RoadEndStandIn.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game {

namespace {
// The finish screens' stand-in continue button: the whole screen.
class TapToContinue : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override {
        if (GameManager* gm = GameManager::Instance) gm->ReturnMenu();
    }
};
} // namespace

RoadEndStandIn* RoadEndStandIn::Create(engine::Transform* parent, LevelController* levels,
                                       engine::Canvas* canvas) {
    auto* self = engine::GameObject::Create("RoadEndStandIn", parent)->AddComponent<RoadEndStandIn>();
    self->levelController = levels;
    if (canvas) {
        engine::RectTransform* area = engine::RectTransform::Create("TapToContinue", canvas->transform());
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        area->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color{0.05f, 0.08f, 0.2f, 0.45f});
        area->gameObject()->AddComponent<TapToContinue>();
        engine::RectTransform* label = engine::RectTransform::Create("Result", area->transform());
        label->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        label->SetSizeDelta({1000, 300});
        auto* text = label->gameObject()->AddComponent<engine::Text>();
        text->SetFontSize(72.0f);
        text->SetBold(true);
        text->SetColor(engine::Color::white());
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetOutline(true, engine::Color{0.1f, 0.25f, 0.55f, 1.0f}, 5.0f);
        // Keeps the label out of raycasts, so a press on the words lands on the area's image,
        // whose object carries the handler.
        text->SetRaycastTarget(false);
        area->gameObject()->SetActive(false);
        self->_continueArea = area->gameObject();
    }
    return self;
}

void RoadEndStandIn::Start() {
    if (GameManager* gm = GameManager::Instance) {
        _stateToken = gm->OnGameStateChanged.Subscribe([this](GameState, GameState now) {
            // Stays null when Create was given no canvas; state changes then have nothing to show.
            if (!_continueArea) return;
            const bool finish = now == GameState::FinishSuccess || now == GameState::FinishFail;
            _continueArea->SetActive(finish);
            // The label is looked up and rewritten only for a finish state; otherwise the old
            // wording stays on the hidden panel.
            if (auto* text = finish ? _continueArea->GetComponentInChildren<engine::Text>() : nullptr)
                text->SetText(now == GameState::FinishSuccess ? "LEVEL COMPLETE!\nTap to continue"
                                                              : "LEVEL FAILED\nTap to continue");
        });
    }
}

void RoadEndStandIn::OnDestroy() {
    // The handler captures this, so it has to be removed before the component goes away.
    if (GameManager* gm = GameManager::Instance) gm->OnGameStateChanged.Unsubscribe(_stateToken);
}

} // namespace Game
