#pragma once
// The monster list: every kind of the catalogue as an item, weakest first,
// coloured when open and greyed with a lock while the unlock order still holds
// it. It follows the unlocks as they happen. The screen that shows the items
// reads them from here.
#include <memory>
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class GameObject;
class Sprite;
} // namespace engine

namespace Game {

class MonstersManager;
struct UnlockableMonster;

class MonsterListController : public engine::Component {
public:
    struct MonsterUnlockItem {
        enum class UnlockType { Locked = 0, Unlocked = 1 };
        UnlockType unlockType = UnlockType::Unlocked;
        FollowerType followerType = FollowerType::None;
        int power = 0;
        // The catalogue's coloured picture when open, its grey one when locked.
        std::shared_ptr<engine::Sprite> monster;
    };

    MonstersManager* monstersManager = nullptr;
    // The screen's root, switched on while the list is open (optional).
    engine::GameObject* panel = nullptr;

    // The items changed (rebuilt, or one opened).
    engine::Event<> OnItemsChanged;

    // Rebuilds the items from the catalogue and the unlock order.
    void InitMonsterList();
    // The kind's item opens.
    void UnlockMonster(const UnlockableMonster& monster);
    void OpenMonsterList();
    void CloseMonsterList();

    const std::vector<MonsterUnlockItem>& items() const { return _monsterUnlockItems; }
    bool isOpen() const { return _open; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MonstersManager* Catalogue() const;

    std::vector<MonsterUnlockItem> _monsterUnlockItems;
    bool _open = false;
    engine::EventToken _remoteToken, _unlockToken;
};

} // namespace Game
