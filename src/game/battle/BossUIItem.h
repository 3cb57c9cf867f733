#pragma once
// One node of the menu's boss strip: a level number, a diamond level, or the
// boss with its picture; the pin and shine flag the current level.
#include <memory>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace Game {

class BossUIItem : public engine::Component {
public:
    enum class Kind { Default, Diamond, Boss };

    // Parts of the node (all optional).
    engine::GameObject* bossText = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* diamondIcon = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* pin = nullptr;
    engine::Image* shine = nullptr;

    void SetBossLevel(std::shared_ptr<engine::Sprite> levelBossIcon);
    void SetDiamondLevel();
    void SetDefaultLevel(int currentLevelCount);
    void ActivatePin();
    void DeactivatePin();

    Kind kind() const { return _kind; }
    // The number shown by a default node.
    int level() const { return _level; }
    bool pinned() const { return _pinned; }

private:
    Kind _kind = Kind::Default;
    int _level = 0;
    bool _pinned = false;
};

} // namespace Game
