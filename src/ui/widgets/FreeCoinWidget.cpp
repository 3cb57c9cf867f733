/*
 * Shows an offer to watch a video for coins and, once a reward is given, a second view with the
 * amount. Both views are children of one full-screen root, and at most one of them is meant to be
 * visible. The advertising callbacks lead to Hide or GiveReward, which are written so that either
 * may come first. GiveReward rolls the amount, displays it and raises OnGoldEarned; the widget
 * itself adds no money anywhere.
 */
#include "ui/widgets/FreeCoinWidget.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"

namespace Game::UI::Widgets {

namespace {
engine::Text* Label(engine::Transform* parent, const char* name, std::string_view text, float size,
                    engine::Vector2 pos, engine::Vector2 box) {
    engine::RectTransform* r = engine::RectTransform::Create(name, parent);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(box);
    auto* t = r->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetColor(engine::Color::white());
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The text ignores presses, so a tap on a button's caption reaches the button image behind it.
    t->SetRaycastTarget(false);
    return t;
}

engine::Button* MakeButton(engine::Transform* parent, const char* name, std::string_view text,
                           engine::Color color, engine::Vector2 pos, engine::Vector2 size) {
    engine::RectTransform* r = engine::RectTransform::Create(name, parent);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    auto* img = r->gameObject()->AddComponent<engine::Image>();
    img->SetColor(color);
    // Radius and font size follow the height: a 130 high button gets a radius of 65, which rounds
    // its ends fully, and 58.5 point text.
    img->SetCornerRadius(size.y * 0.5f);
    auto* button = r->gameObject()->AddComponent<engine::Button>();
    Label(r->transform(), "Label", text, size.y * 0.45f, {0, 0}, size);
    return button;
}

engine::GameObject* Card(engine::Transform* parent, const char* name) {
    engine::RectTransform* r = engine::RectTransform::Create(name, parent);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSizeDelta({820, 760});
    auto* back = r->gameObject()->AddComponent<engine::Image>();
    back->SetColor(engine::Color{0.16f, 0.24f, 0.55f, 0.97f});
    back->SetCornerRadius(60.0f);
    return r->gameObject();
}
} // namespace

FreeCoinWidget* FreeCoinWidget::Create(engine::Canvas* canvas) {
    engine::RectTransform* root = engine::RectTransform::Create("FreeCoinWidget", canvas->transform());
    root->SetAnchors({0, 0}, {1, 1});
    root->SetSizeDelta({0, 0});
    auto* shade = root->gameObject()->AddComponent<engine::Image>();
    shade->SetColor(engine::Color{0, 0, 0, 0.5f}); // takes every press while the offer is up
    auto* self = root->gameObject()->AddComponent<FreeCoinWidget>();

    self->offerView = Card(root->transform(), "Offer");
    engine::Transform* offer = self->offerView->transform();
    Label(offer, "Title", "FREE COINS", 84.0f, {0, 250}, {760, 120});
    Label(offer, "Text", "Watch a video for\n50 to 100 coins", 52.0f, {0, 60}, {760, 200});
    self->rewardedButton =
        MakeButton(offer, "Rewarded", "WATCH", engine::Color{0.25f, 0.75f, 0.3f, 1}, {0, -150}, {460, 130});
    self->closeButton =
        MakeButton(offer, "Close", "NO THANKS", engine::Color{0.5f, 0.5f, 0.6f, 1}, {0, -300}, {360, 90});

    self->rewardView = Card(root->transform(), "Reward");
    engine::Transform* reward = self->rewardView->transform();
    Label(reward, "Title", "YOU GOT", 84.0f, {0, 200}, {760, 120});
    self->rewardText = Label(reward, "Amount", "+0", 130.0f, {0, 20}, {760, 180});
    engine::Button* collect =
        MakeButton(reward, "Collect", "COLLECT", engine::Color{1.0f, 0.7f, 0.15f, 1}, {0, -220}, {420, 130});
    // Only the offer is left active inside the root, so it is the view that appears first.
    self->rewardView->SetActive(false);

    // The handlers hold a reference that yields null once the widget is gone, so a late call does
    // nothing instead of touching a destroyed object.
    engine::Ref<FreeCoinWidget> ref(self);
    self->_rewardedToken = self->rewardedButton->onClick.Subscribe([ref] {
        if (auto* w = ref.Get()) w->OnRewardedClicked();
    });
    self->_closeToken = self->closeButton->onClick.Subscribe([ref] {
        if (auto* w = ref.Get()) w->OnCloseClicked();
    });
    self->_rewardCloseToken = collect->onClick.Subscribe([ref] {
        if (auto* w = ref.Get()) w->gameObject()->SetActive(false);
    });
    // Stays hidden until Show.
    root->gameObject()->SetActive(false);
    return self;
}

void FreeCoinWidget::OnDestroy() {}

int FreeCoinWidget::RollReward() {
    // The upper argument is 101 because Range leaves out its upper bound for integers; this way
    // 100 can be drawn too.
    return engine::Random::Range(kMinReward, kMaxReward + 1);
}

// The widget's own ads field wins over the hub's manager. The result can be null, and each caller
// handles that.
ZeltoSDKManager* FreeCoinWidget::Ads() const {
    if (ads) return ads;
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}

bool FreeCoinWidget::isShown() const {
    return gameObject()->activeSelf() && offerView && offerView->activeSelf();
}

// Both views are set explicitly because Collect switches off only the root and leaves the reward
// view marked active from the previous time.
void FreeCoinWidget::Show() {
    gameObject()->SetActive(true);
    if (offerView) offerView->SetActive(true);
    if (rewardView) rewardView->SetActive(false);
    if (ZeltoSDKManager* a = Ads()) a->ShowBigNative();
}

// The root goes off only when no reward is showing. If a video's reward arrives before its closing
// callback, the late Hide removes just the offer and the result stays until Collect is pressed.
void FreeCoinWidget::Hide() {
    if (offerView) offerView->SetActive(false);
    if (!rewardView || !rewardView->activeSelf()) gameObject()->SetActive(false);
}

void FreeCoinWidget::GiveReward() {
    Hide();
    // Hide may just have switched the root off, or an earlier callback did, so it is turned on
    // again before the reward view.
    gameObject()->SetActive(true);
    if (rewardView) rewardView->SetActive(true);
    _lastReward = RollReward();
    if (rewardText) rewardText->SetText("+" + std::to_string(_lastReward));
    // Raised last, so a listener that calls lastReward() gets this amount. Every call of
    // GiveReward rolls and raises again, so one reward must lead to one call.
    OnGoldEarned.Raise(_lastReward);
}

void FreeCoinWidget::OnRewardedClicked() {
    engine::Ref<FreeCoinWidget> ref(this);
    auto hide = [ref] {
        if (auto* w = ref.Get()) w->Hide();
    };
    auto reward = [ref] {
        if (auto* w = ref.Get()) w->GiveReward();
    };
    // Without an advertising manager there is no video and the reward is given at once.
    if (ZeltoSDKManager* a = Ads())
        a->ShowRewarded(hide, reward, hide);
    else
        reward();
}

void FreeCoinWidget::OnCloseClicked() {
    ZeltoSDKManager* a = Ads();
    // The hidden video needs both the flag and a manager; its reward goes through the same
    // GiveReward as the offered one.
    if (showInter && a) {
        engine::Ref<FreeCoinWidget> ref(this);
        a->ShowHidden(
            [ref] {
                if (auto* w = ref.Get()) w->GiveReward();
            },
            [a] { a->ShowInterAd(); });
    }
    // Runs right after the request, without waiting for the video. If the reward was already given
    // during the call, the active reward view keeps the root on; if it comes later, GiveReward
    // turns the root on again.
    Hide();
    if (a) a->ShowBanner();
}

} // namespace Game::UI::Widgets
