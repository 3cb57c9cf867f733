#pragma once
// Draws a mesh: material slot i draws submesh i; slots past the last submesh
// draw the last submesh again (extra passes).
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

    const char* defaultShader() const override { return "Standard"; }
    Bounds localBounds() const override;
    // The submesh material slot `slot` draws, and its triangles.
    int SubMeshOfSlot(int slot) const;
    int TriangleCount(int slot) const;
    // Triangles of the whole mesh.
    int triangleCount() const;
};

} // namespace engine
