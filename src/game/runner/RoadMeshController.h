#pragma once
// Sits on every road-mesh extruder and swaps its cross-section when the
// environment asks for another road shape, for idle and lent extruders alike.
#include "platform/core/Component.h"

namespace engine {
class Mesh;
class SplineMesh;
} // namespace engine

namespace Game {

class RoadMeshController : public engine::Component {
public:
    engine::SplineMesh* splineMesh = nullptr;

    // Rebuilds the extruder at once with `mesh` as its cross-section and leaves it disabled.
    void UpdateMesh(const engine::Mesh* mesh);
};

} // namespace Game
