#pragma once
// The small visual helpers the level's objects carry: road objects that turn
// see-through once the runner has passed them (so they never hide it from the
// camera behind), world labels that face the camera, and card sprites sorted
// by depth. Each hooks up to the current run when it is made.
#include <memory>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace Game {

class CardController;
class TransparencyController;

namespace LevelDressing {

// The see-through look of a road object: the art material, faded and drawn transparent.
std::shared_ptr<engine::Material> SeeThroughMaterial(const engine::Material& art);
// Every mesh under root (blob shadows aside) switches to seeThrough once the runner has
// passed close by, or when asked (MakeObjectTransparent).
TransparencyController* AddSeeThrough(engine::GameObject* root,
                                      const std::shared_ptr<engine::Material>& seeThrough,
                                      const std::shared_ptr<engine::Material>& shadow);
// The object turns to face the way the main camera looks, every frame.
void AddBillboard(engine::GameObject* go);
// Depth sorting for every sprite and label of the card under cardRoot.
void AddCardSorting(engine::GameObject* cardRoot, CardController* card);

} // namespace LevelDressing
} // namespace Game
