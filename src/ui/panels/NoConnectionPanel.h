#pragma once
// Shown when the game needs its configuration from the network and could not
// get it: explains and offers a retry.
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class NoConnectionPanel : public UIPanel {
public:
    engine::Button* retryConnectionButton = nullptr;

    static NoConnectionPanel* Create(engine::Transform* canvas, UIKit& kit);

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;
};

} // namespace Game::UI::Panels
