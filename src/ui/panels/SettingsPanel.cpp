/*
 * Builds the settings card in code and lets the player switch sound and vibration, read the
 * privacy policy or go back. The two settings live in GameManager and the panel keeps no copy: a
 * toggle writes the opposite value there, then Refresh reads both back and repaints the switches.
 * Create fills the public fields first and calls Wire after them, because Wire and Refresh skip
 * whatever is still null. Opening the panel repaints it too, and leaving it also changes which
 * advertisement is on screen.
 */
#include "ui/panels/SettingsPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/HapticManager.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;
using engine::Vector2;

namespace {
// Looked up on each call instead of being cached. The result is null while there is no game
// manager or gameplay controller, so callers must test it.
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}

// One row of the card: an icon switch on the left and its name beside it.
UIKit::ButtonParts SwitchRow(engine::Transform* card, UIKit& kit, const char* name, const char* caption,
                             float y, Icon icon) {
    UIKit::ButtonParts b =
        // No press tick of its own: the vibration switch decides alone whether it buzzes.
        kit.MakeButton(card, name, "", {0.5f, 0.5f}, {-230, y}, {170, 150}, Palette::Green, icon, 56.0f,
                       false);
    // Both parts of a row are centred on the same y. The button spans -315 to -145 and the caption
    // starts at -100, which leaves 45 units between them.
    engine::RectTransform* label = UIKit::Box("Caption", card, {0.5f, 0.5f}, {110, y}, {420, 120});
    UIKit::Label(label->transform(), caption, 60.0f, Palette::Ink, engine::TextAnchor::MiddleLeft)
        ->SetBold(true);
    // The face and icon go back with the button because Refresh needs them to show the on or off
    // state.
    return b;
}
} // namespace

SettingsPanel* SettingsPanel::Create(engine::Transform* canvas, UIKit& kit) {
    engine::RectTransform* root = UIKit::Stretch("SettingsPanel", canvas);
    UIKit::Fill(root, Palette::Dim, 0.0f, true); // the dim backdrop swallows taps
    // In the upper half: the big native advertisement that opens with it takes the lower half.
    engine::RectTransform* card = UIKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 480}, {860, 780});
    kit.CardPanel(card);
    engine::Transform* c = card->transform();

    engine::RectTransform* ribbon = UIKit::Box("Ribbon", c, {0.5f, 1.0f}, {0, 0}, {620, 140});
    UIKit::Fill(ribbon, Palette::Blue, 40.0f);
    UIKit::Title(ribbon->transform(), "SETTINGS", 76.0f, Color::white(), Color(0.12f, 0.25f, 0.6f, 1));

    // Rows sit 180 apart and their buttons are 150 high, so 30 units stay free between the two
    // switches.
    UIKit::ButtonParts sound = SwitchRow(c, kit, "Sound", "Sound", 160, Icon::SoundOn);
    UIKit::ButtonParts vibration = SwitchRow(c, kit, "Vibration", "Vibration", -20, Icon::VibrationOn);
    UIKit::ButtonParts privacy = kit.MakeButton(c, "PrivacyPolicy", "Privacy Policy", {0.5f, 0.5f}, {0, -220},
                                                {600, 130}, Palette::Blue, Icon::Lock, 50.0f);
    UIKit::ButtonParts back =
        kit.MakeButton(c, "Back", "", {1.0f, 1.0f}, {-30, -30}, {120, 120}, Palette::Red, Icon::Close);

    auto* panel = root->gameObject()->AddComponent<SettingsPanel>();
    panel->audioButton = sound.button;
    panel->audioButtonImage = sound.face;
    panel->audioIcon = sound.icon;
    panel->audioOnSprite = kit.IconSprite(Icon::SoundOn);
    panel->audioOffSprite = kit.IconSprite(Icon::SoundOff);
    panel->vibrationButton = vibration.button;
    panel->vibrationButtonImage = vibration.face;
    panel->vibrationIcon = vibration.icon;
    panel->vibrationOnSprite = kit.IconSprite(Icon::VibrationOn);
    panel->vibrationOffSprite = kit.IconSprite(Icon::VibrationOff);
    panel->privacyPolicyButton = privacy.button;
    panel->backButton = back.button;
    // Must follow the assignments above: a button that is still null here would get no handler,
    // without any error.
    panel->Wire();
    // The panel starts switched off; OnShowPanel turns the object on.
    root->gameObject()->SetActive(false);
    return panel;
}

// A second call would subscribe every handler again, so one tap would toggle a setting twice and
// leave it as it was.
void SettingsPanel::Wire() {
    Refresh();
    if (vibrationButton) vibrationButton->onClick.Subscribe([this] { ToggleVibration(); });
    if (audioButton) audioButton->onClick.Subscribe([this] { ToggleAudio(); });
    if (privacyPolicyButton) privacyPolicyButton->onClick.Subscribe([this] { OpenPrivacyPolicy(); });
    if (backButton) backButton->onClick.Subscribe([this] { Back(); });
}

void SettingsPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Repaints before the object becomes active, so the card appears with the current settings
    // even if they changed while it was closed.
    Refresh();
    gameObject()->SetActive(true);
}

void SettingsPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
}

void SettingsPanel::Refresh() {
    const bool vibration = GameManager::IsVibrationEnabled();
    const bool audio = GameManager::IsAudioEnabled();
    if (vibrationIcon) vibrationIcon->SetSprite(vibration ? vibrationOnSprite : vibrationOffSprite);
    if (vibrationButtonImage) vibrationButtonImage->SetColor(vibration ? buttonActive : buttonDeactive);
    if (audioIcon) audioIcon->SetSprite(audio ? audioOnSprite : audioOffSprite);
    if (audioButtonImage) audioButtonImage->SetColor(audio ? buttonActive : buttonDeactive);
}

void SettingsPanel::ToggleVibration() {
    const bool on = !GameManager::IsVibrationEnabled();
    GameManager::SetIsVibrationEnabled(on);
    Refresh();
    // Only switching on gives a pulse, as a sample of the effect. It comes after the new value is
    // stored, so the setting already reads as enabled when the pulse is requested.
    if (on) HapticManager::Haptic(engine::HapticType::LightImpact);
    Analytics::DesignEvent(on ? "HapticEnabled" : "HapticDisabled");
}

void SettingsPanel::ToggleAudio() {
    const bool on = !GameManager::IsAudioEnabled();
    GameManager::SetIsAudioEnabled(on);
    Refresh();
    // Raised after the new value is stored, so a listener that reads the setting gets the new
    // state and not the old one.
    OnAudioSettingChanged.Raise();
    Analytics::DesignEvent(on ? "AudioEnabled" : "AudioDisabled");
}

void SettingsPanel::OpenPrivacyPolicy() {
    if (privacyPolicyUrl.rfind("https://", 0) != 0) {
        engine::Log::Error("Privacy policy address is not an https address; not opened");
        return;
    }
    engine::UrlOpener::Open(privacyPolicyUrl);
}

void SettingsPanel::Back() {
    HidePanel();
    // Swaps the big native advertisement for the banner once the card is gone; without an
    // advertising manager, closing only hides the panel.
    if (ZeltoSDKManager* ads = Ads()) ads->HideBigNativeShowBanner();
}

} // namespace Game::UI::Panels
