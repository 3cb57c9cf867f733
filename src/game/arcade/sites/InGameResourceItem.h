#pragma once
// One entry of a board: the icon of a kind and the count (or price) next to it.
#include <memory>

#include "game/arcade/CollectableType.h"
#include "platform/core/World.h"

namespace engine {
class Mesh;
class MeshRenderer;
class TextLabel;
} // namespace engine

namespace Game {

// The icon a board shows for a kind.
using ItemSprite = std::shared_ptr<engine::Mesh>;

class InGameResourceItem : public engine::Component {
public:
    engine::TextLabel* text = nullptr;     // the count label
    engine::MeshRenderer* image = nullptr; // the icon
    Collectables::CollectableType collectableType = Collectables::CollectableType::Money;
    int count = 0;
    const char* prefix = ""; // put before the number ("+" on price boards)

    void SetItem(const ItemSprite& sprite, Collectables::CollectableType kind, int newCount);
    void SetSprite(const ItemSprite& sprite);
    void UpdateItemCount(int newCount);
    // Lower the count by one (or amount) and update the label; true while count > 0.
    bool RemoveItem() { return RemoveItem(1); }
    bool RemoveItem(int amount);
};

} // namespace Game
