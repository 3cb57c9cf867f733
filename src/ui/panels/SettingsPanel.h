#pragma once
// The settings card the menu opens over itself: sound and vibration switches
// (stored at once, sound applied at once), the privacy page and a way back.
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "services/audio/AudioController.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Image;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class SettingsPanel : public UIPanel {
public:
    // Raised after the sound switch changed; the sound player listens.
    static inline engine::Event<>& OnAudioSettingChanged = AudioController::OnAudioSettingChanged;

    engine::Button* vibrationButton = nullptr;
    engine::Image* vibrationButtonImage = nullptr; // the switch's background
    engine::Image* vibrationIcon = nullptr;
    std::shared_ptr<engine::Sprite> vibrationOnSprite, vibrationOffSprite;
    engine::Button* audioButton = nullptr;
    engine::Image* audioButtonImage = nullptr;
    engine::Image* audioIcon = nullptr;
    std::shared_ptr<engine::Sprite> audioOnSprite, audioOffSprite;
    engine::Button* privacyPolicyButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Color buttonActive{0.30f, 0.80f, 0.35f, 1.0f};
    engine::Color buttonDeactive{0.72f, 0.75f, 0.82f, 1.0f};
    // Only an https address is ever opened.
    std::string privacyPolicyUrl = "https://monster-parade.example/privacy";

    static SettingsPanel* Create(engine::Transform* canvas, UIKit& kit);

    void ToggleVibration();
    void ToggleAudio();
    void OpenPrivacyPolicy();
    void Back();
    // Sets the switches from the stored settings and connects the buttons; once, after the fields are set.
    void Wire();

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void Refresh();
};

} // namespace Game::UI::Panels
