#pragma once
// The road tutorial's hint on the gameplay screen: when a tutorial zone
// starts it shows the zone's message (and the animated swipe when the zone
// asks for it); a touch, or a frame's sideways drag of more than 15 pixels,
// dismisses it and gives the zone back its time. A run that ends while a
// hint is up takes the hint down and gives the time back at once.
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace engine {
class Canvas;
class Text;
} // namespace engine

namespace Game {
class InGameTutorialController;
}

namespace Game::UI::Widgets {

class TutorialHintWidget : public engine::Component {
public:
    static constexpr float kDismissPixels = 15.0f;

    engine::Text* tipText = nullptr;
    engine::GameObject* tip = nullptr;
    engine::GameObject* swipeHint = nullptr;

    static TutorialHintWidget* Create(engine::Canvas* canvas);

    InGameTutorialController* activeHint() const { return _active.Get(); }
    void Show(InGameTutorialController* zone);
    void Dismiss();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<InGameTutorialController> _active;
    engine::EventToken _startedToken, _finishedToken;
    engine::Component* _hub = nullptr;
};

} // namespace Game::UI::Widgets
