#pragma once
// The upgrade panel: opened by an upgrade pad on that pad's rows, refreshed
// after every purchase, closed when the player steps off the pad, by its
// close button and at every game state change. Opening it asks for an
// interstitial and the big native advertisement; closing it brings the banner back.
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Transform;
} // namespace engine

namespace Game {
enum class GameState;
struct UpgradeData;
} // namespace Game

namespace Game::UI {

class UIKit;
class UpgradePanelCreator;

class UpgradePanel : public UIPanel {
public:
    UpgradePanelCreator* upgradePanelCreator = nullptr;

    // The data must outlive the panel.
    static UpgradePanel* Create(engine::Transform* canvas, UIKit& kit, const UpgradeData* data);

    void UpdatePanelState(bool isActive, int id);
    // After a purchase: fresh rows on the open pad's layout (hidden when no pad is open).
    void UpdatePanelState(bool isActive);
    void UpdateItems(int id);
    void UpdateItems() { UpdateItems(-1); }
    void Hide(GameState, GameState);
    int openId() const { return _openId; }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void Open();
    int _openId = -1;
    engine::EventToken _stateToken, _padToken, _finishedToken, _shownToken, _noMoneyToken;
};

} // namespace Game::UI
