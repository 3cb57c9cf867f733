#pragma once
// The look of the game's screens: its colours, rounded panels, pressable
// buttons with a darker lip, outlined bold labels and a small set of icons
// drawn from distance functions at start-up (the game ships no image files).
// The kit keeps the sprites it made, so every panel shares one texture per icon.
#include <array>
#include <memory>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextAnchor.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace Game::UI {

namespace Palette {
constexpr engine::Color Ink{0.23f, 0.25f, 0.48f, 1.0f};     // dark blue text on light panels
constexpr engine::Color SoftInk{0.35f, 0.38f, 0.50f, 1.0f}; // secondary text
constexpr engine::Color Card{1.0f, 1.0f, 1.0f, 0.96f};      // panel face
constexpr engine::Color Dim{0.05f, 0.07f, 0.18f, 0.55f};    // behind a modal panel
constexpr engine::Color Green{0.30f, 0.80f, 0.35f, 1.0f};   // go, play, next
constexpr engine::Color Orange{1.0f, 0.60f, 0.24f, 1.0f};   // rewarded offers
constexpr engine::Color Blue{0.31f, 0.55f, 0.96f, 1.0f};    // neutral actions
constexpr engine::Color Purple{0.69f, 0.42f, 0.94f, 1.0f};  // monsters
constexpr engine::Color Red{0.94f, 0.33f, 0.31f, 1.0f};     // fail, off
constexpr engine::Color Gold{1.0f, 0.78f, 0.24f, 1.0f};     // gems, stars
constexpr engine::Color Gem{0.33f, 0.85f, 0.98f, 1.0f};     // the gem icon
constexpr engine::Color Grey{0.72f, 0.75f, 0.82f, 1.0f};    // switched off
constexpr engine::Color Sky{0.36f, 0.62f, 0.98f, 1.0f};     // full-screen backdrops
} // namespace Palette

enum class Icon {
    Gear,
    SoundOn,
    SoundOff,
    VibrationOn,
    VibrationOff,
    Lock,
    Back,
    Retry,
    Play,
    Gem,
    Star,
    Monster,
    Missions,
    NoSignal,
    Check,
    Close,
    Hand,
    Video,
    Swords,
    Key,
    Count
};

class UIKit {
public:
    struct ButtonParts {
        engine::Button* button = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Image* face = nullptr;
        engine::Image* lip = nullptr;
        engine::Text* label = nullptr;
        engine::Image* icon = nullptr;
    };

    // The icon's sprite: white shape on transparent, tinted by the Image colour.
    const std::shared_ptr<engine::Sprite>& IconSprite(Icon icon);
    // A white rounded square with a soft rim, for 9-slicing with a 24 px border.
    const std::shared_ptr<engine::Sprite>& PanelSprite();

    // A rectangle anchored at one point of its parent.
    static engine::RectTransform* Box(std::string_view name, engine::Transform* parent,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    // A rectangle stretched over its parent, inset by the offsets.
    static engine::RectTransform* Stretch(std::string_view name, engine::Transform* parent,
                                          engine::Vector2 offsetMin = {}, engine::Vector2 offsetMax = {});
    // A flat rounded colour on the rectangle.
    static engine::Image* Fill(engine::RectTransform* rect, engine::Color color, float cornerRadius = 0.0f,
                               bool raycastTarget = false);
    // A rounded card with a rim and a soft drop shadow beneath.
    engine::Image* CardPanel(engine::RectTransform* rect, engine::Color color = Palette::Card);
    // A label filling its parent (or the given rectangle), bold and outlined when asked.
    static engine::Text* Label(engine::Transform* parent, std::string_view text, float size,
                               engine::Color color,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    static engine::Text* Title(engine::Transform* parent, std::string_view text, float size,
                               engine::Color color = engine::Color::white(),
                               engine::Color outline = Palette::Ink);
    engine::Image* IconImage(engine::Transform* parent, Icon icon, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size,
                             engine::Color color = engine::Color::white());

    // A pressable button: lip, face, optional icon on the left (or centred without text); it shrinks
    // while pressed, with a haptic tick, unless pressAnimation is off.
    ButtonParts MakeButton(engine::Transform* parent, std::string_view name, std::string_view text,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, Icon icon = Icon::Count, float fontSize = 56.0f,
                           bool pressAnimation = true);
    // Recolours a button made by MakeButton.
    static void SetButtonColor(const ButtonParts& parts, engine::Color color);

private:
    std::array<std::shared_ptr<engine::Sprite>, static_cast<size_t>(Icon::Count)> _icons{};
    std::shared_ptr<engine::Sprite> _panel;
};

} // namespace Game::UI
