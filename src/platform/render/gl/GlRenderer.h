#pragma once
// The OpenGL backend of the render world (desktop 3.3 core or ES 3.0 context,
// the same shaders for both). Per camera: the sky gradient, opaque meshes
// (runs of items sharing material, mesh and submesh drawn instanced), then the
// transparent list in its sorted order: see-through meshes, sprites, world
// text and particles (quads gathered into one buffer and drawn in runs).
// After the last camera, the UI canvases' draw lists go on top.
//
// Lighting: the brightest directional light plus a sky/ground ambient, a soft
// terminator and a faint rim so shapes read clearly at phone size; linear or
// exponential distance fog. Meshes wind clockwise seen from the front
// (glFrontFace(GL_CW)) and back faces are culled unless a material sets
// "_Cull" to 0. A "Dissolve" material is revealed from the bottom up as
// "_Cutoff" rises, with an "_EdgeColor" glow "_EdgeWidth" wide, over each mesh's
// own height, or over the world heights "_HeightRange" (x = bottom, y = height)
// when the material has that vector. "_Blend" = 1 makes sprites and particles
// additive.
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/RendererBackend.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlQuadBatch.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

namespace engine {

class GlUiPainter;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextLabel;

class GlRenderer final : public RendererBackend {
public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0; // GL draw calls, sky and UI included
        int meshBatches = 0;
        int instances = 0;
        int triangles = 0;
        int quads = 0;
        int uiDrawCalls = 0;
        int meshUploads = 0;
        int textureUploads = 0;
        // CPU time spent culling and building the frame's buffers (not waiting on GL).
        double prepareMs = 0.0;
        double uiPrepareMs = 0.0;
    };

    GlRenderer();
    ~GlRenderer() override;

    // Compiles the programs and creates the buffers; needs a current GL context.
    bool Initialize();
    bool initialized() const { return _initialized; }
    bool isEs() const { return _es; }

    void BeginFrame(RenderWorld& world) override;
    void Render(RenderWorld& world, const Camera& camera) override;
    void EndFrame(RenderWorld& world) override;
    bool RenderToTexture(RenderWorld& world, const Camera& camera, Texture& target) override;

    // The fonts world text and UI text are drawn with (Debian fonts, loaded at construction).
    FontLibrary& fonts() { return _fonts; }
    GlResourceCache& resources() { return _cache; }
    // Totals of the last frame.
    const Stats& stats() const { return _stats; }
    // Size of the default framebuffer the frame draws into (defaults to engine::Screen).
    void SetFramebufferSize(int width, int height);
    int framebufferWidth() const;
    int framebufferHeight() const;

    // --- used by the UI painter ---
    GlQuadBatch& uiBatch() { return _uiBatch; }
    void DrawQuadRuns(GlQuadBatch& batch, int firstRun, int endRun, const Matrix4x4& viewProj, bool fog);
    void CountDrawCall() { ++_stats.drawCalls; }
    // Appends the glyph quads of laid-out text (layout units, y up) transformed by `m`.
    void EmitGlyphs(GlQuadBatch& batch, const std::vector<GlyphQuad>& glyphs, const Matrix4x4& m,
                    Vector2 offset, Color color, Color outline, float outlineUnits, float size, bool shadow,
                    float softness);

private:
    struct MeshDraw {
        const Material* material = nullptr;
        const GlResourceCache::MeshEntry* mesh = nullptr;
        Bounds localBounds;
        int submeshStart = 0, submeshCount = 0;
        int firstInstance = 0, instanceCount = 0;
        bool transparent = false;
        float sortKey = 0.0f; // opaque: nearest instance first, ground-sized things last
    };
    // One step of the transparent pass: a mesh batch or a range of quad runs.
    struct TransparentOp {
        bool mesh = false;
        int index = 0; // into _meshDraws, or the first quad run
        int end = 0;   // quad runs: one past the last
    };
    struct LabelCache {
        uint32_t labelVersion = 0;
        uint32_t fontsVersion = 0;
        uint32_t lastFrame = 0;
        std::vector<GlyphQuad> glyphs;
        Vector2 size;
    };
    struct FrameLighting {
        Vector3 lightDir{0.3f, -0.8f, 0.5f};
        Vector3 lightColor{1.0f, 1.0f, 1.0f};
        Vector3 ambientSky, ambientGround;
        float fog[4] = {0, 0, 0, 0};        // start, end, density, mode (0 off, 1 linear, 2 exp, 3 exp2)
        float fogUniform[4] = {0, 0, 0, 0}; // what the programs' fog factor reads
        int fogMode = 0;
        Vector3 fogColor;
    };
    struct MeshUniforms {
        GLint viewProj, heightRange, color, emission, tex, useTex, mode, lightDir, lightColor, ambientSky,
            ambientGround, eye, fog, fogColor, gloss, cutoff, edgeWidth, edgeColor;
    };
    struct SkyUniforms {
        GLint invViewProj, top, horizon, bottom, exponent, sunDir, sunColor;
    };
    struct QuadUniforms {
        GLint viewProj, eye, tex, fog, fogColor;
    };
    struct TextUniforms {
        GLint viewProj, tex;
    };

    void ComputeLighting(RenderWorld& world);
    // Adds an item to the batch it continues or a new one; returns the batch, or -1 when it
    // draws nothing or waits aside as a far stand-in (opaque only, see FlushLowDetail).
    int AddMeshItem(const RenderItem& item, bool transparent);
    // The batches of the far stand-ins gathered during the current run of one mesh.
    void FlushLowDetail();
    // Height of the view spanned by the renderer's bounding sphere at camera depth `depth`.
    float ViewFraction(const MeshRenderer& r, float depth) const;
    bool FullyFogged(const Renderer& r) const;
    void AddSprite(const RenderItem& item);
    void AddLabel(const RenderItem& item);
    void AddParticles(const RenderItem& item, const Camera& camera);
    void DrawSky(RenderWorld& world, const Camera& camera);
    void DrawMeshBatch(const MeshDraw& d);
    bool SetMaterialUniforms(const Material& m, const Bounds& localBounds);
    void ApplyBlend(GlQuadBatch::Blend blend);

    bool _initialized = false;
    bool _es = false;
    bool _offscreen = false; // drawing for RenderToTexture
    // Mesh programs by fog mode, shading mode (lit, unlit, dissolve) and texturing,
    // and quad programs by fog mode and texturing: each compiles only what it draws
    // with, built on first use.
    struct MeshProgram {
        GlProgram program;
        MeshUniforms u{};
        uint32_t stamp = 0; // the camera pass whose uniforms it holds
        bool tried = false;
    };
    struct QuadProgram {
        GlProgram program;
        QuadUniforms u{};
        bool tried = false;
    };
    MeshProgram* UseMeshProgram(int mode, bool textured);
    bool BuildMeshProgram(MeshProgram& mp, int fog, int mode, bool textured);
    QuadProgram* UseQuadProgram(int fog, bool plain);
    void SetFrameUniforms(MeshProgram& p);
    MeshProgram _meshPrograms[4][3][2];
    MeshProgram* _currentMesh = nullptr;
    uint32_t _passStamp = 0;
    QuadProgram _quadPrograms[4][2];
    GlProgram _skyProgram, _textProgram;
    SkyUniforms _su{};
    TextUniforms _tu{};
    GLint _textAtlasSize = -1;
    GLuint _atlasTexture = 0;
    TextLayout _layout;
    GLuint _emptyVao = 0;
    GLuint _instanceVbo = 0;
    size_t _instanceBytes = 0;
    GlResourceCache _cache;
    GlQuadBatch _worldBatch;
    GlQuadBatch _uiBatch;
    std::unique_ptr<GlUiPainter> _ui;
    FontLibrary _fonts;
    std::shared_ptr<Texture> _particleTexture;

    CullResults _cull;
    std::vector<float> _instances; // 16 floats per instance
    std::vector<MeshDraw> _meshDraws;
    std::vector<int> _opaqueOrder;
    std::vector<TransparentOp> _transparentOps;
    // Opaque items arrive sorted by material, mesh and submesh: a run shares all three.
    struct RunKey {
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;
        int submesh = 0;
        bool operator==(const RunKey&) const = default;
    };
    struct PendingLow {
        MeshDraw draw;
        std::vector<float> instances; // kept across frames
    };
    RunKey _run;
    std::vector<PendingLow> _pendingLow;
    int _pendingLowCount = 0;
    bool _orthographic = false;
    float _viewFractionPerRadius = 1.0f;
    std::unordered_map<const TextLabel*, LabelCache> _labels;
    FrameLighting _light;
    Matrix4x4 _viewProj;
    Vector3 _eye;
    Vector3 _camRight, _camUp;
    int _fbWidth = 0, _fbHeight = 0;
    uint32_t _frame = 0;
    Stats _stats;
};

} // namespace engine
