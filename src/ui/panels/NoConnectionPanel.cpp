/*
 * Builds the full-screen card that reports a missing connection and ties its retry button to the
 * game manager's connection check. Create makes the whole hierarchy in code and then adds the
 * panel component; from then on the show and hide hooks switch the root object on and off. The
 * panel stores no connection state, so a press only asks for a new check.
 */
#include "ui/panels/NoConnectionPanel.h"

#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

NoConnectionPanel* NoConnectionPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("NoConnectionPanel", canvas);
    UIKit::Fill(root, Palette::Sky, 0.0f, true);
    engine::RectTransform* card = UIKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 60}, {860, 980});
    kit.CardPanel(card);
    engine::Transform* c = card->transform();
    engine::RectTransform* disc = UIKit::Box("Disc", c, {0.5f, 1.0f}, {0, -230}, {280, 280});
    // The corner radius is half of the 280 side, which turns the square into a circle.
    UIKit::Fill(disc, Color(0.9f, 0.93f, 1.0f, 1.0f), 140.0f);
    kit.IconImage(disc->transform(), Icon::NoSignal, {0.5f, 0.5f}, {0, 0}, {200, 200}, Palette::Red);
    engine::RectTransform* title = UIKit::Box("Title", c, {0.5f, 0.5f}, {0, 20}, {760, 120});
    UIKit::Label(title->transform(), "No Connection", 78.0f, Palette::Ink)->SetBold(true);
    engine::RectTransform* body = UIKit::Box("Body", c, {0.5f, 0.5f}, {0, -120}, {700, 160});
    engine::Text* text =
        UIKit::Label(body->transform(), "Check your internet connection and try again.\n请连接网络！", 44.0f,
                     Palette::SoftInk);
    text->SetWrap(true);
    UIKit::ButtonParts retry = kit.MakeButton(c, "Retry", "RETRY", {0.5f, 0.0f}, {0, 140}, {520, 150},
                                              Palette::Green, Icon::Retry, 64.0f);
    auto* panel = root->gameObject()->AddComponent<NoConnectionPanel>();
    panel->retryConnectionButton = retry.button;
    // The manager is looked up at press time, and without one the press does nothing. The handler
    // does not hide the panel.
    retry.button->onClick.Subscribe([] {
        if (GameManager::Instance) GameManager::Instance->CheckConnectionAndStartGameplay();
    });
    return panel;
}

void NoConnectionPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
}

// faded only reaches the base class; the object goes inactive within this call either way.
void NoConnectionPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
}

} // namespace Game::UI::Panels
