#pragma once
// Draws the UI canvases of the current world over the frame: each canvas's
// flat draw list turned into quads (simple, 9-sliced, filled and rounded
// images, raw images, and distance-field text with outline and shadow),
// gathered into one buffer and drawn in runs that share texture and clip.
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/text/TextLayout.h"

namespace engine {

class GlRenderer;
class GlQuadBatch;
class RenderWorld;
struct UIDrawCommand;

class GlUiPainter {
public:
    explicit GlUiPainter(GlRenderer& renderer) : _renderer(renderer) {}

    void Paint(RenderWorld& world);
    // CPU time of the last Paint before drawing (ms).
    double prepareMs() const { return _prepareMs; }
    int drawCalls() const { return _drawCalls; }

private:
    void AddImage(GlQuadBatch& batch, const UIDrawCommand& cmd);
    void AddText(GlQuadBatch& batch, const UIDrawCommand& cmd);
    void AddRadial(GlQuadBatch& batch, const UIDrawCommand& cmd, Vector2 uv0, Vector2 uv1);

    GlRenderer& _renderer;
    std::vector<GlyphQuad> _glyphs;
    double _prepareMs = 0.0;
    int _drawCalls = 0;
};

} // namespace engine
