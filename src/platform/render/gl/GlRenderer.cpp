/*
 * Draws the render world with OpenGL. For each camera, Render culls, turns the sorted lists into
 * instanced mesh batches and quad runs on the CPU, uploads both, then draws opaque batches, sky
 * and transparent steps in that order. BeginFrame clears the screen and fixes the lighting that
 * all cameras of the frame share; EndFrame paints the UI and drops stale cache entries. Programs
 * are built per variant on first use, and _passStamp and _currentMesh track which of them still
 * hold valid state. RenderToTexture reuses Render with the frame's state swapped out.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlUiPainter.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct PropertyIds {
    int color = Material::PropertyToID("_Color");
    int mainTex = Material::PropertyToID("_MainTex");
    int emission = Material::PropertyToID("_EmissionColor");
    int gloss = Material::PropertyToID("_Glossiness");
    int cutoff = Material::PropertyToID("_Cutoff");
    int edgeWidth = Material::PropertyToID("_EdgeWidth");
    int edgeColor = Material::PropertyToID("_EdgeColor");
    int cull = Material::PropertyToID("_Cull");
    int blend = Material::PropertyToID("_Blend");
    int top = Material::PropertyToID("_TopColor");
    int horizon = Material::PropertyToID("_HorizonColor");
    int bottom = Material::PropertyToID("_BottomColor");
    int exponent = Material::PropertyToID("_Exponent");
    int heightRange = Material::PropertyToID("_HeightRange");
};

const PropertyIds& Ids() {
    // Built on the first call, so names are looked up once and not for each draw.
    static const PropertyIds ids;
    return ids;
}

Color ColorOr(const Material& m, int id, Color fallback) {
    return m.HasProperty(id) ? m.GetColor(id) : fallback;
}

void Uniform3(GLint loc, Vector3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void Uniform3(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// A soft round dot, the default particle.
std::shared_ptr<Texture> MakeParticleTexture() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n, Color::clear());
    t->name = "DefaultParticle";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre: x = 0 gives -0.984 and x = 63 gives 0.984, so the
            // dot is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = Mathf::Clamp01(1.0f - d);
            // Smoothstep flattens the falloff at the centre and the rim: 0.25 becomes 0.156, 0.5
            // stays 0.5. The corners, further than 1 from the centre, are clear.
            a = a * a * (3.0f - 2.0f * a);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    t->Apply();
    return t;
}

} // namespace

GlRenderer::GlRenderer() {
    _fonts.LoadDefaultFonts();
}

GlRenderer::~GlRenderer() {
    // The painter was built on *this, so it goes while the renderer's other members still exist.
    _ui.reset();
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
}

// Needs a current GL context. Until it has succeeded, _initialized stays false and the frame
// methods return without making a GL call.
bool GlRenderer::Initialize() {
    _es = !epoxy_is_desktop_gl();
    bool ok = _skyProgram.Build("sky", glsl::kSkyVertex, glsl::kSkyFragment, _es) &&
              _textProgram.Build("text", glsl::kTextVertex, glsl::kTextFragment, _es);
    // The common programs are built now, so that a driver that cannot build them fails here;
    // the other variants follow on first use.
    ok = ok && BuildMeshProgram(_meshPrograms[0][0][0], 0, 0, false) && UseQuadProgram(0, false) != nullptr;
    if (!ok) return false;
    GLuint p = 0;
    // p is captured by reference, so each lookup goes to the program assigned to p last.
    auto U = [&](const char* n) { return glGetUniformLocation(p, n); };
    p = _skyProgram.id();
    _su = {U("u_invViewProj"), U("u_top"),    U("u_horizon"), U("u_bottom"),
           U("u_exponent"),    U("u_sunDir"), U("u_sunColor")};
    p = _textProgram.id();
    _tu = {U("u_viewProj"), U("u_tex")};
    _textAtlasSize = U("u_atlasSize");

    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Room for 1024 matrices of 64 bytes; Render enlarges it when a camera needs more.
    _instanceBytes = 64 * 1024;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes), nullptr, GL_DYNAMIC_DRAW);
    // The cache receives the buffer's name, so the buffer must exist by now. Later uploads replace
    // its storage but keep the name.
    _cache.Initialize(_instanceVbo);
    _worldBatch.Initialize();
    _uiBatch.Initialize();
    _ui = std::make_unique<GlUiPainter>(*this);
    _particleTexture = MakeParticleTexture();
    _instances.reserve(16 * 1024);
    _meshDraws.reserve(256);
    _transparentOps.reserve(256);
    _initialized = true;
    return true;
}

void GlRenderer::SetFramebufferSize(int width, int height) {
    _fbWidth = width;
    _fbHeight = height;
}

// A size of zero or less means none was set, and the screen's own size is used.
int GlRenderer::framebufferWidth() const {
    return _fbWidth > 0 ? _fbWidth : Screen::width();
}
int GlRenderer::framebufferHeight() const {
    return _fbHeight > 0 ? _fbHeight : Screen::height();
}

// --- frame -------------------------------------------------------------------------

void GlRenderer::BeginFrame(RenderWorld& world) {
    _stats = Stats{};
    if (!_initialized) return;
    ++_frame;
    _cache.ResetFrameStats();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebufferWidth(), framebufferHeight());
    // glClear obeys the scissor box and the write masks, so leftovers from earlier drawing would
    // confine the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color c = world.settings.skyHorizonColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ComputeLighting(world);
}

void GlRenderer::ComputeLighting(RenderWorld& world) {
    const RenderSettings& s = world.settings;
    const Light* best = nullptr;
    // The strongest directional light wins; at equal intensity the first in the list stays.
    for (const Light* l : world.lights())
        if (l->type == Light::Type::Directional && (!best || l->intensity > best->intensity)) best = l;
    if (best) {
        _light.lightDir = best->transform()->forward().normalized();
        Color c = best->color * best->intensity;
        _light.lightColor = {c.r, c.g, c.b};
    } else {
        // A scene without a directional light still gets a slightly warm one from above.
        _light.lightDir = Vector3(0.35f, -0.8f, 0.45f).normalized();
        _light.lightColor = {1.0f, 0.97f, 0.92f};
    }
    Color amb = s.ambientLight * s.ambientIntensity;
    _light.ambientSky = {amb.r, amb.g, amb.b};
    _light.ambientGround = {amb.r * 0.62f, amb.g * 0.6f, amb.b * 0.58f};
    _light.fog[0] = s.fogStartDistance;
    _light.fog[1] = s.fogEndDistance;
    _light.fog[2] = s.fogDensity;
    // 0 is no fog, 1 linear, 2 exponential, 3 the remaining mode. The same number picks the shader
    // variant, and FullyFogged tests for 1.
    _light.fog[3] = !s.fog                                              ? 0.0f
                    : s.fogMode == RenderSettings::FogMode::Linear      ? 1.0f
                    : s.fogMode == RenderSettings::FogMode::Exponential ? 2.0f
                                                                        : 3.0f;
    _light.fogColor = {s.fogColor.r, s.fogColor.g, s.fogColor.b};
    _light.fogMode = static_cast<int>(_light.fog[3]);
    // Prepares linear fog as a - d * b instead of a division per pixel. Fog from 20 to 100 gives a
    // = 1.25 and b = 0.0125, so distance 60 yields 0.5, the visible share. The floor avoids a
    // division by zero when start and end coincide.
    float span = std::fmax(s.fogEndDistance - s.fogStartDistance, 1e-4f);
    _light.fogUniform[0] = s.fogEndDistance / span;
    _light.fogUniform[1] = 1.0f / span;
    _light.fogUniform[2] = s.fogDensity;
    _light.fogUniform[3] = _light.fog[3];
}

// Everything is gathered before anything is drawn, so each buffer is uploaded once per camera. The
// member lists filled here are valid for this camera only.
void GlRenderer::Render(RenderWorld& world, const Camera& camera) {
    if (!_initialized) return;
    auto t0 = Clock::now();
    ++_stats.cameras;
    world.Cull(camera, _cull);
    const Transform* ct = camera.transform();
    _viewProj = _cull.viewProjection;
    _eye = ct->position();
    _camRight = ct->right();
    _camUp = ct->up();

    _instances.clear();
    _meshDraws.clear();
    _transparentOps.clear();
    _worldBatch.Clear();
    _atlasTexture = _cache.GetAtlas(_fonts.atlas());
    // A bounding sphere of radius r at depth d spans r * _viewFractionPerRadius / d of the
    // view's height (orthographic: r * _viewFractionPerRadius, whatever the depth).
    _orthographic = camera.orthographic;
    // With a 60 degree field of view the factor is 1 / tan(30) = 1.73, so a radius of 1 at depth
    // 10 spans 0.17 of the height. An orthographic size of 5 gives 0.2 for the same radius at
    // every depth.
    _viewFractionPerRadius =
        camera.orthographic ? 1.0f / Mathf::Max(camera.orthographicSize, 1e-4f)
                            : 1.0f / Mathf::Max(std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad), 1e-4f);
    _run = {};
    _pendingLowCount = 0;

    for (const RenderItem& item : _cull.opaque)
        if (item.renderer->kind() == Renderer::Kind::Mesh) AddMeshItem(item, false);
    FlushLowDetail();
    for (const RenderItem& item : _cull.transparent) {
        switch (item.renderer->kind()) {
        case Renderer::Kind::Mesh: {
            // Tells a new batch from a merged one: with 3 batches so far, a new one returns 3 and
            // is recorded, a merge returns 2 and is covered by the step already there, and -1
            // means nothing to draw.
            int before = static_cast<int>(_meshDraws.size());
            int index = AddMeshItem(item, true);
            if (index >= before) _transparentOps.push_back({true, index, index + 1});
            break;
        }
        case Renderer::Kind::Sprite:
        case Renderer::Kind::Text:
        case Renderer::Kind::Particles: {
            bool continuing = !_transparentOps.empty() && !_transparentOps.back().mesh;
            int runsBefore = static_cast<int>(_worldBatch.runs().size());
            // The last step was a mesh, so these quads must not join a run recorded before it;
            // they would be drawn under that mesh instead of over it.
            if (!continuing) _worldBatch.BreakRun();
            if (item.renderer->kind() == Renderer::Kind::Sprite)
                AddSprite(item);
            else if (item.renderer->kind() == Renderer::Kind::Text)
                AddLabel(item);
            else
                AddParticles(item, camera);
            // Runs are recorded as the range from runsBefore up to, not including, runs. Quads
            // that directly follow other quads only extend the last range, and a renderer that
            // opened no run adds no step.
            int runs = static_cast<int>(_worldBatch.runs().size());
            if (continuing)
                _transparentOps.back().end = runs;
            else if (runs > runsBefore)
                _transparentOps.push_back({false, runsBefore, runs});
            break;
        }
        }
    }

    // Upload what this camera draws: instance matrices, quads, new glyphs.
    size_t bytes = _instances.size() * sizeof(float);
    // Each Render call rewrites this buffer. Both branches ask for fresh storage, so the upload
    // need not wait for draws still reading the previous contents. For example, 1100 matrices need
    // 70400 bytes, more than the first 65536, and the buffer grows to 140800.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    if (bytes > _instanceBytes) {
        _instanceBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes), nullptr, GL_DYNAMIC_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
    _worldBatch.Upload();
    // Asked again because laying out the labels above may have put new glyphs in the atlas, and
    // they must be uploaded before the text is drawn.
    _cache.GetAtlas(_fonts.atlas());
    _stats.prepareMs += MsSince(t0);

    // --- draw ---
    Rect px = camera.pixelRect();
    GLint vx = static_cast<GLint>(px.x), vy = static_cast<GLint>(px.y);
    GLsizei vw = static_cast<GLsizei>(px.width), vh = static_cast<GLsizei>(px.height);
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear; the scissor box keeps the clears below inside this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    bool fullFirst =
        _stats.cameras == 1 && vx == 0 && vy == 0 && vw == framebufferWidth() && vh == framebufferHeight();
    switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
        // BeginFrame already cleared the whole frame for the first full-screen camera.
        if (!fullFirst) glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::SolidColor: {
        Color c = camera.backgroundColor;
        // On screen the result is opaque. An offscreen picture keeps the background's alpha, so it
        // can be laid over other things.
        glClearColor(c.r, c.g, c.b, _offscreen ? c.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }

    // Opaque meshes.
    ++_passStamp;
    // Whatever ran since the last pass may have bound another program, so the next mesh must bind
    // its own. The raised stamp makes each program take the frame uniforms again, as view matrix
    // and eye differ per camera.
    _currentMesh = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces are wound clockwise, the reverse of GL's default; back-face culling depends on
    // it.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    // Indices are sorted and not the draws themselves, because _transparentOps refers to batches
    // by their place in _meshDraws.
    _opaqueOrder.clear();
    for (int i = 0; i < static_cast<int>(_meshDraws.size()); ++i)
        if (!_meshDraws[static_cast<size_t>(i)].transparent) _opaqueOrder.push_back(i);
    std::sort(_opaqueOrder.begin(), _opaqueOrder.end(), [this](int a, int b) {
        return _meshDraws[static_cast<size_t>(a)].sortKey < _meshDraws[static_cast<size_t>(b)].sortKey;
    });
    for (int i : _opaqueOrder)
        DrawMeshBatch(_meshDraws[static_cast<size_t>(i)]);
    // The sky fills what the opaque scene left uncovered.
    if (camera.clearFlags == Camera::ClearFlags::Skybox) DrawSky(world, camera);

    // Transparent things, in their sorted order.
    if (!_transparentOps.empty()) {
        glEnable(GL_BLEND);
        // Transparent surfaces are hidden by the opaque scene but must not hide each other, so
        // depth is tested and not written.
        glDepthMask(GL_FALSE);
        ApplyBlend(GlQuadBatch::Blend::Alpha);
        for (const TransparentOp& op : _transparentOps) {
            if (op.mesh) {
                // Quad runs bind programs without updating _currentMesh, so it cannot be relied on
                // here.
                _currentMesh = nullptr;
                glEnable(GL_CULL_FACE);
                DrawMeshBatch(_meshDraws[static_cast<size_t>(op.index)]);
            } else {
                // Quads show from both sides, and a counter-clockwise fill is wound the other way,
                // so culling would drop visible ones.
                glDisable(GL_CULL_FACE);
                DrawQuadRuns(_worldBatch, op.index, op.end, _viewProj, true);
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    _stats.quads += _worldBatch.quadCount();
}

void GlRenderer::EndFrame(RenderWorld& world) {
    if (!_initialized) return;
    auto t0 = Clock::now();
    // Comes after the last camera, so the UI lies over the whole scene.
    _ui->Paint(world);
    _stats.uiPrepareMs = _ui->prepareMs();
    (void)t0;
    _stats.meshUploads = _cache.stats().meshUploads;
    _stats.textureUploads = _cache.stats().textureUploads;
    // A label goes when it was not drawn for more than 300 frames: at frame 600 one last drawn at
    // 299 is erased, one from 300 stays until a later sweep. The renderer pointer serves only as a
    // key here, so the label itself may already be gone.
    if (_frame % 300 == 0) {
        _cache.Sweep();
        for (auto it = _labels.begin(); it != _labels.end();)
            it = _frame - it->second.lastFrame > 300 ? _labels.erase(it) : std::next(it);
    }
}

bool GlRenderer::RenderToTexture(RenderWorld& world, const Camera& camera, Texture& target) {
    const int w = target.width(), h = target.height();
    if (!_initialized || w <= 0 || h <= 0) return false;
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // The frame's state is kept aside: this draw happens between frames.
        const Stats stats = _stats;
        const FrameLighting light = _light;
        const int fbw = _fbWidth, fbh = _fbHeight;
        // framebufferWidth() and framebufferHeight() now answer with the target's size, which
        // Render compares with the camera's rectangle.
        _fbWidth = w;
        _fbHeight = h;
        ComputeLighting(world);
        // Fog is held in three places and all are switched off: fog[3] steers FullyFogged,
        // fogUniform[3] goes to the shaders, and fogMode picks the program variant.
        _light.fog[3] = 0.0f;
        _light.fogUniform[3] = 0.0f;
        _light.fogMode = 0;
        _offscreen = true;
        glViewport(0, 0, w, h);
        Render(world, camera);
        _offscreen = false;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL returns rows from the bottom up, the order Texture stores them in, so no flip is
        // needed. The target's buffer already has w * h * 4 bytes.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, target.mutablePixels().data());
        target.Apply();
        // Puts back the frame's counters, lighting and size, so a picture made between frames
        // leaves no trace in them.
        _stats = stats;
        _light = light;
        _fbWidth = fbw;
        _fbHeight = fbh;
    } else {
        Log::Error("Offscreen framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
    glViewport(0, 0, framebufferWidth(), framebufferHeight());
    return ok;
}

// --- building ----------------------------------------------------------------------

bool GlRenderer::FullyFogged(const Renderer& r) const {
    // Linear fog hides everything past its end: such things need no drawing.
    if (_light.fog[3] != 1.0f) return false;
    // Compared as squares, which saves a root: with fog ending at 100, a squared distance above
    // 10000 skips the renderer. The other fog modes have no such end.
    float end = _light.fog[1];
    return r.bounds().SqrDistance(_eye) > end * end;
}

// The radius is half the diagonal of the bounds: extents (3, 0, 4) give 5. Something at or behind
// the eye has no usable depth and counts as filling the view many times over.
float GlRenderer::ViewFraction(const MeshRenderer& r, float depth) const {
    float radius = r.bounds().extents.magnitude();
    if (_orthographic) return radius * _viewFractionPerRadius;
    return depth > 1e-3f ? radius * _viewFractionPerRadius / depth : 1e9f;
}

int GlRenderer::AddMeshItem(const RenderItem& item, bool transparent) {
    auto* mr = static_cast<MeshRenderer*>(item.renderer);
    if (FullyFogged(*mr)) return -1;
    if (!transparent) {
        // Far stand-ins of a run of one mesh are gathered aside and drawn after the run,
        // so near and far instances each stay one batch.
        RunKey key{item.material, mr->mesh.get(), item.submesh};
        // The opaque list is sorted by material and geometry, so equal keys sit next to each other
        // and a new key means the previous run is complete.
        if (!(key == _run)) {
            FlushLowDetail();
            _run = key;
        }
    }
    const std::shared_ptr<Mesh>* meshToDraw = &mr->mesh;
    if (mr->lowDetailMesh) {
        const std::shared_ptr<Mesh>& chosen = mr->MeshForViewFraction(ViewFraction(*mr, item.depth));
        if (chosen->GetSubMesh(item.submesh).indexCount > 0) meshToDraw = &chosen;
    }
    const GlResourceCache::MeshEntry* entry = _cache.GetMesh(*meshToDraw);
    if (!entry) return -1;
    SubMesh sm = (*meshToDraw)->GetSubMesh(item.submesh);
    if (sm.indexCount == 0) return -1;
    const Matrix4x4& m = mr->transform()->localToWorldMatrix();
    // Opaque batches draw near to far so the depth test spares hidden pixels; ground-sized
    // pieces (terrain, long roads) go last, as they are behind nearly everything.
    auto sortKey = [&] {
        // A 40 unit wide terrain piece at depth 5 gets key 1000005 and so draws after a small
        // object at depth 300.
        float key = item.depth;
        Vector3 size = mr->bounds().size();
        return Mathf::Max(size.x, size.z) > 12.0f ? key + 1e6f : key;
    };
    if (!transparent && meshToDraw != &mr->mesh) {
        PendingLow* p = nullptr;
        for (int i = 0; i < _pendingLowCount && !p; ++i) {
            PendingLow& c = _pendingLow[static_cast<size_t>(i)];
            if (c.draw.mesh == entry && c.draw.submeshStart == static_cast<int>(sm.indexStart)) p = &c;
        }
        if (!p) {
            // FlushLowDetail resets only the count, so old slots and the memory of their instance
            // lists are reused.
            if (_pendingLowCount == static_cast<int>(_pendingLow.size())) _pendingLow.emplace_back();
            p = &_pendingLow[static_cast<size_t>(_pendingLowCount++)];
            p->draw = MeshDraw{};
            p->draw.material = item.material;
            p->draw.mesh = entry;
            p->draw.localBounds = (*meshToDraw)->bounds();
            p->draw.submeshStart = static_cast<int>(sm.indexStart);
            p->draw.submeshCount = static_cast<int>(sm.indexCount);
            p->instances.clear();
        }
        float key = sortKey();
        p->draw.sortKey = p->draw.instanceCount == 0 ? key : Mathf::Min(p->draw.sortKey, key);
        ++p->draw.instanceCount;
        p->instances.insert(p->instances.end(), m.m, m.m + 16);
        return -1;
    }
    // Only the last batch can grow, because a batch's matrices must lie in one unbroken stretch of
    // _instances.
    int last = static_cast<int>(_meshDraws.size()) - 1;
    bool merge = false;
    if (last >= 0) {
        const MeshDraw& d = _meshDraws.back();
        merge = d.material == item.material && d.mesh == entry &&
                d.submeshStart == static_cast<int>(sm.indexStart) && d.transparent == transparent;
        // A transparent batch grows only while it is the latest step of the pass.
        if (merge && transparent)
            merge = !_transparentOps.empty() && _transparentOps.back().mesh &&
                    _transparentOps.back().index == last;
    }
    if (!merge) {
        MeshDraw d;
        d.material = item.material;
        d.mesh = entry;
        d.localBounds = (*meshToDraw)->bounds();
        d.submeshStart = static_cast<int>(sm.indexStart);
        d.submeshCount = static_cast<int>(sm.indexCount);
        // Sixteen floats per matrix: with 48 floats stored, the new batch starts at instance 3.
        d.firstInstance = static_cast<int>(_instances.size() / 16);
        d.transparent = transparent;
        _meshDraws.push_back(d);
        last = static_cast<int>(_meshDraws.size()) - 1;
    }
    MeshDraw& d = _meshDraws.back();
    float key = sortKey();
    // A batch sorts by its nearest instance: depths 12, 5 and 30 leave the key at 5. The first
    // instance sets the key outright, since the initial value could otherwise win the minimum.
    d.sortKey = d.instanceCount == 0 ? key : Mathf::Min(d.sortKey, key);
    ++d.instanceCount;
    _instances.insert(_instances.end(), m.m, m.m + 16);
    return last;
}

// Appends the set-aside batches with their matrices copied in one piece each. firstInstance is
// known only here, so this must run before the next run adds its matrices and once more after the
// last run.
void GlRenderer::FlushLowDetail() {
    for (int i = 0; i < _pendingLowCount; ++i) {
        PendingLow& p = _pendingLow[static_cast<size_t>(i)];
        p.draw.firstInstance = static_cast<int>(_instances.size() / 16);
        _instances.insert(_instances.end(), p.instances.begin(), p.instances.end());
        _meshDraws.push_back(p.draw);
    }
    _pendingLowCount = 0;
}

void GlRenderer::AddSprite(const RenderItem& item) {
    auto* sr = static_cast<SpriteRenderer*>(item.renderer);
    // The renderer must have a sprite by the time it is on the draw list.
    const Sprite& sp = *sr->sprite;
    Bounds b = sp.localBounds();
    Vector3 mn = b.min(), mx = b.max();
    Vector2 uv0 = sp.uvMin(), uv1 = sp.uvMax();
    // A flip mirrors the rectangle about the pivot and the picture with it.
    if (sr->flipX) {
        // An x range of -1 to 3 becomes -3 to 1. The ends are exchanged so that mn stays the
        // smaller one, and the texture coordinates are swapped in their place.
        float a = -mx.x, bx = -mn.x;
        mn.x = a;
        mx.x = bx;
        std::swap(uv0.x, uv1.x);
    }
    if (sr->flipY) {
        float a = -mx.y, by = -mn.y;
        mn.y = a;
        mx.y = by;
        std::swap(uv0.y, uv1.y);
    }
    Color c = sr->color * ColorOr(*item.material, Ids().color, Color::white());
    GLuint tex = _cache.GetTexture(sp.texture);
    GlQuadBatch::Blend blend = item.material->GetFloat(Ids().blend) == 1.0f ? GlQuadBatch::Blend::Additive
                                                                            : GlQuadBatch::Blend::Alpha;
    _worldBatch.BeginRun(GlQuadBatch::Program::Quad, tex, blend);
    const Matrix4x4& m = sr->transform()->localToWorldMatrix();
    auto put = [&](QuadVertex& q, Vector2 at, Vector2 uv) {
        Vector3 p = m.MultiplyPoint3x4({at.x, at.y, 0.0f});
        q = QuadVertex{};
        q.x = p.x;
        q.y = p.y;
        q.z = p.z;
        q.u = uv.x;
        q.v = uv.y;
        GlQuadBatch::SetColor(q.color, c);
    };
    float fill = Mathf::Clamp01(sr->fillAmount);
    if (sr->fillMethod != SpriteRenderer::FillMethod::None && fill < 1.0f) {
        // The run opened above may stay without quads; a later BeginRun reuses it or drawing skips
        // it.
        if (fill <= 0.0f) return;
        if (sr->fillMethod == SpriteRenderer::FillMethod::Horizontal) {
            // Cuts the picture instead of squeezing it: with fill 0.25 a range of 0 to 8 ends at
            // 2, and the texture range shrinks by the same share. The coordinates already contain
            // the flips, so a flipped sprite also fills from its left.
            mx.x = mn.x + (mx.x - mn.x) * fill;
            uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
        } else if (sr->fillMethod == SpriteRenderer::FillMethod::Vertical) {
            mx.y = mn.y + (mx.y - mn.y) * fill;
            uv1.y = uv0.y + (uv1.y - uv0.y) * fill;
        } else {
            // A fan of thin triangles (quads with a repeated corner) from the centre,
            // starting at the top, each ending on the rectangle's edge.
            Vector2 a{mn.x, mn.y}, b{mx.x, mx.y};
            Vector2 centre = (a + b) * 0.5f;
            // Finds where a ray from the centre leaves the rectangle by taking the nearest side it
            // faces. With half sizes 2 and 1 at 45 degrees, the right side is 2.83 away and the
            // top 1.41, so the ray ends at (1, 1) from the centre. Sides nearly parallel to the
            // ray are left out to avoid dividing by almost zero.
            auto edge = [&](float deg) {
                float rad = deg * Mathf::Deg2Rad;
                Vector2 d{std::cos(rad), std::sin(rad)};
                float t = 1e9f;
                if (d.x > 1e-6f) t = std::fmin(t, (b.x - centre.x) / d.x);
                if (d.x < -1e-6f) t = std::fmin(t, (a.x - centre.x) / d.x);
                if (d.y > 1e-6f) t = std::fmin(t, (b.y - centre.y) / d.y);
                if (d.y < -1e-6f) t = std::fmin(t, (a.y - centre.y) / d.y);
                return centre + d * (t > 1e8f ? 0.0f : t);
            };
            // A rectangle without width or height takes the first texture coordinate on that axis.
            auto uvAt = [&](Vector2 p) {
                float u = b.x > a.x ? (p.x - a.x) / (b.x - a.x) : 0.0f;
                float w = b.y > a.y ? (p.y - a.y) / (b.y - a.y) : 0.0f;
                return Vector2{uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * w};
            };
            // Seen from the front (from -Z, +X to the right), clockwise turns from the
            // top towards +X: decreasing angles.
            float dir = sr->fillClockwise ? 1.0f : -1.0f;
            // Steps of at most 6 degrees: a fill of 0.25 sweeps 90 degrees in 15 steps, clockwise
            // from the top to the right.
            float sweep = 360.0f * fill;
            int steps = std::max(1, static_cast<int>(std::ceil(sweep / 6.0f)));
            Vector2 prev = edge(90.0f);
            for (int i = 1; i <= steps; ++i) {
                Vector2 p = edge(90.0f - dir * sweep * static_cast<float>(i) / static_cast<float>(steps));
                QuadVertex* v = _worldBatch.AddQuad();
                // The batch draws each quad as corners 0, 1, 2 and 0, 2, 3. Repeating p as the
                // last corner gives the second triangle no area.
                put(v[0], centre, uvAt(centre));
                put(v[1], prev, uvAt(prev));
                put(v[2], p, uvAt(p));
                put(v[3], p, uvAt(p));
                prev = p;
            }
            return;
        }
    }
    // Corners follow the order AddQuad expects, and the texture coordinates must keep to the same
    // one.
    const Vector2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    QuadVertex* v = _worldBatch.AddQuad();
    for (int k = 0; k < 4; ++k)
        put(v[k], corners[k], uvs[k]);
}

void GlRenderer::AddLabel(const RenderItem& item) {
    auto* label = static_cast<TextLabel*>(item.renderer);
    LabelCache& lc = _labels[label];
    lc.lastFrame = _frame;
    // Glyphs are laid out again only when the label's or the fonts' version has moved. Colour,
    // outline and transform are read below on each draw, so changing them costs no layout.
    if (lc.labelVersion != label->version() || lc.fontsVersion != _fonts.version()) {
        TextStyle st;
        st.size = label->fontSize();
        st.family = label->fontName;
        st.lineSpacing = label->lineSpacing();
        st.align = label->alignment() == TextLabel::Alignment::Left    ? TextStyle::Align::Left
                   : label->alignment() == TextLabel::Alignment::Right ? TextStyle::Align::Right
                                                                       : TextStyle::Align::Center;
        _layout.Layout(_fonts, label->text(), st);
        lc.glyphs = _layout.quads();
        lc.size = _layout.size();
        lc.labelVersion = label->version();
        lc.fontsVersion = _fonts.version();
        // Reporting the size does not raise the label's version, so it causes no further layout.
        label->SetMeasuredSize(lc.size);
    }
    if (lc.glyphs.empty()) return;
    // The block is centred vertically on the origin and aligned horizontally by the alignment.
    float left = label->alignment() == TextLabel::Alignment::Left    ? 0.0f
                 : label->alignment() == TextLabel::Alignment::Right ? -lc.size.x
                                                                     : -lc.size.x * 0.5f;
    // A centred block 4 wide and 1 high is moved by (-2, 0.5).
    Vector2 offset{left, lc.size.y * 0.5f};
    Color c = label->color * ColorOr(*item.material, Ids().color, Color::white());
    _worldBatch.BeginRun(GlQuadBatch::Program::Text, _atlasTexture);
    // The outline's alpha is multiplied by the text's, so both fade together. Its width is a share
    // of the font size and becomes layout units here.
    EmitGlyphs(_worldBatch, lc.glyphs, label->transform()->localToWorldMatrix(), offset, c,
               label->outlineColor * Color(1, 1, 1, c.a), label->outlineWidth * label->fontSize(),
               label->fontSize(), false, 0.0f);
}

void GlRenderer::EmitGlyphs(GlQuadBatch& batch, const std::vector<GlyphQuad>& glyphs, const Matrix4x4& m,
                            Vector2 offset, Color color, Color outline, float outlineUnits, float size,
                            bool shadow, float softness) {
    // Distance-field units per layout unit at this size.
    float perUnit =
        size > 0.0f ? (FontLibrary::kBaseSize / size) * (FontLibrary::kDistanceScale / 255.0f) : 0.0f;
    // At twice the size a glyph's image is stretched over twice the length, so an outline of the
    // same width takes half as many distance-field units. Size 0 gives 0 instead of a division by
    // zero, and both values are capped at 0.45.
    float outlineSdf = Mathf::Clamp(outlineUnits * perUnit, 0.0f, 0.45f);
    float softSdf = Mathf::Clamp(softness * perUnit, 0.0f, 0.45f);
    for (const GlyphQuad& g : glyphs) {
        QuadVertex* v = batch.AddQuad();
        const Vector2 pos[4] = {
            {g.min.x, g.min.y}, {g.min.x, g.max.y}, {g.max.x, g.max.y}, {g.max.x, g.min.y}};
        // Atlas rows run top to bottom: the quad's bottom samples the region's last row.
        const Vector2 uv[4] = {{g.atlasMin.x, g.atlasMax.y},
                               {g.atlasMin.x, g.atlasMin.y},
                               {g.atlasMax.x, g.atlasMin.y},
                               {g.atlasMax.x, g.atlasMax.y}};
        for (int k = 0; k < 4; ++k) {
            Vector3 p = m.MultiplyPoint3x4({pos[k].x + offset.x, pos[k].y + offset.y, 0.0f});
            QuadVertex& q = v[k];
            q.x = p.x;
            q.y = p.y;
            q.z = p.z;
            q.u = uv[k].x;
            q.v = uv[k].y;
            GlQuadBatch::SetColor(q.color, color);
            GlQuadBatch::SetColor(q.outline, outline);
            q.params[0] = outlineSdf;
            q.params[1] = softSdf;
            q.params[2] = g.weight;
            q.params[3] = shadow ? 1.0f : 0.0f;
            q.shape[0] = q.shape[1] = q.shape[2] = q.shape[3] = 0.0f;
        }
    }
}

void GlRenderer::AddParticles(const RenderItem& item, const Camera& camera) {
    (void)camera;
    auto* ps = static_cast<ParticleSystem*>(item.renderer);
    int n = ps->particleCount();
    if (n <= 0) return;
    const Material& mat = *item.material;
    const auto& tex = mat.mainTexture();
    // A material without a texture gets the soft dot made in Initialize.
    GLuint glTex = _cache.GetTexture(tex ? tex : _particleTexture);
    Color tint = ColorOr(mat, Ids().color, Color::white());
    GlQuadBatch::Blend blend =
        mat.GetFloat(Ids().blend) == 1.0f ? GlQuadBatch::Blend::Additive : GlQuadBatch::Blend::Alpha;
    _worldBatch.BeginRun(GlQuadBatch::Program::Quad, glTex, blend);
    Matrix4x4 toWorld = ps->particleToWorldMatrix();
    const ParticleSystem::Particle* parts = ps->particles();
    for (int i = 0; i < n; ++i) {
        const ParticleSystem::Particle& pt = parts[i];
        Vector3 c = toWorld.MultiplyPoint3x4(pt.position);
        float h = pt.size * 0.5f;
        float rad = pt.rotation * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Turns the camera's right and up axes by the particle's rotation, so the quad faces the
        // camera at any angle. A size of 2 gives h = 1, and at 90 degrees r becomes the camera's
        // up and u its left, a quarter turn counter-clockwise.
        Vector3 r = (_camRight * cs + _camUp * sn) * h;
        Vector3 u = (_camUp * cs - _camRight * sn) * h;
        const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        Color col = pt.color * tint;
        QuadVertex* v = _worldBatch.AddQuad();
        for (int k = 0; k < 4; ++k) {
            v[k] = QuadVertex{};
            v[k].x = corners[k].x;
            v[k].y = corners[k].y;
            v[k].z = corners[k].z;
            v[k].u = uvs[k][0];
            v[k].v = uvs[k][1];
            GlQuadBatch::SetColor(v[k].color, col);
        }
    }
}

// --- drawing -----------------------------------------------------------------------

void GlRenderer::DrawSky(RenderWorld& world, const Camera& camera) {
    (void)camera;
    const RenderSettings& s = world.settings;
    Color top = s.skyTopColor, horizon = s.skyHorizonColor, bottom = s.skyBottomColor;
    float exponent = 1.0f;
    // A skybox material replaces only the values it has; the rest stay as in the render settings.
    if (s.skybox) {
        const Material& m = *s.skybox;
        top = ColorOr(m, Ids().top, top);
        horizon = ColorOr(m, Ids().horizon, horizon);
        bottom = ColorOr(m, Ids().bottom, bottom);
        if (m.HasProperty(Ids().exponent)) exponent = m.GetFloat(Ids().exponent);
    }
    // The sky is tested against the scene's depth but writes none, so transparent things drawn
    // next are still compared with the opaque scene alone.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _skyProgram.Use();
    Matrix4x4 inv = _viewProj.inverse();
    glUniformMatrix4fv(_su.invViewProj, 1, GL_FALSE, inv.m);
    Uniform3(_su.top, top);
    Uniform3(_su.horizon, horizon);
    Uniform3(_su.bottom, bottom);
    glUniform1f(_su.exponent, exponent);
    Uniform3(_su.sunDir, _light.lightDir);
    Uniform3(_su.sunColor, _light.lightColor);
    glBindVertexArray(_emptyVao);
    // One triangle without vertex attributes. A core profile still demands a bound vertex array,
    // which is all _emptyVao is for.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The sky program is bound now, so the next mesh must bind its own again.
    _currentMesh = nullptr;
}

bool GlRenderer::BuildMeshProgram(MeshProgram& mp, int fog, int mode, bool textured) {
    // Set before building, so a variant that fails is not compiled again, and logged again, at
    // each draw.
    mp.tried = true;
    const char* modes[3] = {"", "#define MODE_UNLIT 1\n", "#define MODE_DISSOLVE 1\n"};
    std::string defines =
        std::string(glsl::FogDefines(fog)) + modes[mode] + (textured ? "#define TEXTURED 1\n" : "");
    if (!mp.program.Build("mesh", glsl::kMeshVertex, glsl::kMeshFragment, _es, defines.c_str())) return false;
    GLuint p = mp.program.id();
    auto U = [&](const char* n) { return glGetUniformLocation(p, n); };
    // The values must follow the order of the fields in MeshUniforms. A uniform that a variant
    // does not use has location -1, which glUniform calls ignore, so callers can set it without
    // asking.
    mp.u = {U("u_viewProj"),      U("u_heightRange"), U("u_color"),    U("u_emission"),   U("u_tex"),
            U("u_useTex"),        U("u_mode"),        U("u_lightDir"), U("u_lightColor"), U("u_ambientSky"),
            U("u_ambientGround"), U("u_eye"),         U("u_fog"),      U("u_fogColor"),   U("u_gloss"),
            U("u_cutoff"),        U("u_edgeWidth"),   U("u_edgeColor")};
    return true;
}

GlRenderer::MeshProgram* GlRenderer::UseMeshProgram(int mode, bool textured) {
    MeshProgram& p = _meshPrograms[_light.fogMode & 3][mode][textured ? 1 : 0];
    if (!p.tried) BuildMeshProgram(p, _light.fogMode & 3, mode, textured);
    if (!p.program.id()) return nullptr;
    // Consecutive batches often share a variant; rebinding it would be wasted work.
    if (_currentMesh != &p) {
        p.program.Use();
        _currentMesh = &p;
    }
    // Uniform values stay with their program, so one upload per pass is enough for each. The
    // program must be in use at this point, since glUniform writes to the current one.
    if (p.stamp != _passStamp) SetFrameUniforms(p);
    return &p;
}

// Binds the program each time and sets no uniforms; that is the caller's part. _currentMesh is
// left as it was, so mesh drawing afterwards must reset it. Returns nullptr for a variant that
// could not be built.
GlRenderer::QuadProgram* GlRenderer::UseQuadProgram(int fog, bool plain) {
    QuadProgram& q = _quadPrograms[fog & 3][plain ? 1 : 0];
    if (!q.tried) {
        q.tried = true;
        std::string defines =
            std::string(glsl::FogDefines(fog & 3)) + (plain ? "#define UNTEXTURED 1\n" : "");
        if (q.program.Build("quad", glsl::kQuadVertex, glsl::kQuadFragment, _es, defines.c_str())) {
            GLuint p = q.program.id();
            auto U = [&](const char* n) { return glGetUniformLocation(p, n); };
            q.u = {U("u_viewProj"), U("u_eye"), U("u_tex"), U("u_fog"), U("u_fogColor")};
        }
    }
    if (!q.program.id()) return nullptr;
    q.program.Use();
    return &q;
}

// Holds what is the same for all batches of a pass; values that vary by material are set in
// SetMaterialUniforms.
void GlRenderer::SetFrameUniforms(MeshProgram& p) {
    p.stamp = _passStamp;
    const MeshUniforms& u = p.u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, _viewProj.m);
    Uniform3(u.lightDir, _light.lightDir);
    Uniform3(u.lightColor, _light.lightColor);
    Uniform3(u.ambientSky, _light.ambientSky);
    Uniform3(u.ambientGround, _light.ambientGround);
    Uniform3(u.eye, _eye);
    glUniform4fv(u.fog, 1, _light.fogUniform);
    Uniform3(u.fogColor, _light.fogColor);
    glUniform1i(u.tex, 0);
}

// Returns false when the material's program variant could not be built, and DrawMeshBatch then
// skips the batch.
bool GlRenderer::SetMaterialUniforms(const Material& m, const Bounds& localBounds) {
    const PropertyIds& ids = Ids();
    const std::string& shader = m.shader();
    // Shader names other than these two use the lit variant, mode 0.
    int mode = shader == "Unlit" ? 1 : (shader == "Dissolve" ? 2 : 0);
    const auto& tex = m.GetTexture(ids.mainTex);
    MeshProgram* program = UseMeshProgram(mode, tex != nullptr);
    if (!program) return false;
    const MeshUniforms& u = program->u;
    Color c = ColorOr(m, ids.color, Color::white());
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    Color e = ColorOr(m, ids.emission, Color::black());
    glUniform3f(u.emission, e.r, e.g, e.b);
    // A gloss of 0.5 becomes 0.3, the same as for a material without the property.
    glUniform1f(u.gloss, m.HasProperty(ids.gloss) ? m.GetFloat(ids.gloss) * 0.6f : 0.3f);
    if (tex) glBindTexture(GL_TEXTURE_2D, _cache.GetTexture(tex));
    if (mode == 2) {
        glUniform1f(u.cutoff, m.GetFloat(ids.cutoff));
        glUniform1f(u.edgeWidth, m.GetFloat(ids.edgeWidth));
        Color ec = ColorOr(m, ids.edgeColor, Color(1.0f, 0.8f, 0.3f, 1.0f));
        glUniform3f(u.edgeColor, ec.r, ec.g, ec.b);
        if (m.HasProperty(ids.heightRange)) {
            // World-space range shared by every part of a model.
            Vector4 r = m.GetVector(ids.heightRange);
            // Sends the base, one over the height, and 1 to mark world space. A base of 2 and a
            // height of 4 give (2, 0.25, 1), so a point at height 3 lies at (3 - 2) * 0.25 = 0.25
            // of the range. A height near zero uses a factor of 1 instead of a division by zero.
            glUniform3f(u.heightRange, r.x, r.y > 1e-5f ? 1.0f / r.y : 1.0f, 1.0f);
        } else {
            // Without a shared range the mesh's own bounds serve, in local space, so each part has
            // a range of its own.
            float h = localBounds.size().y;
            glUniform3f(u.heightRange, localBounds.min().y, h > 1e-5f ? 1.0f / h : 1.0f, 0.0f);
        }
    }
    // Only a material that has the property with value 0 is drawn from both sides. Culling is set
    // in either case, as the previous batch may have left it the other way.
    bool twoSided = m.HasProperty(ids.cull) && m.GetFloat(ids.cull) == 0.0f;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    return true;
}

void GlRenderer::DrawMeshBatch(const MeshDraw& d) {
    if (!SetMaterialUniforms(*d.material, d.localBounds)) return;
    glBindVertexArray(d.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // A batch starts inside the shared buffer by moving the attribute pointers, since a base
    // instance is not available in GL 3.3 or ES 3.0. With firstInstance 10 the base is 640, and
    // attributes 4 to 7 read from 640, 656, 672 and 688, one matrix column each. The pointers take
    // the buffer bound just above.
    uintptr_t base = static_cast<uintptr_t>(d.firstInstance) * 64;
    for (int k = 0; k < 4; ++k)
        glVertexAttribPointer(static_cast<GLuint>(4 + k), 4, GL_FLOAT, GL_FALSE, 64,
                              reinterpret_cast<void*>(base + static_cast<uintptr_t>(16 * k)));
    glDrawElementsInstanced(
        GL_TRIANGLES, d.submeshCount, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(d.submeshStart) * sizeof(uint32_t)), d.instanceCount);
    ++_stats.drawCalls;
    ++_stats.meshBatches;
    _stats.instances += d.instanceCount;
    // 300 indices drawn for 20 instances count as 2000 triangles.
    _stats.triangles += d.submeshCount / 3 * d.instanceCount;
}

// Alpha has its own factors so that offscreen pictures keep a correct one. Blending a source alpha
// of 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, while additive drawing brightens the colour and
// leaves the target's alpha alone.
void GlRenderer::ApplyBlend(GlQuadBatch::Blend blend) {
    if (blend == GlQuadBatch::Blend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawQuadRuns(GlQuadBatch& batch, int firstRun, int endRun, const Matrix4x4& viewProj,
                              bool fog) {
    batch.Bind();
    // Text, or a quad program: plain colour (runs on the white texture skip sampling) or textured.
    constexpr int kText = 100;
    // Uniforms are sent only when the wanted program changes, so neighbouring runs that differ in
    // texture or blending alone share one setup. The start value matches no program, which forces
    // the first setup.
    int current = -1;
    const int fogMode = fog ? _light.fogMode : 0;
    const auto& runs = batch.runs();
    for (int i = firstRun; i < endRun && i < static_cast<int>(runs.size()); ++i) {
        const GlQuadBatch::Run& r = runs[static_cast<size_t>(i)];
        if (r.quadCount == 0) continue;
        bool plain = r.texture == _cache.white();
        int wanted = r.program == GlQuadBatch::Program::Text ? kText : (plain ? 1 : 0);
        if (wanted != current) {
            current = wanted;
            if (wanted != kText) {
                QuadProgram* q = UseQuadProgram(fogMode, plain);
                if (!q) {
                    // Forgets the choice, so the next run sets up its program afresh instead of
                    // drawing with the one bound before.
                    current = -1;
                    continue;
                }
                glUniformMatrix4fv(q->u.viewProj, 1, GL_FALSE, viewProj.m);
                Uniform3(q->u.eye, _eye);
                glUniform1i(q->u.tex, 0);
                glUniform4fv(q->u.fog, 1, _light.fogUniform);
                Uniform3(q->u.fogColor, _light.fogColor);
            } else {
                _textProgram.Use();
                glUniformMatrix4fv(_tu.viewProj, 1, GL_FALSE, viewProj.m);
                glUniform1i(_tu.tex, 0);
                // Read at draw time, after all labels of the pass were laid out.
                glUniform2f(_textAtlasSize, static_cast<float>(_fonts.atlas().width()),
                            static_cast<float>(_fonts.atlas().height()));
            }
        }
        ApplyBlend(r.blend);
        if (r.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(r.clip.x)), static_cast<GLint>(std::floor(r.clip.y)),
                      static_cast<GLsizei>(std::ceil(r.clip.width)),
                      static_cast<GLsizei>(std::ceil(r.clip.height)));
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        batch.DrawRun(i);
        ++_stats.drawCalls;
        // World quads are added without a clip, so for them the camera's scissor box set in Render
        // stays in force.
        if (r.clipped) glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace engine
