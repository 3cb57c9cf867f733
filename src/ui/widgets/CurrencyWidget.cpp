/*
 * Builds the gold counter in the top right corner and makes its text the label of the level's
 * currency controller. Create writes the first amount, and the controller holds the label from
 * then on. The widget listens for the end of the road and then fades itself out through its canvas
 * group, without deactivating the object. On destruction it takes back both links, the event
 * subscription and the label pointer.
 */
#include "ui/widgets/CurrencyWidget.h"

#include <algorithm>
#include <string>

#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game::UI::Widgets {

CurrencyWidget* CurrencyWidget::Create(engine::Canvas* canvas, CurrencyController* gold) {
    engine::RectTransform* root = engine::RectTransform::Create("CurrencyWidget", canvas->transform());
    // Anchor and pivot are both the top right corner, so the position below reads as 36 units in
    // from the right edge and 150 down from the top.
    root->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    root->SetPivot({1.0f, 1.0f});
    root->SetAnchoredPosition({-36, -150});
    root->SetSizeDelta({330, 110});
    // Show, Hide and isShown all work on this group's alpha; without it the first two do nothing
    // and isShown returns false.
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* back = root->gameObject()->AddComponent<engine::Image>();
    back->SetColor(engine::Color{0.05f, 0.1f, 0.25f, 0.55f});
    back->SetCornerRadius(55.0f);
    back->SetRaycastTarget(false);
    auto* self = root->gameObject()->AddComponent<CurrencyWidget>();

    engine::RectTransform* coin = engine::RectTransform::Create("Coin", root->transform());
    coin->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    coin->SetAnchoredPosition({58, 0});
    coin->SetSizeDelta({86, 86});
    auto* icon = coin->gameObject()->AddComponent<engine::Image>();
    icon->SetColor(engine::Color{1.0f, 0.8f, 0.2f, 1.0f});
    icon->SetCornerRadius(43.0f);
    icon->SetRaycastTarget(false);
    engine::RectTransform* mark = engine::RectTransform::Create("Mark", coin->transform());
    // Full-range anchors with a zero size delta give the sign exactly the coin's size.
    mark->SetAnchors({0, 0}, {1, 1});
    mark->SetSizeDelta({0, 0});
    auto* sign = mark->gameObject()->AddComponent<engine::Text>();
    sign->SetText("$");
    sign->SetFontSize(58.0f);
    sign->SetBold(true);
    sign->SetColor(engine::Color{0.75f, 0.45f, 0.05f, 1.0f});
    sign->SetAlignment(engine::TextAnchor::MiddleCenter);
    sign->SetRaycastTarget(false);

    engine::RectTransform* label = engine::RectTransform::Create("Amount", root->transform());
    label->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Leaves 115 units on the left for the coin and 24 on the right, so the amount has 191 of the
    // 330 units.
    label->SetOffsetMin({115, 0});
    label->SetOffsetMax({-24, 0});
    self->amountText = label->gameObject()->AddComponent<engine::Text>();
    self->amountText->SetFontSize(64.0f);
    self->amountText->SetBold(true);
    self->amountText->SetColor(engine::Color::white());
    self->amountText->SetAlignment(engine::TextAnchor::MiddleRight);
    self->amountText->SetRaycastTarget(false);

    self->currencyController = gold;
    if (gold) {
        gold->currencyText = self->amountText;
        // A negative amount is shown as 0. With no controller the label gets no text here.
        self->amountText->SetText(std::to_string(std::max(gold->GetMoneyHeld(), 0)));
    }
    return self;
}

void CurrencyWidget::Awake() {
    // The event is static and can outlive this widget, while the handler captures this, so the
    // token is kept for OnDestroy.
    _roadToken = PlayerController::OnRoadFinished.Subscribe([this] { Hide(); });
}

void CurrencyWidget::OnDestroy() {
    PlayerController::OnRoadFinished.Unsubscribe(_roadToken);
    // Clears the label only while it is still this widget's own. If another counter has since been
    // bound to the controller, its label must stay.
    if (currencyController && currencyController->currencyText == amountText)
        currencyController->currencyText = nullptr;
}

void CurrencyWidget::Show() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
}

void CurrencyWidget::Hide() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.0f);
}

bool CurrencyWidget::isShown() const {
    auto* group = GetComponent<engine::CanvasGroup>();
    return group && group->alpha() > 0.0f;
}

} // namespace Game::UI::Widgets
