#pragma once
// The monster list screen the menu opens: the list's items (every monster kind
// of the catalogue, weakest first) as cards, coloured when open and greyed with
// a lock while the unlock order still holds them back; they follow the list as
// kinds open during play.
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
class MonsterListController;
}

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

    MonsterListController* monsterList = nullptr;
    engine::RectTransform* monsterContent = nullptr;
    engine::Button* turnOffButton = nullptr;
    engine::GameObject* header = nullptr;

    static MonsterListPanel* Create(engine::Transform* canvas, UIKit& kit, MonsterListController* list);

    void OpenMonsterList();
    void CloseMonsterList();
    // Shows the list's items: new cards when the kinds changed, else each card's state.
    void Refresh();
    const std::vector<MonsterUnlockItem>& items() const { return _items; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnHidePanel(bool faded) override;

private:
    static void SetContent(MonsterUnlockItem& item, bool unlocked);
    void Rebuild();

    UIKit* _kit = nullptr;
    std::vector<MonsterUnlockItem> _items;
    engine::EventToken _changedToken;
    engine::Ref<engine::Component> _source;
};

} // namespace Game::UI::Panels
