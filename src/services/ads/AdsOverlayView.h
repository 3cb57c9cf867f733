#pragma once
// Draws the simulated advertising SDK on screen: the full-screen video and
// interstitial overlay with its countdown and close button, the banner strip,
// the big native panel, the translucent native panel and the toasts. It only
// mirrors the bridge's state, once a frame (also while the game is paused).
//
// Like a real phone's banner, every advertisement that stays on screen during
// play (the banner, the big native panel and the translucent native tile) sits
// in one strip along the bottom edge, kReservedStrip canvas units high; the
// game's panels keep what a player needs above it. The translucent tile takes
// the requested horizontal position and stays inside the strip.
#include "platform/core/World.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Game {

class SimulatedAdsBridge;

class AdsOverlayView : public engine::Component {
public:
    static constexpr int kSortingOrder = 1000; // above every game panel
    // Height of the bottom strip the advertisements use, in units of the 1080x1920 reference canvas.
    static constexpr float kReservedStrip = 150.0f;
    static constexpr float kLucencySize = 120.0f;

    engine::Button* closeButton() const { return _closeButton; }
    engine::Button* bigNativeCloseButton() const { return _bigNativeClose; }
    engine::Text* countdownText() const { return _countdown; }
    engine::Text* toastText() const { return _toastText; }
    engine::GameObject* overlayObject() const { return _overlay; }
    engine::GameObject* bannerObject() const { return _banner; }
    engine::GameObject* toastObject() const { return _toast; }
    engine::GameObject* bigNativeObject() const { return _bigNative; }
    engine::GameObject* lucencyObject() const { return _lucency; }

protected:
    void Awake() override;
    void Update() override;

private:
    SimulatedAdsBridge* Bridge() const;

    engine::Canvas* _canvas = nullptr;
    engine::GameObject* _overlay = nullptr;
    engine::Text* _overlayTitle = nullptr;
    engine::Text* _countdown = nullptr;
    engine::Button* _closeButton = nullptr;
    engine::GameObject* _banner = nullptr;
    engine::GameObject* _bigNative = nullptr;
    engine::Button* _bigNativeClose = nullptr;
    engine::GameObject* _lucency = nullptr;
    engine::RectTransform* _lucencyRect = nullptr;
    engine::GameObject* _toast = nullptr;
    engine::Text* _toastText = nullptr;
    int _shownSeconds = -1;
};

} // namespace Game
