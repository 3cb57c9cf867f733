/*
 * Tallies what a frame would draw. BeginFrame has to come first in a frame, because it zeroes the
 * totals that each camera's Render call then adds to. Render culls into a result object kept
 * between calls and walks its opaque list, then its transparent one.
 */
#include "platform/render/NullRenderer.h"

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLabel.h"

namespace engine {

void NullRenderer::BeginFrame(RenderWorld& world) {
    _stats = Stats();
    ++_frames;
    for (const Light* l : world.lights()) {
        ++_stats.lights;
        if (l->shadows != Light::Shadows::None) ++_stats.shadowLights;
    }
}

void NullRenderer::Render(RenderWorld& world, const Camera& camera) {
    ++_stats.cameras;
    // Only marks what the camera sees here; no draw lists are built and _cull is left untouched.
    if (!countDraws) {
        world.MarkSeen(camera);
        return;
    }
    world.Cull(camera, _cull);
    _stats.considered += _cull.considered;
    _stats.culled += _cull.culled;
    _stats.visible += _cull.considered - _cull.culled;
    _stats.opaqueItems += static_cast<int>(_cull.opaque.size());
    _stats.transparentItems += static_cast<int>(_cull.transparent.size());
    Count(_cull.opaque);
    Count(_cull.transparent);
}

void NullRenderer::Count(const std::vector<RenderItem>& items) {
    // Starts null on each call, so the opaque and transparent lists never share a batch.
    const RenderItem* prev = nullptr;
    for (const RenderItem& item : items) {
        ++_stats.drawCalls;
        // Only neighbouring items can share a batch: materials A, A, B, A on the same geometry
        // make 3. A particle item opens a new one even after an identical item.
        if (!prev || prev->material != item.material || prev->geometry != item.geometry ||
            prev->submesh != item.submesh || item.renderer->kind() == Renderer::Kind::Particles)
            ++_stats.batches;
        prev = &item;
        switch (item.renderer->kind()) {
        case Renderer::Kind::Mesh:
            _stats.triangles +=
                static_cast<const MeshRenderer*>(item.renderer)->TriangleCount(item.materialIndex);
            break;
        case Renderer::Kind::Sprite:
            _stats.triangles += 2;
            ++_stats.sprites;
            break;
        case Renderer::Kind::Text:
            _stats.triangles += 2 * static_cast<const TextLabel*>(item.renderer)->glyphCount();
            ++_stats.labels;
            break;
        case Renderer::Kind::Particles: {
            int n = static_cast<const ParticleSystem*>(item.renderer)->particleCount();
            _stats.triangles += 2 * n;
            _stats.particles += n;
            ++_stats.particleSystems;
            break;
        }
        }
    }
}

} // namespace engine
