#pragma once
// A monster figure made by the figure machine: raw while it is being made,
// finished (its own colours) once the machine gives it its material.
#include <memory>
#include <vector>

#include "game/arcade/Collectable.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
} // namespace engine

namespace Game {

class IdleMonster : public Collectables::Collectable {
public:
    int level = 0;
    engine::MeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Material> mat;    // the finished material
    std::shared_ptr<engine::Material> rawMat; // while being made
    std::vector<std::shared_ptr<engine::Mesh>> levelMeshes;

    void SetLevel(int newLevel);
    void ChangeMat();
    void MakeRaw();
};

} // namespace Game
