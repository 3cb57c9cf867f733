#pragma once
// The rows the upgrade panel shows for one pad.
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Game::UI {

class UpgradeItem;

struct LayoutItem {
    int id = 0;                                 // the pad's id
    engine::Transform* layoutParent = nullptr;  // where its rows go
    engine::GameObject* scrollParent = nullptr; // shown while its pad is open
    std::vector<UpgradeItem*> upgradeItems;
};

} // namespace Game::UI
