#pragma once
// The screen over a run in progress.
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Transform;
}

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class GameplayPanel : public UIPanel {
public:
    static GameplayPanel* Create(engine::Transform* canvas, UIKit& kit);

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;
};

} // namespace Game::UI::Panels
