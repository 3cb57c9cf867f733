/*
 * Feeds new source meshes into a spline mesh and rebuilds it, enabling the component just for that
 * step.
 */
#include "game/runner/RoadMeshController.h"

#include "platform/spline/SplineMesh.h"

namespace Game {

void RoadMeshController::UpdateMesh(const engine::Mesh* surface, const engine::Mesh* trim) {
    if (!splineMesh) return;
    splineMesh->SetEnabled(true);
    splineMesh->SetSourceMesh(0, 0, surface);
    // An extruder with a single channel has no place for trim, so the trim is skipped.
    if (trim && splineMesh->channels.size() > 1) splineMesh->SetSourceMesh(1, 0, trim);
    splineMesh->RebuildImmediate();
    splineMesh->SetEnabled(false);
}

} // namespace Game
