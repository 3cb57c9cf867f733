#pragma once
// A card made by the card machine. Its look follows its level (one mesh per
// card level), so cards of every level come from one pool.
#include <memory>
#include <vector>

#include "game/arcade/Collectable.h"

namespace engine {
class Mesh;
class MeshRenderer;
} // namespace engine

namespace Game {

class IdleCard : public Collectables::Collectable {
public:
    int level = 0;
    engine::MeshRenderer* body = nullptr;
    std::vector<std::shared_ptr<engine::Mesh>> levelMeshes;

    void SetLevel(int newLevel);
};

} // namespace Game
