#pragma once
// World-space render bounds of a model: the union of the bounds of its own
// renderer and of every renderer below it, for stacking and placing models.
namespace engine {
class GameObject;
struct Bounds;
} // namespace engine

namespace Game {

class BoundCalculator {
public:
    // An empty box at the origin when nothing under the object renders.
    static engine::Bounds GetBounds(const engine::GameObject* object);
};

} // namespace Game
