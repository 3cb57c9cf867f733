/*
 * Builds a fight button in code and ties it to the finish events. OnBattleStatusChanged shows or
 * hides it, and a press hides it and raises OnFightStarted. The component sits on its own object
 * beside the button, so switching the button off leaves the component's object active.
 */
#include "ui/panels/FightButtonStandIn.h"

#include "game/battle/FinishController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game::UI::Panels {

FightButtonStandIn* FightButtonStandIn::Create(engine::Canvas* canvas) {
    auto* self = engine::GameObject::Create("FightButtonStandIn", canvas->transform())
                     ->AddComponent<FightButtonStandIn>();
    engine::RectTransform* rect = engine::RectTransform::Create("FightButton", canvas->transform());
    // Above the hand, in the lower middle of the screen.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 760.0f});
    rect->SetSizeDelta({520.0f, 170.0f});
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(engine::Color{0.95f, 0.32f, 0.28f, 1.0f});
    image->SetCornerRadius(60.0f);
    self->button = rect->gameObject()->AddComponent<engine::Button>();
    engine::RectTransform* label = engine::RectTransform::Create("Label", rect->transform());
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->SetText("FIGHT!");
    text->SetFontSize(84.0f);
    text->SetBold(true);
    text->SetColor(engine::Color::white());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetOutline(true, engine::Color{0.45f, 0.08f, 0.08f, 1.0f}, 5.0f);
    // The label stretches over the whole button, so it is kept out of hit testing and touches land
    // on the button.
    text->SetRaycastTarget(false);
    // Hidden until the first status event reports ready.
    rect->gameObject()->SetActive(false);
    return self;
}

bool FightButtonStandIn::isShown() const {
    return button && button->gameObject()->activeSelf();
}

void FightButtonStandIn::Start() {
    if (!button) return;
    // Button and component are siblings under the canvas and can be destroyed in either order; the
    // Ref lets OnDestroy find out whether the button still exists.
    _button = button;
    engine::GameObject* go = button->gameObject();
    _statusToken =
        FinishController::OnBattleStatusChanged.Subscribe([go](bool ready) { go->SetActive(ready); });
    _clickToken = button->onClick.Subscribe([go] {
        // Hidden before the event is raised, so a listener that reports a new battle status has
        // the last word on visibility.
        go->SetActive(false);
        FinishController::OnFightStarted.Raise();
    });
}

void FightButtonStandIn::OnDestroy() {
    FinishController::OnBattleStatusChanged.Unsubscribe(_statusToken);
    if (engine::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
}

} // namespace Game::UI::Panels
