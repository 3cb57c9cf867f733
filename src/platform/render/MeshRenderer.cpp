/*
 * Picks the submesh each material slot draws and counts its triangles; without a mesh the bounds
 * are empty and the counts are zero.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Mesh.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : Renderer(Kind::Mesh), mesh(std::move(m)) {
    if (material) SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::localBounds() const {
    return mesh ? mesh->bounds() : Bounds();
}

int MeshRenderer::SubMeshOfSlot(int slot) const {
    if (!mesh) return 0;
    // With 3 submeshes, slots 2 and 5 both give 2, and slot -1 gives 0.
    return Mathf::Clamp(slot, 0, mesh->subMeshCount() - 1);
}

int MeshRenderer::TriangleCount(int slot) const {
    return mesh ? static_cast<int>(mesh->GetSubMesh(SubMeshOfSlot(slot)).indexCount / 3) : 0;
}

int MeshRenderer::triangleCount() const {
    return mesh ? mesh->triangleCount() : 0;
}

} // namespace engine
