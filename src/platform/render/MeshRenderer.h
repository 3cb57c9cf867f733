#pragma once
// Draws a mesh: material slot i draws submesh i; slots past the last submesh
// draw the last submesh again (extra passes). A cheaper version of the mesh
// (the same shape with fewer triangles) may stand in while the renderer looks
// small on screen.
#include <memory>

#include "platform/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    explicit MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material = nullptr);

    // Shared with every renderer drawing the same mesh (null draws nothing).
    std::shared_ptr<Mesh> mesh;
    // Drawn instead of `mesh` while the renderer's bounding sphere spans less than
    // `lowDetailBelow` of the view's height (0: never). Same submeshes as `mesh`.
    std::shared_ptr<Mesh> lowDetailMesh;
    float lowDetailBelow = 0.0f;

    // The mesh to draw when the bounding sphere spans `viewFraction` of the view's height.
    const std::shared_ptr<Mesh>& MeshForViewFraction(float viewFraction) const {
        return lowDetailMesh && viewFraction < lowDetailBelow ? lowDetailMesh : mesh;
    }

    const char* defaultShader() const override { return "Standard"; }
    Bounds localBounds() const override;
    // The submesh material slot `slot` draws, and its triangles.
    int SubMeshOfSlot(int slot) const;
    int TriangleCount(int slot) const;
    // Triangles of the whole mesh.
    int triangleCount() const;
};

} // namespace engine
