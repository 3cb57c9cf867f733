#pragma once
// The loading screen: runs the start-up jobs one per frame, waits for the
// configuration (at most 3 s) and then opens the menu.
#include "platform/core/World.h"

namespace Game::UI::Panels {

class LoadingPanel : public engine::Component {
public:
    static constexpr float kRemoteWaitSeconds = 3.0f;
    static constexpr float kMenuDelaySeconds = 0.25f;

    bool isFirstLoad() const { return _isFirstLoad; }
    void Show();
    void Hide();

private:
    engine::Routine WaitForRemote();
    bool _isFirstLoad = true;
};

} // namespace Game::UI::Panels
