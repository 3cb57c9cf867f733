#pragma once
// A title card that hands over to the loading screen half a second after it shows.
#include "ui/UIPanel.h"

namespace engine {
class Transform;
}

namespace Game::UI {

class UIKit;

class IntroPanel : public UIPanel {
public:
    static constexpr float kLoadingDelaySeconds = 0.5f;

    static IntroPanel* Create(engine::Transform* canvas, UIKit& kit);

protected:
    void Awake() override;
    void OnShowPanel() override;
};

} // namespace Game::UI
