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

    // Rebuilds the extruder at once with a new cross-section and leaves it disabled: the
    // surface goes to channel 0, the trim (kerbs and marks), when given, to channel 1.
    void UpdateMesh(const engine::Mesh* surface, const engine::Mesh* trim = nullptr);
};

} // namespace Game
