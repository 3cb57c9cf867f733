/*
 * Shows how many keys the player holds, for a short time after each update, and stores that number
 * in the preferences. The component and its currency controller sit on a holder object apart from
 * the visible plate, so hiding the plate does not switch them off. At the start of gameplay the
 * stored count is loaded into the controller; a collected key is sent to the controller as well.
 * UpdateKey is the one place that writes the text, saves the amount, shows the plate and schedules
 * its hiding.
 */
#include "ui/widgets/KeyUIController.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI::Widgets {

KeyUIController* KeyUIController::Create(engine::Canvas* canvas, UIKit* kit) {
    engine::GameObject* holder = engine::GameObject::Create("KeyUIController", canvas->transform());
    auto* gold = holder->AddComponent<CurrencyController>();
    gold->sendStaticEvent = false;
    auto* self = holder->AddComponent<KeyUIController>();
    self->currencyController = gold;

    // Top left, under the gem counter the menu and the finish screens show there.
    engine::RectTransform* root = engine::RectTransform::Create("KeyWidget", canvas->transform());
    root->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    root->SetPivot({0.0f, 1.0f});
    root->SetAnchoredPosition({30, -225});
    root->SetSizeDelta({250, 104});
    auto* back = root->gameObject()->AddComponent<engine::Image>();
    back->SetColor(engine::Color{0.1f, 0.14f, 0.35f, 0.55f});
    back->SetCornerRadius(52.0f);
    back->SetRaycastTarget(false);
    if (kit) {
        kit->IconImage(root->transform(), Icon::Key, {0.0f, 0.5f}, {58, 0}, {84, 84}, Palette::Gold);
    } else {
        engine::RectTransform* icon = engine::RectTransform::Create("Key", root->transform());
        icon->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        icon->SetAnchoredPosition({58, 0});
        icon->SetSizeDelta({80, 80});
        auto* dot = icon->gameObject()->AddComponent<engine::Image>();
        dot->SetColor(engine::Color{1.0f, 0.75f, 0.2f, 1.0f});
        dot->SetCornerRadius(20.0f);
        dot->SetRaycastTarget(false);
    }
    engine::RectTransform* label = engine::RectTransform::Create("Count", root->transform());
    label->SetAnchors({0, 0}, {1, 1});
    // With 110 units kept for the icon and 20 on the right, the count has 120 of the 250 units.
    label->SetOffsetMin({110, 0});
    label->SetOffsetMax({-20, 0});
    self->text = label->gameObject()->AddComponent<engine::Text>();
    self->text->SetFontSize(58.0f);
    self->text->SetBold(true);
    self->text->SetColor(engine::Color::white());
    self->text->SetAlignment(engine::TextAnchor::MiddleCenter);
    self->text->SetRaycastTarget(false);
    self->parent = root->gameObject();
    return self;
}

void KeyUIController::Awake() {
    if (currencyController)
        _changedToken =
            currencyController->OnMoneyChanged.Subscribe([this](int amount) { UpdateKey(amount); });
}

void KeyUIController::Start() {
    _keyToken = PlayerCollisionHandler::OnKeyCollected.Subscribe([this] { CollectKey(); });
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController) {
        // Remembered so that OnDestroy can tell whether the current hub is the one this token
        // belongs to.
        _hub = gm->gameplayController;
        _startedToken = gm->gameplayController->OnGameplayStarted.Subscribe([this] {
            const int held = Prefs::GetInt(PlayerPrefKeys::KeyCount, 0);
            if (currencyController) currencyController->SetMoney(held);
            // Called directly as well, so the plate appears at the start of a run even if SetMoney
            // reports no change.
            UpdateKey(held);
        });
    }
    // Hidden until the first update; the component itself sits on the holder and keeps running.
    if (parent) parent->SetActive(false);
}

void KeyUIController::OnDestroy() {
    if (currencyController) currencyController->OnMoneyChanged.Unsubscribe(_changedToken);
    PlayerCollisionHandler::OnKeyCollected.Unsubscribe(_keyToken);
    // Unsubscribes only from the hub that issued the token. If the manager now has another hub,
    // this widget never subscribed there.
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController == _hub && _hub)
        gm->gameplayController->OnGameplayStarted.Unsubscribe(_startedToken);
    // Drops the pending hide calls, which carry this widget as their target and would otherwise
    // run with a dangling this.
    engine::Tweens::Kill(this);
}

void KeyUIController::CollectKey() {
    if (!currencyController) return;
    // The flight starts one unit above the player. Without a LevelController or a player it starts
    // one unit above the world origin, so the key is still counted.
    engine::Vector3 from = engine::Vector3::up();
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController)
        if (auto* levels = dynamic_cast<LevelController*>(gm->gameplayController->levelController);
            levels && levels->playerController)
            from = levels->playerController->transform()->position() + engine::Vector3::up();
    currencyController->AddMoney3D(from, 1, 1);
}

void KeyUIController::UpdateKey(int amount) {
    // The amount is not capped: with 3 needed, 2 reads "2/3" and 4 reads "4/3".
    if (text) text->SetText(std::to_string(amount) + "/" + std::to_string(keyNeeded));
    Prefs::SetInt(PlayerPrefKeys::KeyCount, amount);
    if (parent) parent->SetActive(true);
    const int serial = ++_hideSerial;
    // Each update schedules its own hide, and the serial lets only the newest one act. Updates at
    // 0 s and 1 s get serials 1 and 2: the call at 1.5 s finds 2 and does nothing, and the one at
    // 2.5 s hides the plate.
    engine::Tweens::DelayedCall(
        kShowSeconds,
        [this, serial] {
            if (serial == _hideSerial && parent) parent->SetActive(false);
        },
        true)
        .SetTarget(this);
}

} // namespace Game::UI::Widgets
