#pragma once
// The battle arena at the end of every level's road, as a template: three
// regular lanes side by side and the wide boss lane over the same ground, each
// with its road, power labels, slots, fight points and the enemy card's
// flight, plus the hand template and the arenas' scenery. The finish
// controller switches between regular and boss lanes when the level starts.
//
// Layout, in the finish's frame (its road runs from z = 0 to the runner's stop
// at z = roadLength): the player's slots lie a few metres past the stop, the
// enemies' slots ten metres further, and the fight meets in between.
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace Game {

class FinishController;
struct EnvironmentContent;

class FinishStage {
public:
    // arenas: the scenery of each arena, in arena order.
    FinishStage(const EnvironmentContent& environment, std::vector<engine::Prefab> arenas,
                std::shared_ptr<engine::Material> material);

    // Builds the lanes under the finish's root and fills the finish's template fields.
    void Build(engine::Transform* root, FinishController* finish) const;

    // Lane centres across the road, and the depths of the slots.
    static constexpr float kLaneSpacing = 2.7f;
    static constexpr float kPlayerSlotDepth = 5.0f; // past the road's end
    static constexpr float kEnemySlotDepth = 14.0f;

private:
    engine::GameObject* BuildLane(engine::Transform* root, FinishController* finish, float x,
                                  bool boss) const;

    const EnvironmentContent& _environment;
    std::vector<engine::Prefab> _arenas;
    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<engine::Mesh> _laneRoad, _bossRoad, _slot, _floor;
    float _roadLength = 24.0f;
};

} // namespace Game
