/*
 * Turns the draw lists of the active canvases into textured quads in one shared batch, then draws
 * that batch over the frame with a pixel-space projection. Paint walks the commands in order and
 * sends text to AddText and the rest to AddImage, which passes partial radial fills on to
 * AddRadial. AddImage and AddText open a run before they add quads, so texture and clip are fixed
 * for what follows. Gathering must be complete before the upload, and only the second half of
 * Paint changes GL state.
 */
#include "platform/render/gl/GlUiPainter.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/GlQuadBatch.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawCommand.h"

namespace engine {

namespace {

// The shared texture behind a command (the command itself only has a raw pointer).
const std::shared_ptr<Texture>* TextureOf(const UIDrawCommand& cmd) {
    // Callers dereference the result without a check, so the cases with no texture return the
    // address of this lasting empty pointer instead of null.
    static const std::shared_ptr<Texture> none;
    if (!cmd.graphic || !cmd.texture) return &none;
    if (cmd.kind == Graphic::Kind::Image) {
        const auto& sprite = static_cast<const Image*>(cmd.graphic)->sprite();
        return sprite ? &sprite->texture : &none;
    }
    if (cmd.kind == Graphic::Kind::RawImage) return &static_cast<const RawImage*>(cmd.graphic)->texture();
    return &none;
}

// The rounded rectangle of a whole command, repeated in every vertex. Slices and partial fills
// carry the full rectangle's shape, so they are cut from it and don't get rounded corners of their
// own.
struct Shape {
    Vector2 center;      // local
    Vector2 half;        // pixels
    float scale = 1.0f;  // pixels per local unit
    float radius = 0.0f; // pixels
};

// The position goes through the command's transform, while the shape offset is taken in local
// space and only scaled, so it stays aligned with the rectangle when the element is rotated. For a
// local width of 100 at scale 2, the right edge gets offset 100, equal to half.x.
void PutVertex(QuadVertex& v, const UIDrawCommand& cmd, Vector2 local, Vector2 uv, const Shape& s) {
    Vector2 p = cmd.ToScreen(local);
    v = QuadVertex{};
    v.x = p.x;
    v.y = p.y;
    v.z = 0.0f;
    v.u = uv.x;
    v.v = uv.y;
    GlQuadBatch::SetColor(v.color, cmd.color);
    v.params[0] = s.radius;
    v.shape[0] = (local.x - s.center.x) * s.scale;
    v.shape[1] = (local.y - s.center.y) * s.scale;
    v.shape[2] = s.half.x;
    v.shape[3] = s.half.y;
}

// One axis-aligned local rectangle [a, b] with texture corners [ta, tb].
void PutRect(GlQuadBatch& batch, const UIDrawCommand& cmd, Vector2 a, Vector2 b, Vector2 ta, Vector2 tb,
             const Shape& s) {
    // Tested before AddQuad so that an empty rectangle takes no room in the batch. Sliced images
    // rely on this: a border of zero gives a column or row without size.
    if (b.x <= a.x || b.y <= a.y) return;
    QuadVertex* v = batch.AddQuad();
    PutVertex(v[0], cmd, {a.x, a.y}, {ta.x, ta.y}, s);
    PutVertex(v[1], cmd, {a.x, b.y}, {ta.x, tb.y}, s);
    PutVertex(v[2], cmd, {b.x, b.y}, {tb.x, tb.y}, s);
    PutVertex(v[3], cmd, {b.x, a.y}, {tb.x, ta.y}, s);
}

Shape ShapeOf(const UIDrawCommand& cmd) {
    Shape s;
    Rect r = cmd.localRect;
    s.center = r.center();
    // The length of the transformed X axis serves both directions, which fits rotation and uniform
    // scale. An axisX of (0, 2) gives 2 pixels per unit.
    s.scale = std::sqrt(cmd.axisX.x * cmd.axisX.x + cmd.axisX.y * cmd.axisX.y);
    s.half = {r.width * 0.5f * s.scale, r.height * 0.5f * s.scale};
    float maxRadius = std::fmin(s.half.x, s.half.y);
    // The radius can't exceed half the shorter side: a 100 by 40 pixel rectangle asking for 30
    // gets 20, which makes its short ends half circles.
    s.radius = std::fmin(cmd.cornerRadius * s.scale, maxRadius);
    if (s.radius < 0.0f) s.radius = 0.0f;
    return s;
}

} // namespace

void GlUiPainter::Paint(RenderWorld& world) {
    (void)world;
    auto t0 = std::chrono::steady_clock::now();
    _drawCalls = 0;
    EventSystem* es = EventSystem::current();
    GlQuadBatch& batch = _renderer.uiBatch();
    // Cleared before the early return, so quads from the previous frame don't linger in the batch.
    batch.Clear();
    if (!es) {
        _prepareMs = 0.0;
        return;
    }
    for (Canvas* canvas : es->canvases()) {
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        for (const UIDrawCommand& cmd : canvas->drawList()) {
            // Text passes even with a transparent fill, because its outline takes its alpha from
            // cmd.alpha and may still be visible.
            if (cmd.color.a <= 0.0f && cmd.kind != Graphic::Kind::Text) continue;
            if (cmd.kind == Graphic::Kind::Text)
                AddText(batch, cmd);
            else
                AddImage(batch, cmd);
        }
    }
    if (batch.quadCount() == 0) {
        _prepareMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return;
    }
    batch.Upload();
    // Runs after every AddText, so it sees the font atlas as this frame's whole text layout left
    // it.
    _renderer.resources().GetAtlas(_renderer.fonts().atlas());
    _prepareMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    int w = _renderer.framebufferWidth(), h = _renderer.framebufferHeight();
    glViewport(0, 0, w, h);
    // With depth test and depth writes off, draw order alone decides what covers what, and the UI
    // lands on top of the scene.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    // The renderer's counter also includes other passes, so the UI's share is the difference
    // across the call.
    int before = _renderer.stats().drawCalls;
    _renderer.DrawQuadRuns(batch, 0, static_cast<int>(batch.runs().size()), ortho, false);
    _drawCalls = _renderer.stats().drawCalls - before;
    glDisable(GL_BLEND);
    // Depth writes must come back on, since glClear leaves the depth buffer untouched while the
    // mask is off. Depth test and culling remain disabled here; a later pass that needs them has
    // to enable them.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlUiPainter::AddImage(GlQuadBatch& batch, const UIDrawCommand& cmd) {
    GLuint tex = _renderer.resources().GetTexture(*TextureOf(cmd));
    batch.BeginRun(GlQuadBatch::Program::Quad, tex, GlQuadBatch::Blend::Alpha,
                   cmd.clipped ? &cmd.clipRect : nullptr);
    Shape s = ShapeOf(cmd);
    Rect r = cmd.localRect;
    Vector2 a = r.min(), b = r.max();
    Vector2 uv0 = cmd.uvMin, uv1 = cmd.uvMax;
    if (cmd.kind == Graphic::Kind::Image && cmd.imageType == Image::Type::Sliced) {
        // Four cut lines per axis give a grid of nine cells. Texture borders keep their size when
        // the drawn borders shrink, so the corners are squeezed, not cropped. With left and right
        // borders of 30 in a width of 40, sx is 40 / 60, both borders become 20, and the middle
        // column vanishes in PutRect.
        const RectOffset& bd = cmd.border;
        const RectOffset& ub = cmd.uvBorder;
        // Borders larger than the rectangle shrink together.
        float sx = bd.horizontal() > r.width && bd.horizontal() > 0 ? r.width / bd.horizontal() : 1.0f;
        float sy = bd.vertical() > r.height && bd.vertical() > 0 ? r.height / bd.vertical() : 1.0f;
        const float xs[4] = {a.x, a.x + bd.left * sx, b.x - bd.right * sx, b.x};
        const float ys[4] = {a.y, a.y + bd.bottom * sy, b.y - bd.top * sy, b.y};
        const float us[4] = {uv0.x, uv0.x + ub.left, uv1.x - ub.right, uv1.x};
        const float vs[4] = {uv0.y, uv0.y + ub.bottom, uv1.y - ub.top, uv1.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Without fillCenter the middle cell stays open and only the frame is drawn.
                if (i == 1 && j == 1 && !cmd.fillCenter) continue;
                PutRect(batch, cmd, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                        {us[i + 1], vs[j + 1]}, s);
            }
        return;
    }
    if (cmd.kind == Graphic::Kind::Image && cmd.imageType == Image::Type::Filled) {
        // Linear fills cut position and texture coordinate by the same fraction, so the image is
        // uncovered rather than squashed. For x from 0 to 200, u from 0 to 1 and a fill of 0.25,
        // origin 0 ends at x = 50, u = 0.25; the other origin starts at x = 150, u = 0.75.
        float f = Mathf::Clamp01(cmd.fillAmount);
        if (f <= 0.0f) return;
        switch (cmd.fillMethod) {
        case Image::FillMethod::Horizontal:
            if (cmd.fillOrigin == 0) {
                b.x = a.x + (b.x - a.x) * f;
                uv1.x = uv0.x + (uv1.x - uv0.x) * f;
            } else {
                a.x = b.x - (b.x - a.x) * f;
                uv0.x = uv1.x - (uv1.x - uv0.x) * f;
            }
            break;
        case Image::FillMethod::Vertical:
            if (cmd.fillOrigin == 0) {
                b.y = a.y + (b.y - a.y) * f;
                uv1.y = uv0.y + (uv1.y - uv0.y) * f;
            } else {
                a.y = b.y - (b.y - a.y) * f;
                uv0.y = uv1.y - (uv1.y - uv0.y) * f;
            }
            break;
        default:
            // A full radial fill needs no fan and falls through to the single rectangle below.
            if (f < 1.0f) {
                AddRadial(batch, cmd, uv0, uv1);
                return;
            }
            break;
        }
    }
    PutRect(batch, cmd, a, b, uv0, uv1, s);
}

// Builds a fan of triangles from the pivot to points on the rectangle's edge. It opens no run
// itself and adds to the one AddImage has begun.
void GlUiPainter::AddRadial(GlQuadBatch& batch, const UIDrawCommand& cmd, Vector2 uv0, Vector2 uv1) {
    Rect r = cmd.localRect;
    Vector2 a = r.min(), b = r.max();
    Shape s = ShapeOf(cmd);
    // Pivot of the sweep, start angle (degrees, counter-clockwise from +x) and full sweep.
    Vector2 pivot = r.center();
    float start = 90.0f, full = 360.0f;
    int o = cmd.fillOrigin;
    switch (cmd.fillMethod) {
    case Image::FillMethod::Radial90: {
        const Vector2 corners[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
        // The mask keeps the index within the four entries whatever the origin holds.
        pivot = corners[o & 3];
        full = 90.0f;
        // Clockwise from the corner's vertical edge.
        const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};
        start = starts[o & 3];
        // Counter-clockwise fills cover the same quarter from its other side: for corner 0,
        // clockwise runs from 90 down to 0 degrees and counter-clockwise from 0 up to 90.
        if (!cmd.fillClockwise) start -= 90.0f;
        break;
    }
    case Image::FillMethod::Radial180: {
        // The table reads pivot while it is still the centre, so it must be built before the
        // assignment below.
        const Vector2 edges[4] = {{pivot.x, a.y}, {a.x, pivot.y}, {pivot.x, b.y}, {b.x, pivot.y}};
        pivot = edges[o & 3];
        full = 180.0f;
        const float starts[4] = {180.0f, 90.0f, 0.0f, 270.0f};
        start = starts[o & 3];
        if (!cmd.fillClockwise) start -= 180.0f;
        break;
    }
    default: {
        const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
        start = starts[o & 3];
        break;
    }
    }
    float sweep = full * Mathf::Clamp01(cmd.fillAmount);
    // Clockwise fills turn with decreasing angle.
    float dir = cmd.fillClockwise ? -1.0f : 1.0f;
    // Casts a ray from the pivot and stops at the nearest side it faces. In a 200 by 100 rectangle
    // with a central pivot, 45 degrees reaches the right side at 141.4 and the top at 70.7, so the
    // point is (150, 100) from the lower left corner.
    auto boundary = [&](float deg) {
        float rad = deg * Mathf::Deg2Rad;
        Vector2 d{std::cos(rad), std::sin(rad)};
        float t = 1e9f;
        // The small threshold ignores sides parallel to the ray. The cosine of 90 degrees comes
        // out slightly off zero in floats, and from a corner pivot that would give a distance of 0
        // and collapse the point onto the pivot.
        if (d.x > 1e-6f) t = std::fmin(t, (b.x - pivot.x) / d.x);
        if (d.x < -1e-6f) t = std::fmin(t, (a.x - pivot.x) / d.x);
        if (d.y > 1e-6f) t = std::fmin(t, (b.y - pivot.y) / d.y);
        if (d.y < -1e-6f) t = std::fmin(t, (a.y - pivot.y) / d.y);
        if (t > 1e8f || t < 0.0f) t = 0.0f;
        return Vector2{pivot.x + d.x * t, pivot.y + d.y * t};
    };
    auto uvAt = [&](Vector2 p) {
        float u = r.width > 0 ? (p.x - a.x) / r.width : 0.0f;
        float v = r.height > 0 ? (p.y - a.y) / r.height : 0.0f;
        return Vector2{uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v};
    };
    // Steps span at most 4 degrees, which keeps each chord close to the edge where it passes a
    // corner. Half of a full circle, 180 degrees, takes 45 steps.
    int steps = std::max(1, static_cast<int>(std::ceil(sweep / 4.0f)));
    Vector2 prev = boundary(start);
    for (int i = 1; i <= steps; ++i) {
        float ang = start + dir * sweep * static_cast<float>(i) / static_cast<float>(steps);
        Vector2 p = boundary(ang);
        QuadVertex* v = batch.AddQuad();
        // A triangle as a quad with a repeated corner; wound either way (no culling in the UI pass).
        PutVertex(v[0], cmd, pivot, uvAt(pivot), s);
        PutVertex(v[1], cmd, prev, uvAt(prev), s);
        PutVertex(v[2], cmd, p, uvAt(p), s);
        PutVertex(v[3], cmd, p, uvAt(p), s);
        prev = p;
    }
}

void GlUiPainter::AddText(GlQuadBatch& batch, const UIDrawCommand& cmd) {
    const Text* t = cmd.text;
    if (!t || t->text().empty()) return;
    FontLibrary& fonts = _renderer.fonts();
    float size = cmd.fontSize > 0.0f ? cmd.fontSize : t->resolvedFontSize();
    const std::string& family = t->font();
    bool bold = t->bold();
    // Clearing keeps the vector's capacity, so later texts can reuse the memory.
    _glyphs.clear();
    const auto& lines = t->lines();
    // Glyphs sit centred in each line box (half the line gap above the ascender).
    float gap =
        (fonts.LineHeight(size, family) - (fonts.Ascent(size, family) - fonts.Descent(size, family))) * 0.5f;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // Lowers each line by the gap: a line height of 24 with ascent 15 and descent -4 leaves 5
        // spare, so the line moves down by 2.5.
        Vector2 o = t->LineOrigin(i);
        TextLayout::AppendLine(fonts, t->text(), lines[static_cast<size_t>(i)].start,
                               lines[static_cast<size_t>(i)].length, size, family, bold, {o.x, o.y - gap},
                               _glyphs);
    }
    // Returns before BeginRun, so text that yields no glyphs opens no run.
    if (_glyphs.empty()) return;
    // Glyphs are laid out in local units; this column-major matrix holds the command's two axes
    // and its origin to carry them to the screen.
    Matrix4x4 m;
    m.m[0] = cmd.axisX.x;
    m.m[1] = cmd.axisX.y;
    m.m[4] = cmd.axisY.x;
    m.m[5] = cmd.axisY.y;
    m.m[12] = cmd.origin.x;
    m.m[13] = cmd.origin.y;
    GLuint atlas = _renderer.resources().GetAtlas(fonts.atlas());
    batch.BeginRun(GlQuadBatch::Program::Text, atlas, GlQuadBatch::Blend::Alpha,
                   cmd.clipped ? &cmd.clipRect : nullptr);
    float outline = t->outline() ? t->outlineWidth() : 0.0f;
    // The shadow is emitted first so that it lies beneath the text. It fades with both the
    // command's alpha and the fill's alpha, while the outline below follows only the former.
    if (t->shadow()) {
        Color sc = t->shadowColor();
        sc.a *= cmd.alpha * cmd.color.a;
        _renderer.EmitGlyphs(batch, _glyphs, m, t->shadowOffset(), sc, sc, outline, size, true, size * 0.04f);
    }
    Color oc = t->outlineColor();
    oc.a *= cmd.alpha;
    _renderer.EmitGlyphs(batch, _glyphs, m, {0.0f, 0.0f}, cmd.color, oc, outline, size, false, 0.0f);
}

} // namespace engine
