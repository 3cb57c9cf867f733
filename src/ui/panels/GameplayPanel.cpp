#include "ui/panels/GameplayPanel.h"

#include "platform/ui/RectTransform.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

GameplayPanel* GameplayPanel::Create(engine::Transform* canvas, UIKit&) {
    engine::RectTransform* root = UIKit::Stretch("GameplayPanel", canvas);
    auto* panel = root->gameObject()->AddComponent<GameplayPanel>();
    return panel;
}

void GameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
}

void GameplayPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    gameObject()->SetActive(false);
}

} // namespace Game::UI::Panels
