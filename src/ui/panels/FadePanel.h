#pragma once
// The full-screen transition: covers the screen, runs a callback while it is
// covered, then uncovers it. Three variants: an image fading in and out, two
// halves sliding in from the sides, or a disc growing from the centre. Plays
// on real time, so a slowed or paused game still finishes its transitions.
#include <functional>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
} // namespace engine

namespace Game::UI::Panels {

class FadePanel : public engine::Component {
public:
    enum class FadeType { VerticalFade = 0, HorizontalFade = 1, Grow = 2 };
    using Callback = std::function<void()>;

    engine::RectTransform* left = nullptr;
    engine::RectTransform* right = nullptr;
    engine::Image* fullImage = nullptr;
    engine::Image* growImage = nullptr;
    FadeType fadeType = FadeType::VerticalFade;
    float fadeDuration = 0.5f;
    // How far the slide's halves start from the centre; widened to the canvas when it is wider.
    float slideDistance = 780.0f;

    // onClosedCallback runs when the screen is fully covered, onFinishCallBack when the cover is
    // gone; either may be empty. A second call while one plays starts a second transition.
    void PlayFadeAnimation(Callback onClosedCallback, Callback onFinishCallBack);
    // Transitions still playing.
    int playingCount() const { return _playing; }

protected:
    void Awake() override;

private:
    struct Transition {
        Callback onClosed;
        Callback onFinish;
        bool inUse = false;
    };
    int Acquire(Callback onClosed, Callback onFinish);
    void Closed(int slot);
    void Finished(int slot);
    void PlayImageFade(int slot);
    void PlaySlide(int slot);
    void PlayGrow(int slot);

    engine::CanvasGroup* _canvasGroup = nullptr;
    std::vector<Transition> _transitions;
    int _playing = 0;
};

} // namespace Game::UI::Panels
