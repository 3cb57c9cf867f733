/*
 * Builds the tutorial overlay in code, then runs it from two events and a poll in each frame. A
 * started zone passes through Show into _active, the one record that a hint is up; Update and the
 * end-of-run handler do nothing while it is empty. Dismiss and that handler both hide the two
 * panels and clear _active, but Dismiss ends the zone through SkipTutorial, while the handler sets
 * the time scale itself.
 */
#include "ui/widgets/TutorialHintWidget.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/InGameTutorialController.h"
#include "game/runner/InputHandler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game::UI::Widgets {

// The component is added before its child objects exist, so the methods that use tip, tipText and
// swipeHint check them for null first.
TutorialHintWidget* TutorialHintWidget::Create(engine::Canvas* canvas) {
    engine::RectTransform* root = engine::RectTransform::Create("TutorialHint", canvas->transform());
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({0, 0});
    auto* self = root->gameObject()->AddComponent<TutorialHintWidget>();

    engine::RectTransform* tip = engine::RectTransform::Create("Tip", root->transform());
    // Under the gold counter, over the far road: the cards and gates a tip talks about
    // stay in view as they come near.
    tip->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    tip->SetAnchoredPosition({0, -395});
    tip->SetSizeDelta({940, 190});
    auto* panel = tip->gameObject()->AddComponent<engine::Image>();
    panel->SetColor(engine::Color{0.08f, 0.12f, 0.3f, 0.78f});
    panel->SetCornerRadius(40.0f);
    panel->SetRaycastTarget(false);
    engine::RectTransform* label = engine::RectTransform::Create("TipText", tip->transform());
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({-40, -20});
    self->tipText = label->gameObject()->AddComponent<engine::Text>();
    self->tipText->SetFontSize(56.0f);
    self->tipText->SetBold(true);
    self->tipText->SetColor(engine::Color::white());
    self->tipText->SetAlignment(engine::TextAnchor::MiddleCenter);
    self->tipText->SetRaycastTarget(false);
    self->tip = tip->gameObject();

    // The swipe: a finger sliding left and right under the runner.
    engine::RectTransform* swipe = engine::RectTransform::Create("SwipeHint", root->transform());
    swipe->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    swipe->SetAnchoredPosition({0, 420});
    swipe->SetSizeDelta({560, 120});
    auto* track = swipe->gameObject()->AddComponent<engine::Image>();
    track->SetColor(engine::Color{1, 1, 1, 0.35f});
    // Half of the 120 height, which rounds the ends of the track fully; the finger's 55 on a 110
    // square makes it a circle in the same way.
    track->SetCornerRadius(60.0f);
    track->SetRaycastTarget(false);
    engine::RectTransform* finger = engine::RectTransform::Create("Finger", swipe->transform());
    finger->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The finger starts at one end of its path. At -200 or 200 its outer edge is 255 from the
    // centre, inside the track's half width of 280.
    finger->SetAnchoredPosition({-200, 0});
    finger->SetSizeDelta({110, 110});
    auto* dot = finger->gameObject()->AddComponent<engine::Image>();
    dot->SetColor(engine::Color{1.0f, 0.85f, 0.3f, 1.0f});
    dot->SetCornerRadius(55.0f);
    dot->SetRaycastTarget(false);
    // Real time, so it plays at its normal speed while the road is slowed down.
    engine::Tweens::LocalMoveXTo(finger->transform(), 200.0f, 0.8f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true);
    self->swipeHint = swipe->gameObject();

    self->tip->SetActive(false);
    self->swipeHint->SetActive(false);
    return self;
}

void TutorialHintWidget::Awake() {
    // The event is static and the handler captures this, so the token is kept for OnDestroy to
    // unsubscribe with.
    _startedToken = InGameTutorialController::OnTutorialStarted.Subscribe(
        [this](InGameTutorialController* zone) { Show(zone); });
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController) {
        _hub = gm->gameplayController;
        _finishedToken = gm->gameplayController->OnGameplayFinished.Subscribe([this](bool) {
            // A run that ends with no hint up leaves the time scale alone.
            if (!_active.Get()) return;
            if (tip) tip->SetActive(false);
            if (swipeHint) swipeHint->SetActive(false);
            _active = nullptr;
            if (GameManager* g = GameManager::Instance; g && g->gameplayController)
                g->gameplayController->ChangeTimeScale(1.0f, 0.0f);
        });
    }
}

void TutorialHintWidget::OnDestroy() {
    InGameTutorialController::OnTutorialStarted.Unsubscribe(_startedToken);
    // The token belongs to the controller stored in _hub, so it is used only while that controller
    // is still the current one. The last check matters when both pointers are null: they compare
    // equal, and the call would go through null.
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController == _hub && _hub)
        gm->gameplayController->OnGameplayFinished.Unsubscribe(_finishedToken);
}

void TutorialHintWidget::Show(InGameTutorialController* zone) {
    if (!zone) return;
    if (tipText) tipText->SetText(zone->message);
    if (tip) tip->SetActive(true);
    // Set for both answers, so a swipe left from an earlier zone does not stay under a message
    // that has none.
    if (swipeHint) swipeHint->SetActive(zone->useSwipeTutorial);
    _active = zone;
}

void TutorialHintWidget::Dismiss() {
    if (tip) tip->SetActive(false);
    if (swipeHint) swipeHint->SetActive(false);
    // The zone is taken out before _active is cleared, so SkipTutorial runs with the hint already
    // down. With no zone this only hides the panels.
    InGameTutorialController* zone = _active.Get();
    _active = nullptr;
    if (zone) zone->SkipTutorial();
}

void TutorialHintWidget::Update() {
    if (!_active.Get()) return;
    // The fabs makes left and right count alike: -16 dismisses, exactly 15 does not, and vertical
    // movement is ignored.
    if (InputHandler::GetMouseButtonDown() ||
        std::fabs(InputHandler::DeltaMousePosition().x) > kDismissPixels)
        Dismiss();
}

} // namespace Game::UI::Widgets
