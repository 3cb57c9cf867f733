#pragma once
// The loading screen: runs the start-up jobs one per frame, waits for the
// configuration (at most 3 s) and then opens the menu. When the configuration
// never arrived and the game requires a connection to play, it opens the
// no-connection screen instead.
#include "ui/UIPanel.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class LoadingPanel : public UIPanel {
public:
    static constexpr float kRemoteWaitSeconds = 3.0f;
    static constexpr float kMenuDelaySeconds = 0.25f;

    engine::Image* progressFill = nullptr;
    engine::Text* progressText = nullptr;

    static LoadingPanel* Create(engine::Transform* canvas, UIKit& kit);

    bool isFirstLoad() const { return _isFirstLoad; }

protected:
    void Awake() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;
    void OnDestroy() override;

private:
    // Holds a screen cover of the render world while shown.
    void Cover(bool covered);
    engine::Routine WaitForRemote();
    void SetProgress(float fraction);

    bool _isFirstLoad = true;
    bool _covering = false;
};

} // namespace Game::UI::Panels
