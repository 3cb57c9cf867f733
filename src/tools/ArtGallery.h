#pragma once
// A review scene for the windowed build: every UI widget (buttons, toggle,
// slider, dropdown, scroll view, sliced, filled and rounded images), text in
// Latin and Chinese with outline and shadow, and a line-up of sample
// character looks, cards and props on a road under the game's lighting. The
// window tests drive it with synthetic input; `--gallery` shows it.
#include <memory>
#include <vector>

#include "art/ArtKit.h"
#include "art/CharacterLook.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

class Button;
class Camera;
class Dropdown;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// Counts pointer presses on a 3D object (through its collider).
class PressCounter final : public Component, public IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
};

class ArtGallery final : public Component {
public:
    // A few distinct looks (the gallery's own samples).
    static std::vector<CharacterLook> SampleLooks();
    // Builds the gallery into the current world and returns it.
    static ArtGallery* Create();

    Camera* camera = nullptr;
    Button* playButton = nullptr;
    Button* shopButton = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    Dropdown* dropdown = nullptr;
    ScrollRect* scroll = nullptr;
    Image* timer = nullptr;
    Text* chineseText = nullptr;
    Text* title = nullptr;
    PressCounter* pressTarget = nullptr; // a character with a collider
    int playClicks = 0;
    int shopClicks = 0;

    ArtKit& kit() { return _kit; }

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildWorld();
    void BuildUi();

    ArtKit _kit;
    std::vector<Transform*> _spinners;
    std::shared_ptr<Material> _dissolve; // one character keeps appearing and vanishing
};

} // namespace engine
