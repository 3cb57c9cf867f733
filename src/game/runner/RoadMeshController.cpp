#include "game/runner/RoadMeshController.h"

#include "platform/spline/SplineMesh.h"

namespace Game {

void RoadMeshController::UpdateMesh(const engine::Mesh* mesh) {
    if (!splineMesh) return;
    splineMesh->SetEnabled(true);
    splineMesh->SetSourceMesh(0, 0, mesh);
    splineMesh->RebuildImmediate();
    splineMesh->SetEnabled(false);
}

} // namespace Game
