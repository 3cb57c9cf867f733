#pragma once
// The headless backend: culls every camera's view like a real backend (so
// visibility flags and callbacks behave the same) and draws nothing. With
// countDraws it also makes each camera's draw lists and counts what it would
// have drawn: stats() holds the last frame's totals over all cameras. Without,
// only the cameras and lights are counted, and lastCull() stays empty.
#include "platform/render/RendererBackend.h"

namespace engine {

class NullRenderer final : public RendererBackend {
public:
    struct Stats {
        int cameras = 0;
        int considered = 0; // renderers with something to draw on a camera's layers
        int culled = 0;     // of those, outside the frustum
        int visible = 0;    // renderers drawn (objects)
        int drawCalls = 0;  // items: one per renderer and material slot
        int batches = 0;    // runs of consecutive items sharing material and geometry
        int triangles = 0;
        int opaqueItems = 0;
        int transparentItems = 0;
        int sprites = 0;
        int labels = 0;
        int particleSystems = 0;
        int particles = 0;
        int lights = 0;
        int shadowLights = 0; // lights with shadows on
    };

    NullRenderer() = default;
    explicit NullRenderer(bool countDraws) : countDraws(countDraws) {}

    bool countDraws = true;

    void BeginFrame(RenderWorld& world) override;
    void Render(RenderWorld& world, const Camera& camera) override;

    const Stats& stats() const { return _stats; }
    // The last camera's cull (draw lists in drawing order).
    const CullResults& lastCull() const { return _cull; }
    int framesRendered() const { return _frames; }

private:
    void Count(const std::vector<RenderItem>& items);

    Stats _stats;
    CullResults _cull;
    int _frames = 0;
};

} // namespace engine
