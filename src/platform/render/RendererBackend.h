#pragma once
// What a backend draws and the interface through which the render world calls
// it. Each frame the render world calls BeginFrame, then Render once per
// enabled camera in increasing depth, then EndFrame. A backend gets the frame's
// visible, sorted draw list of a camera from RenderWorld::Cull (which also marks
// those renderers visible) and reads everything else (lights, settings,
// matrices, meshes, particles) straight from the render world's objects: nothing
// is copied per frame.
#include <cstdint>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Frustum.h"

namespace engine {

class Camera;
class Texture;
class Light;
class Material;
class Renderer;
class RenderWorld;

// One draw: a renderer with one of its material slots.
struct RenderItem {
    Renderer* renderer = nullptr;
    const Material* material = nullptr; // resolved: the slot's material or the kind's default
    // What consecutive items must share to be drawn in one batch with the same
    // material: the Mesh, the sprite's Texture, nullptr for text, the system for particles.
    const void* geometry = nullptr;
    int materialIndex = 0;
    int submesh = 0;    // meshes: the submesh this slot draws
    float depth = 0.0f; // camera-space depth of the bounds' centre
    // Sort keys copied from the renderer and material, so sorting touches only the list.
    int queue = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint64_t serial = 0;
    uint32_t rendererIndex = 0; // the renderer's place in RenderWorld::renderers() during the cull
};

struct CullResults {
    const Camera* camera = nullptr;
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Frustum frustum;
    // Geometry and alpha-test queues, sorted by queue, material, geometry (state changes first).
    std::vector<RenderItem> opaque;
    // Sprites, text, particles and transparent materials: by sorting layer, sorting order,
    // queue, then back to front.
    std::vector<RenderItem> transparent;
    int considered = 0; // renderers with something to draw on the camera's layers
    int culled = 0;     // of those, outside the frustum

    void Clear() {
        opaque.clear();
        transparent.clear();
        considered = culled = 0;
    }
};

class RendererBackend {
public:
    virtual ~RendererBackend() = default;
    virtual void BeginFrame(RenderWorld&) {}
    virtual void Render(RenderWorld& world, const Camera& camera) = 0;
    virtual void EndFrame(RenderWorld&) {}
    // Draws what `camera` sees into `target` at the target's size, outside the frame
    // (for pictures made once, such as portraits of models). The camera's background
    // colour, alpha included, fills what nothing covers; fog is off. False, and the
    // texture untouched, when the backend draws no pixels.
    virtual bool RenderToTexture(RenderWorld&, const Camera&, Texture&) { return false; }
};

} // namespace engine
