#pragma once
// Stands in for the factory's panel while the factory is not part of the game:
// an arcade visit that falls due ends at once, back on the menu with the next
// level already built, so a won level never strands the player.
#include "ui/UIPanel.h"

namespace engine {
class Transform;
}

namespace Game::UI::Panels {

class ArcadeVisitStandIn : public UIPanel {
public:
    static ArcadeVisitStandIn* Create(engine::Transform* canvas);

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;
};

} // namespace Game::UI::Panels
