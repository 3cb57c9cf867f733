// The GL backend on small scenes with known colours: uploads, blending,
// dissolve, sprites, world text, fog, culling, batching and low-detail stand-ins.
#include <memory>

#include "WindowTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/gl/GlRenderer.h"

using namespace engine;
using wintest::Rgb;

namespace {

// Each test gets a fresh window and an orthographic camera at z = -10 looking along +Z over a
// black background. Tests place objects through Quad or by hand, and Frame then draws once and
// keeps the pixels. At reads those pixels back by world position through the same camera, and
// stats() gives that frame's draw counts. Because both describe the latest frame, a test must call
// Frame again after every change before it samples or counts.
class GlScene : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<DesktopHost>(wintest::TestOptions());
        ASSERT_TRUE(host->ok()) << host->error();
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->orthographic = true;
        camera->orthographicSize = 5.0f; // 10 m tall, 5.625 m wide at 720x1280
        go->transform()->SetPosition({0, 0, -10});
    }

    // An unlit quad facing the camera (-Z), centred at (x, y) at depth z.
    MeshRenderer* Quad(Vector3 at, Vector2 size, std::shared_ptr<Material> m) {
        // The box mesh is built on first use and then shared by each later call, so quads that
        // also share a material can be drawn as one batch. Size comes from the transform's scale,
        // not from the mesh.
        if (!quad) {
            quad = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 0.01f}));
        }
        GameObject* go = GameObject::Create("Quad");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({size.x, size.y, 1});
        return go->AddComponent<MeshRenderer>(quad, std::move(m));
    }
    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = Material::Create("Unlit");
        m->SetColor(c);
        return m;
    }
    // Screen pixel of a world point.
    Vector2 Px(Vector3 p) const {
        Vector3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    Rgb At(Vector3 world) {
        Vector2 p = Px(world);
        int w = host->captureWidth(), h = host->captureHeight();
        // Screen points count y up from the bottom, while the capture stores its top row first, so
        // y is flipped. At 128 pixels per metre, world (0, 0, 0) lands on screen (360, 640) and is
        // read from column 360 of row 1279 - 640 = 639.
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        // The capture holds four bytes per pixel; the fourth, alpha, is left out of the returned
        // colour.
        const uint8_t* px = host->lastCapture().data() + (static_cast<size_t>(y) * w + x) * 4;
        return {px[0], px[1], px[2]};
    }
    void Frame() {
        // The capture has to be asked for before the step, since it is this step's frame that
        // fills lastCapture.
        host->RequestCapture();
        host->Step();
    }
    const GlRenderer::Stats& stats() { return host->renderer()->stats(); }

    std::unique_ptr<DesktopHost> host;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> quad;
};

} // namespace

// The upload count is per frame, so the three frames read 1, 0 and 1. The material is white, which
// leaves the mesh's own colour as the one on screen: red at first, blue once SetColor has changed
// the mesh.
TEST_F(GlScene, MeshesUploadOnlyWhenTheirVersionMoves) {
    auto mesh = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 0.01f}, Color(1, 0, 0)));
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<MeshRenderer>(mesh, Unlit(Color::white()));
    go->transform()->SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_EQ(stats().meshUploads, 1);
    EXPECT_GT(At({0, 0, 0}).r, 240);
    Frame();
    EXPECT_EQ(stats().meshUploads, 0) << "unchanged meshes stay on the GPU";
    mesh->SetColor(Color(0, 0, 1));
    Frame();
    EXPECT_EQ(stats().meshUploads, 1);
    Rgb c = At({0, 0, 0});
    EXPECT_LT(c.r, 20);
    EXPECT_GT(c.b, 240);
}

// The quads climb diagonally in steps of 0.1 m, from -2.0 to -2.0 + 39 * 0.1 = 1.9. Sampling the
// centres of the first and last shows that the single batch placed both ends of the row and did
// not pile its instances on one spot.
TEST_F(GlScene, IdenticalMeshesDrawAsOneInstancedBatch) {
    auto shared = Unlit(Color(0, 1, 0));
    for (int i = 0; i < 40; ++i)
        Quad({-2.0f + 0.1f * i, -2.0f + 0.1f * i, 0}, {0.3f, 0.3f}, shared);
    Frame();
    EXPECT_EQ(stats().meshBatches, 1);
    EXPECT_EQ(stats().instances, 40);
    EXPECT_GT(At({-2.0f, -2.0f, 0}).g, 240);
    EXPECT_GT(At({1.9f, 1.9f, 0}).g, 240);
}

TEST_F(GlScene, TransparentMaterialsBlendOverWhatIsBehind) {
    Quad({0, 0, 1}, {4, 4}, Unlit(Color(0, 0, 1)));
    auto glass = Unlit(Color(1, 0, 0, 0.5f));
    glass->SetTransparent(true);
    Quad({1, 0, 0}, {2, 2}, glass);
    Frame();
    Rgb over = At({1.2f, 0, 0});
    EXPECT_NEAR(over.r, 128, 12);
    EXPECT_NEAR(over.b, 128, 12);
    Rgb beside = At({-1.2f, 0, 0});
    EXPECT_LT(beside.r, 10);
    EXPECT_GT(beside.b, 240);
}

// The quad spans y from -2 to 2, so the samples at -1.5 and 1.5 sit an eighth of its height in
// from either end. At cutoff 0.5 the reveal has passed the lower sample but not the upper one,
// well clear of the narrow 0.05 edge.
TEST_F(GlScene, DissolveRevealsFromTheBottomAsCutoffRises) {
    auto m = Material::Create("Dissolve");
    m->SetColor(Color(1, 1, 1));
    m->SetFloat("_EdgeWidth", 0.05f);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({0, 0, 0}); // shining along +Z onto the quad's face
    Quad({0, 0, 0}, {4, 4}, m);
    m->SetFloat("_Cutoff", 0.0f);
    Frame();
    EXPECT_LT(At({0, -1.5f, 0}).luma(), 10) << "nothing shows at cutoff 0";
    m->SetFloat("_Cutoff", 0.5f);
    Frame();
    EXPECT_GT(At({0, -1.5f, 0}).luma(), 100) << "the lower part is revealed";
    EXPECT_LT(At({0, 1.5f, 0}).luma(), 10) << "the upper part is not yet";
    m->SetFloat("_Cutoff", 1.0f);
    Frame();
    EXPECT_GT(At({0, 1.5f, 0}).luma(), 100);
}

TEST_F(GlScene, SpritesDrawTheirTextureTintedAndInSortingOrder) {
    auto tex = std::make_shared<Texture>(2, 1, Color::white());
    tex->SetPixel(0, 0, Color(1, 0, 0));
    tex->SetPixel(1, 0, Color(0, 1, 0));
    // Point filtering keeps the two texels as solid halves; blending between them would soften the
    // colours being sampled.
    tex->filterMode = Texture::FilterMode::Point;
    tex->Apply();
    // At one pixel per unit the red texel covers x from -1 to 0 and the green one 0 to 1, so x =
    // -0.5 and 0.5 are their centres.
    auto sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 1.0f); // 2 m x 1 m
    GameObject* a = GameObject::Create("Sprite");
    auto* sr = a->AddComponent<SpriteRenderer>(sprite);
    sr->sortingOrder = 1;
    GameObject* b = GameObject::Create("Under");
    auto* under = b->AddComponent<SpriteRenderer>(
        Sprite::Create(std::make_shared<Texture>(1, 1, Color::white()), {}, {0.5f, 0.5f}, 1.0f));
    under->color = Color(0, 0, 1);
    // Scaled to 3 m square, the blue sprite reaches y = 1.5 while the textured one ends at 0.5, so
    // y = 1.2 shows blue alone. Flipping then swaps the red and green halves.
    b->transform()->SetLocalScale({3, 3, 1});
    b->transform()->SetPosition({0, 0, -1}); // nearer, yet drawn first by its lower order
    Frame();
    EXPECT_GT(At({-0.5f, 0, 0}).r, 240);
    EXPECT_GT(At({0.5f, 0, 0}).g, 240);
    EXPECT_GT(At({0, 1.2f, 0}).b, 240);
    sr->flipX = true;
    Frame();
    EXPECT_GT(At({-0.5f, 0, 0}).g, 240) << "flipped";
}

TEST_F(GlScene, RenderToTextureDrawsOnlyTheCamerasLayersOverItsBackground) {
    const int layer = 30;
    MeshRenderer* red = Quad({0, 0, 0}, {2, 2}, Unlit(Color(1, 0, 0)));
    red->gameObject()->SetLayer(layer);
    Quad({0, 0, 0.5f}, {8, 8}, Unlit(Color(0, 0, 1))); // a backdrop on the default layer
    GameObject* go = GameObject::Create("Portrait Camera");
    auto* portrait = go->AddComponent<Camera>();
    portrait->clearFlags = Camera::ClearFlags::SolidColor;
    portrait->backgroundColor = Color(0, 0, 0, 0);
    portrait->orthographic = true;
    // The view is 4 m tall over 32 pixels, or 8 pixels per metre, so the 2 m red quad fills the
    // middle 16 by 16. Pixel (16, 16) falls on it and (1, 1) does not.
    portrait->orthographicSize = 2.0f;
    portrait->cullingMask = 1 << layer;
    portrait->SetTargetSize(32, 32);
    go->transform()->SetPosition({0, 0, -10});
    // The picture starts out green, unlike anything the camera draws, and its version is noted so
    // that the test can tell that rendering changed it.
    Texture picture(32, 32, Color(0, 1, 0));
    uint32_t version = picture.version();
    ASSERT_TRUE(RenderWorld::Get()->RenderToTexture(*portrait, picture));
    EXPECT_NE(picture.version(), version);
    Color centre = picture.GetPixel(16, 16), corner = picture.GetPixel(1, 1);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.a, 0.9f);
    EXPECT_LT(corner.a, 0.1f) << "the background is see-through";
    EXPECT_LT(corner.b, 0.1f) << "other layers are not drawn";
    // The frame itself is unaffected.
    portrait->SetEnabled(false);
    Frame();
    EXPECT_GT(At({3.0f, 3.0f, 0}).b, 240);
}

TEST_F(GlScene, SpriteFillsShowTheirShareOnly) {
    auto sprite =
        Sprite::Create(std::make_shared<Texture>(1, 1, Color::white()), {}, {0.5f, 0.5f}, 0.5f); // 2 m
    auto* sr = GameObject::Create("Meter")->AddComponent<SpriteRenderer>(sprite);
    struct Case {
        SpriteRenderer::FillMethod method;
        float amount;
        bool clockwise;
        // Shown at: top right, bottom right, bottom left, top left.
        bool quadrants[4];
    };
    using F = SpriteRenderer::FillMethod;
    // Radial fills start at the top: a quarter clockwise lights the top right, a quarter the other
    // way the top left. Horizontal fills grow from the left and vertical ones from the bottom. An
    // amount of 1.2 shows the same as a full sprite.
    const Case cases[] = {
        {F::Radial360, 0.25f, true, {true, false, false, false}},
        {F::Radial360, 0.5f, true, {true, true, false, false}},
        {F::Radial360, 0.75f, true, {true, true, true, false}},
        {F::Radial360, 0.25f, false, {false, false, false, true}},
        {F::Radial360, 0.0f, true, {false, false, false, false}},
        {F::Radial360, 1.2f, true, {true, true, true, true}},
        {F::Horizontal, 0.5f, true, {false, false, true, true}},
        {F::Vertical, 0.5f, true, {false, true, true, false}},
    };
    // These are the centres of the four 1 m quadrants, in the same order as Case::quadrants; the
    // two lists are matched by index and must change together.
    const Vector3 at[4] = {{0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (const Case& c : cases) {
        sr->fillMethod = c.method;
        sr->fillAmount = c.amount;
        sr->fillClockwise = c.clockwise;
        Frame();
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(At(at[q]).luma() > 128, c.quadrants[q])
                << static_cast<int>(c.method) << " " << c.amount << " quadrant " << q;
    }
}

// The size is read after a frame has been drawn, and it sets the range that is scanned for ink.
TEST_F(GlScene, WorldTextIsMeasuredAndDrawnWithItsOutline) {
    GameObject* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextLabel>("HH", 1.0f);
    label->color = Color(1, 1, 0);
    label->outlineColor = Color(1, 0, 0);
    label->outlineWidth = 0.12f;
    Frame();
    Vector2 size = label->size();
    EXPECT_GT(size.x, 1.0f);
    EXPECT_LT(size.x, 2.0f);
    EXPECT_NEAR(size.y, 1.0f, 0.05f);
    // The left stem of the first H: yellow core, red rim just outside it.
    int yellow = 0, red = 0;
    // The scan runs along the middle of the text from its left edge to just short of its right
    // edge. For a width between 1 and 2 m the 200 samples lie roughly one pixel apart, so the
    // counts stand for strips of ink several pixels wide.
    for (int i = 0; i < 200; ++i) {
        float x = -size.x * 0.5f + size.x * static_cast<float>(i) / 200.0f;
        Rgb c = At({x, 0.0f, 0});
        yellow += c.r > 200 && c.g > 200 && c.b < 80;
        red += c.r > 200 && c.g < 80;
    }
    EXPECT_GT(yellow, 10);
    EXPECT_GT(red, 4);
}

TEST_F(GlScene, FogFadesDistantThingsTowardsItsColour) {
    camera->orthographic = false;
    // The second quad is 110 m from the camera, so a far plane at 200 m cannot be what drops it;
    // that leaves the fog, which is complete at 60 m.
    camera->farClipPlane = 200.0f;
    RenderSettings& s = RenderWorld::Get()->settings;
    s.fog = true;
    s.fogMode = RenderSettings::FogMode::Linear;
    s.fogStartDistance = 5.0f;
    s.fogEndDistance = 60.0f;
    s.fogColor = Color(0, 1, 0);
    // Linear fog leaves (60 - 10) / (60 - 5), about 0.91, of this quad's colour: red near 232 and
    // green near 23, inside the limits checked below.
    Quad({-1, 0, 0}, {1.5f, 1.5f}, Unlit(Color(1, 0, 0))); // 10 m away: mostly clear
    Quad({20, 0, 100}, {30, 30}, Unlit(Color(1, 0, 0)));   // past the fog's end
    Frame();
    Rgb near = At({-1, 0, 0});
    EXPECT_GT(near.r, 200);
    EXPECT_LT(near.g, 60);
    EXPECT_EQ(stats().meshBatches, 1) << "the fully fogged quad is not drawn";
}

TEST_F(GlScene, SmallInstancesDrawTheirLowDetailMeshAndBatchesStayFlat) {
    // Perspective is needed here, because an orthographic view would show near and far spheres at
    // the same size and none would shrink below the low-detail threshold.
    camera->orthographic = false;
    camera->farClipPlane = 200.0f;
    auto full = std::make_shared<Mesh>(MeshBuilder::Sphere(0.5f, Color(1, 0, 0), 16, 12));
    auto low = std::make_shared<Mesh>(MeshBuilder::Sphere(0.5f, Color(0, 0, 1), 6, 4));
    auto material = Unlit(Color::white());
    // Spheres 1 m across span about 17% of the view's height at 10 m and 2% at 80 m; near
    // and far ones alternate in creation order, so the sorted list interleaves them.
    auto sphere = [&](Vector3 at) {
        GameObject* go = GameObject::Create("Sphere");
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>(full, material);
        r->lowDetailMesh = low;
        // The threshold lies between the near and far spheres' shares of the view, so each pair
        // has one sphere on either side of it. The meshes differ in colour, red for full and blue
        // for low, which lets a pixel tell which one was drawn.
        r->lowDetailBelow = 0.05f;
    };
    const int fullTris = full->triangleCount(), lowTris = low->triangleCount();
    int made = 0;
    for (int pairs : {2, 20}) {
        // The counter carries over between rounds, so the second adds 18 pairs to the first 2.
        // Instances grow from 4 to 40 while the batches must stay at two.
        for (; made < pairs; ++made) {
            sphere({-1.0f + 0.1f * static_cast<float>(made), 0.0f, 0.0f});
            sphere({-20.0f + 2.0f * static_cast<float>(made), 0.0f, 70.0f});
        }
        Frame();
        EXPECT_EQ(stats().meshBatches, 2) << pairs << " pairs: one batch near, one far";
        EXPECT_EQ(stats().instances, 2 * pairs);
        EXPECT_EQ(stats().triangles, pairs * (fullTris + lowTris));
    }
    EXPECT_GT(At({-1.0f, 0.0f, 0.0f}).r, 200) << "near: the full mesh";
    EXPECT_GT(At({-20.0f, 0.0f, 70.0f}).b, 200) << "far: the stand-in";
}
