#pragma once
// The monster list the menu opens: every monster kind of the catalogue as a
// card, weakest first, coloured when open and greyed with a lock while the
// unlock order still holds it back. A kind unlocked during play opens on the
// list at once.
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace Game {
class MonstersManager;
struct UnlockableMonster;
} // namespace Game

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class MonsterListPanel : public UIPanel {
public:
    struct MonsterUnlockItem {
        FollowerType followerType = FollowerType::None;
        int power = 0;
        bool unlocked = true;
        engine::GameObject* root = nullptr;
        engine::Image* bgImage = nullptr;
        engine::Image* monster = nullptr;
        engine::GameObject* lockImage = nullptr;
        engine::Color bgColor, monsterColor;
    };

    MonstersManager* monstersManager = nullptr;
    engine::RectTransform* monsterContent = nullptr;
    engine::Button* turnOffButton = nullptr;
    engine::GameObject* header = nullptr;

    static MonsterListPanel* Create(engine::Transform* canvas, UIKit& kit, MonstersManager* monsters);

    void OpenMonsterList();
    void CloseMonsterList();
    // Rebuilds the items from the catalogue and the unlock order.
    void InitMonsterList();
    void UnlockMonster(const UnlockableMonster& monster);
    const std::vector<MonsterUnlockItem>& items() const { return _items; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnHidePanel(bool faded) override;

private:
    static void SetContent(MonsterUnlockItem& item, bool unlocked);

    UIKit* _kit = nullptr;
    std::vector<MonsterUnlockItem> _items;
    engine::EventToken _remoteToken, _unlockToken;
};

} // namespace Game::UI::Panels
