/*
 * Runs small scenes through whole world frames and checks what the render system reports:
 * visibility flags and callbacks, culling counters, draw order, bounds and registration. Most
 * tests share a fixture that holds a world, its render system, one camera and a counting null
 * backend. A test places objects, runs frames, then reads the backend's statistics or last cull
 * result, which describe the latest frame. Visibility results also need a frame to be rendered
 * after each change, except where a test shows that a flag drops at once. The last tests need no
 * frames and check fog and text label arithmetic directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/VisibilityGroup.h"

using namespace engine;

namespace {

// Counts the visibility callbacks its object receives.
struct VisibilityProbe : Component {
    int visible = 0;
    int invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

// Gives each test a fresh world with one camera at the origin looking along positive Z. Member
// order matters: world is built before rw, which is a reference to the system added to it.
class RenderWorldTest : public ::testing::Test {
protected:
    World world;
    RenderWorld& rw = world.AddSystem<RenderWorld>();
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    std::shared_ptr<Material> grey = Material::Create("Standard");
    Camera* camera = nullptr;

    void SetUp() override {
        // The checks read statistics and the last cull result from this backend, and stats()
        // fetches it by its type, so it must be in place before the first frame.
        rw.SetBackend(std::make_unique<NullRenderer>(true)); // counts draws for the checks
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        camera->SetTargetSize(1000, 500);
        camera->farClipPlane = 100.0f;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    // Places a unit box, using the shared grey material when none is passed. It also watches
    // visibility, because an unwatched renderer reads as invisible even while it is drawn.
    MeshRenderer* Box(Vector3 at, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        MeshRenderer* r = go->AddComponent<MeshRenderer>(box, m ? m : grey);
        r->WatchVisibility();
        return r;
    }
    // Returns a reference into the backend, so a held result shows the numbers of whichever frame
    // ran last.
    const NullRenderer::Stats& stats() { return rw.GetBackend<NullRenderer>()->stats(); }
};

} // namespace

TEST_F(RenderWorldTest, CullsAgainstTheCameraFrustum) {
    // The boxes reach 0.5 to each side of their position and the far plane is at 100. The box at
    // 99.8 therefore spans 99.3 to 100.3 and still counts as visible, while the one at 150 starts
    // at 149.5 and does not.
    struct Case {
        Vector3 at;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, true},    // ahead
        {{0, 0, -10}, false},  // behind
        {{0, 0, 150}, false},  // past the far plane
        {{0, 0, 99.8f}, true}, // box reaching over the far plane
        {{40, 0, 10}, false},  // far to the right
        {{0, 0, 0.0f}, true},  // around the eye, crossing the near plane
    };
    std::vector<MeshRenderer*> boxes;
    for (const Case& c : cases)
        boxes.push_back(Box(c.at));
    Frame();
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible) << "case " << i;
    EXPECT_EQ(stats().considered, 6);
    // The three cases marked false: behind, past the far plane and far to the right.
    EXPECT_EQ(stats().culled, 3);

    // Turning the camera round swaps ahead and behind.
    camera->transform()->SetEulerAngles({0, 180, 0});
    Frame();
    EXPECT_FALSE(boxes[0]->isVisible());
    // This box sits at Z -10, straight ahead once the camera has turned by 180 degrees.
    EXPECT_TRUE(boxes[1]->isVisible());
}

TEST_F(RenderWorldTest, VisibilityCallbacksFireOncePerChange) {
    MeshRenderer* r = Box({0, 0, 10});
    auto* probe = r->gameObject()->AddComponent<VisibilityProbe>();
    // Three frames in view must give one callback, since only the change is reported and not the
    // state of every frame.
    Frame(3);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 0);

    r->transform()->SetPosition({0, 0, -10});
    Frame(3);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 1);

    r->transform()->SetPosition({0, 0, 5});
    Frame();
    EXPECT_EQ(probe->visible, 2);

    // A renderer leaving the world while seen becomes invisible (reported in the next render pass).
    r->SetEnabled(false);
    // The flag drops as soon as the renderer is disabled, but the callback waits for a frame,
    // which is why the counter is checked only after the next two.
    EXPECT_FALSE(r->isVisible());
    Frame(2);
    EXPECT_EQ(probe->invisible, 2);
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(probe->visible, 3);

    // Switching the only camera off hides everything.
    camera->SetEnabled(false);
    // With no enabled camera nothing is seen, so this frame must report the loss even though the
    // box itself has not moved.
    Frame();
    EXPECT_EQ(probe->invisible, 3);
    EXPECT_FALSE(r->isVisible());
    camera->SetEnabled(true);
    Frame();
    EXPECT_EQ(probe->visible, 4);

    // A destroyed object hears nothing more.
    Object::Destroy(r->gameObject());
    Frame(2);
    // Only the registration list is checked here, because r and probe belonged to the object that
    // was just destroyed.
    EXPECT_TRUE(rw.renderers().empty());
}

TEST_F(RenderWorldTest, CullingMaskSkipsLayers) {
    MeshRenderer* r = Box({0, 0, 10});
    r->gameObject()->SetLayer(5);
    // Clears bit 5 and leaves the other bits set, so the camera skips layer 5 and nothing else.
    camera->cullingMask = ~(1 << 5);
    Frame();
    EXPECT_FALSE(r->isVisible());
    // A masked renderer is left out before the frustum test. It counts as neither considered nor
    // culled, unlike the box behind the camera in other tests.
    EXPECT_EQ(stats().considered, 0);
}

TEST_F(RenderWorldTest, CountsObjectsTrianglesAndBatches) {
    // Has the same settings as the grey material but is a separate instance, which is enough to
    // put its boxes in a batch of their own.
    auto red = Material::Create("Standard");
    for (int i = 0; i < 4; ++i)
        Box({static_cast<float>(i) - 2.0f, 0, 10});
    for (int i = 0; i < 2; ++i)
        Box({static_cast<float>(i), 2, 12}, red);
    // Adds one to the culled count and nothing to the draw, batch or triangle counts below.
    Box({0, 0, -20}); // behind: culled
    // One renderer whose own instance differs from the shared grey material.
    Box({0, -2, 10})->material()->SetColor(Color::yellow());

    auto sprite = Sprite::Create(std::make_shared<Texture>(64, 64), {}, {0.5f, 0.5f}, 64.0f);
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({0, 0, 8.0f + static_cast<float>(i)});
        go->AddComponent<SpriteRenderer>(sprite);
    }
    GameObject::Create("Label")->AddComponent<TextLabel>("Hi 5", 0.5f)->transform()->SetPosition({0, 1, 6});
    GameObject::Create("Sun")->AddComponent<Light>()->shadows = Light::Shadows::Soft;

    Frame();
    const auto& s = stats();
    int boxTriangles = box->triangleCount();
    EXPECT_EQ(s.cameras, 1);
    // Grey boxes, red boxes, the box with its own material, sprites and the label make 11, and
    // each of them costs one draw call here.
    EXPECT_EQ(s.visible, 4 + 2 + 1 + 3 + 1);
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.drawCalls, 11);
    // Boxes are opaque, 4 + 2 + 1 = 7. The three sprites and the label go into the transparent
    // list.
    EXPECT_EQ(s.opaqueItems, 7);
    EXPECT_EQ(s.transparentItems, 4);
    // grey x4, red x2, the instance, sprites sharing texture and material, the label.
    EXPECT_EQ(s.batches, 5);
    // Sprites are two triangles each. The label "Hi 5" also gives 3 * 2, because its space is not
    // drawn and leaves three glyphs.
    EXPECT_EQ(s.triangles, 7 * boxTriangles + 3 * 2 + 3 * 2);
    EXPECT_EQ(s.sprites, 3);
    EXPECT_EQ(s.labels, 1);
    EXPECT_EQ(s.lights, 1);
    EXPECT_EQ(s.shadowLights, 1);
}

TEST_F(RenderWorldTest, TransparentItemsSortByOrderThenBackToFront) {
    auto sprite = Sprite::Create(std::make_shared<Texture>(8, 8));
    // All the sprites share one texture and differ only in depth and sorting order, so nothing
    // else should decide the sequence.
    auto make = [&](const char* name, float z, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<SpriteRenderer>(sprite)->sortingOrder = order;
    };
    // Created out of the expected order, so that creation order cannot pass for sorting. "onTop"
    // is the farthest at 30 and would come first by depth, but its sorting order of 1 puts it
    // last.
    make("near", 5, 0);
    make("far", 20, 0);
    make("onTop", 30, 1);
    make("middle", 10, 0);
    Frame();
    std::vector<std::string> order;
    for (const RenderItem& item : rw.GetBackend<NullRenderer>()->lastCull().transparent)
        order.push_back(item.renderer->name());
    EXPECT_EQ(order, (std::vector<std::string>{"far", "middle", "near", "onTop"}));
}

// The opaque list starts each frame from the last frame's order; whatever changed in
// between (materials, meshes, queues, renderers coming, going and moving in and out of
// view), it must come out exactly sorted.
TEST_F(RenderWorldTest, OpaqueItemsStaySortedAsTheSceneChangesBetweenFrames) {
    // Mirrors the order expected of the opaque list: queue first, then material, geometry and
    // submesh, which keeps items that can share a batch together. The serial and material index
    // settle what is still equal. Pointers are compared as integers, because < on unrelated
    // pointers gives no specified order.
    auto key = [](const RenderItem& a) {
        return std::make_tuple(a.queue, reinterpret_cast<uintptr_t>(a.material),
                               reinterpret_cast<uintptr_t>(a.geometry), a.submesh, a.serial, a.materialIndex);
    };
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i)
        materials.push_back(Material::Create("Standard"));
    auto sphere = std::make_shared<Mesh>(MeshBuilder::Sphere(0.5f));
    std::vector<MeshRenderer*> boxes;
    // Neighbouring boxes take different materials, so creation order differs from the sorted order
    // from the first frame on.
    for (int i = 0; i < 40; ++i)
        boxes.push_back(Box({static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8) - 2.0f, 15},
                            materials[static_cast<size_t>(i) % materials.size()]));
    // Steps between frames, each of a kind that changes the order or the set of items.
    const std::vector<std::function<void(int)>> changes = {
        [&](int f) {
            // The index is taken modulo the current size, since later steps add and remove boxes.
            // At f = 8 with 40 boxes it picks 56 % 40 = 16.
            boxes[static_cast<size_t>(f * 7) % boxes.size()]->SetSharedMaterial(
                materials[static_cast<size_t>(f) % 4]);
        },
        [&](int f) { boxes[static_cast<size_t>(f * 3) % boxes.size()]->mesh = f % 2 ? sphere : box; },
        [&](int f) { materials[static_cast<size_t>(f) % 4]->SetRenderQueue(f % 3 ? 2000 : 2450); },
        [&](int f) {
            // A new renderer has no place in the last frame's order and has to be merged into it.
            boxes.push_back(Box({0, 0, 12}, materials[static_cast<size_t>(f) % 4]));
        },
        [&](int f) {
            // The object is destroyed first and its pointer erased second, both through the same
            // index because the size has not changed in between. Without the erase, a later step
            // could pick the destroyed renderer.
            GameObject::Destroy(boxes[static_cast<size_t>(f) % boxes.size()]->gameObject());
            boxes.erase(boxes.begin() + f % static_cast<int>(boxes.size()));
        },
        [&](int f) {
            // Moves a box without touching its sort key. At Z -20 it is behind the camera and its
            // item has to drop out of the list while the rest stay in order.
            boxes[static_cast<size_t>(f * 5) % boxes.size()]->transform()->SetPosition(
                {0, 0, f % 2 ? -20.0f : 14.0f});
        },
        [&](int f) {
            // Sets slot 1 and leaves the first material alone, which brings the material index,
            // the last field of the key, into play.
            boxes[static_cast<size_t>(f * 11) % boxes.size()]->SetSharedMaterial(
                1, materials[static_cast<size_t>(f + 1) % 4]);
        },
        [](int) {}, // nothing: the order from the last frame holds as it is
    };
    for (int f = 0; f < 64; ++f) {
        // One step runs before each frame, chosen by f % 8, so 64 frames go through the whole list
        // eight times.
        changes[static_cast<size_t>(f) % changes.size()](f);
        Frame();
        const std::vector<RenderItem>& opaque = rw.GetBackend<NullRenderer>()->lastCull().opaque;
        // Checks that the list and the counter agree before the order is examined.
        ASSERT_EQ(static_cast<int>(opaque.size()), stats().opaqueItems);
        // The comparison is strict, so an item listed twice fails as well as one out of place.
        // Starting at 1 also makes a list of one or no items pass.
        for (size_t i = 1; i < opaque.size(); ++i)
            ASSERT_LT(key(opaque[i - 1]), key(opaque[i])) << "frame " << f << ", item " << i;
    }
}

TEST_F(RenderWorldTest, ACoveredScreenDrawsNoCameraAndKeepsVisibility) {
    MeshRenderer* seen = Box({0, 0, 10});
    VisibilityProbe* probe = seen->gameObject()->AddComponent<VisibilityProbe>();
    Frame();
    ASSERT_TRUE(seen->isVisible());
    // Two covers are added, so the screen must stay covered until both have been removed.
    rw.AddScreenCover();
    rw.AddScreenCover();                         // covers nest
    seen->transform()->SetPosition({0, 0, -20}); // out of view while covered: nobody looks
    Frame(3);
    EXPECT_TRUE(rw.screenCovered());
    EXPECT_EQ(stats().cameras, 0);
    EXPECT_EQ(stats().considered, 0);
    // No camera looked, so the last answer stands although the box is now behind the camera.
    EXPECT_TRUE(seen->isVisible());
    EXPECT_EQ(probe->invisible, 0);
    rw.RemoveScreenCover();
    Frame();
    // One of the two covers is still there, so this frame draws no camera either.
    EXPECT_EQ(stats().cameras, 0);
    rw.RemoveScreenCover();
    rw.RemoveScreenCover(); // one too many changes nothing
    Frame();
    EXPECT_FALSE(rw.screenCovered());
    EXPECT_EQ(stats().cameras, 1);
    // The first uncovered frame catches up with the move made under the cover and reports it once.
    EXPECT_FALSE(seen->isVisible());
    EXPECT_EQ(probe->invisible, 1);
}

TEST_F(RenderWorldTest, WorldBoundsFollowTheTransformAndMesh) {
    MeshRenderer* r = Box({1, 2, 3});
    // Doubles the unit box along X, so its extents, which are half sizes, become 1 in X and stay
    // 0.5 in Y.
    r->transform()->SetLocalScale({2, 1, 1});
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);

    r->transform()->SetEulerAngles({0, 90, 0}); // the long side now runs along Z
    // The local b is a copy, so the bounds must be fetched again after each change to the
    // transform.
    b = r->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);

    r->transform()->SetLocalScale({1, 1, 1});
    r->transform()->SetEulerAngles({0, 45, 0});
    // For a turn of 45 degrees the X extent is 0.5 * cos 45 + 0.5 * sin 45, about 0.707, the
    // square root of 0.5.
    EXPECT_NEAR(r->bounds().extents.x, std::sqrt(0.5f), 1e-4f);

    // A mesh edited in place (bounds recalculated) shows in the renderer's bounds.
    auto big = std::make_shared<Mesh>(MeshBuilder::Box({4, 4, 4}));
    // Assigning another mesh is enough for the bounds to change. Half of 4 is 2, and the turn
    // about Y leaves the height alone.
    r->mesh = big;
    EXPECT_NEAR(r->bounds().extents.y, 2.0f, 1e-4f);
}

// The null backend without counting only marks what cameras see: the flags and
// callbacks must be those of the full cull, frame by frame, for every kind of case.
TEST(RenderWorldMarkingTest, MarkingOnlySeesWhatTheFullCullSees) {
    // Plays the same 40 frames in a world of its own and returns everything observed as one flat
    // list. Two runs that differ only in the backend can then be compared with a single equality
    // check.
    auto run = [](bool countDraws) {
        World world;
        RenderWorld& rw = world.AddSystem<RenderWorld>();
        if (countDraws) rw.SetBackend(std::make_unique<NullRenderer>(true));
        auto box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
        Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetTargetSize(1000, 500);
        camera->farClipPlane = 100.0f;
        camera->cullingMask = ~(1 << 5);
        std::vector<Renderer*> renderers;
        std::vector<VisibilityProbe*> probes;
        // Appends to renderers and probes together, so that one index finds the same object in
        // both. It returns the base renderer type, hence the cast for the particle system further
        // down.
        auto add = [&](Renderer* r, Vector3 at) {
            r->transform()->SetPosition(at);
            r->WatchVisibility();
            renderers.push_back(r);
            probes.push_back(r->gameObject()->AddComponent<VisibilityProbe>());
            return r;
        };
        // X runs from -30 to 25 in steps of 5, wide enough for boxes to enter and leave while the
        // camera turns.
        for (int i = 0; i < 12; ++i) // a row crossing the view as the camera turns
            add(GameObject::Create("Box")->AddComponent<MeshRenderer>(box), {-30.0f + 5.0f * i, 0, 20});
        add(GameObject::Create("Masked")->AddComponent<MeshRenderer>(box), {0, 0, 10})
            ->gameObject()
            ->SetLayer(5);
        add(GameObject::Create("Empty")->AddComponent<MeshRenderer>(std::make_shared<Mesh>()), {0, 0, 10});
        add(GameObject::Create("Shadow")->AddComponent<MeshRenderer>(box), {0, 0, 10})->shadowCastingMode =
            Renderer::ShadowCasting::ShadowsOnly;
        auto* ps = static_cast<ParticleSystem*>(
            add(GameObject::Create("Sparks")->AddComponent<ParticleSystem>(), {0, 0, 10}));
        // Emission lasts 0.2 seconds, about 12 of the 40 frames, so the comparison takes in frames
        // during and after it.
        ps->main.startLifetime = 0.5f;
        ps->main.loop = false;
        ps->main.duration = 0.2f;
        // Groups over unwatched renderers: a stretch of a second row, and one that nobody can see.
        std::vector<Renderer*> row, hidden;
        for (int i = 0; i < 4; ++i)
            row.push_back(GameObject::Create("Part")->AddComponent<MeshRenderer>(box));
        hidden.push_back(GameObject::Create("Masked part")->AddComponent<MeshRenderer>(box));
        hidden.back()->gameObject()->SetLayer(5);
        hidden.push_back(
            GameObject::Create("Empty part")->AddComponent<MeshRenderer>(std::make_shared<Mesh>()));
        VisibilityGroup rowGroup, hiddenGroup;
        rowGroup.Watch(&rw, row);
        hiddenGroup.Watch(&rw, hidden);
        std::vector<int> seen; // per frame and renderer: visible, callbacks in and out; then the groups
        for (int frame = 0; frame < 40; ++frame) {
            // The yaw goes from -60 degrees at frame 0 to 57 at frame 39.
            camera->transform()->SetEulerAngles({0, frame * 3.0f - 60.0f, 0});
            // Jumps between ahead and behind on every frame, the quickest change a callback can be
            // asked to follow.
            renderers[3]->transform()->SetPosition({0, 0, frame % 2 ? 10.0f : -10.0f});
            for (size_t i = 0; i < row.size(); ++i)
                row[i]->transform()->SetPosition({-40.0f + 4.0f * static_cast<float>(i), 0, 20});
            world.Frame(1.0f / 60.0f);
            for (size_t i = 0; i < renderers.size(); ++i)
                seen.insert(seen.end(),
                            {renderers[i]->isVisible(), probes[i]->visible, probes[i]->invisible});
            // These three values close each frame's record. The checks after the runs find them by
            // counting back from its end, so their order and number must match there.
            seen.insert(seen.end(), {rowGroup.seen(), hiddenGroup.seen(), row[0]->isVisible()});
        }
        return seen;
    };
    std::vector<int> marked = run(false), culled = run(true);
    EXPECT_EQ(marked, culled);
    // Two lists without a single 1 would also be equal, so this makes sure that something was
    // seen.
    EXPECT_NE(std::count(culled.begin(), culled.end(), 1), 0);
    // The row group comes into view as the camera turns; the hidden one never does.
    const size_t perFrame = culled.size() / 40;
    int rowSeen = 0;
    for (size_t f = 0; f < 40; ++f) {
        // A record holds three values for each of 16 renderers plus the closing three, 51 in all.
        // The row group is third from the end, at offset 48.
        rowSeen += culled[f * perFrame + perFrame - 3];
        EXPECT_EQ(culled[f * perFrame + perFrame - 2], 0) << "frame " << f;
        // The group watches row[0] for its own answer only. The renderer's own flag stays off,
        // even in frames where the group is seen.
        EXPECT_EQ(culled[f * perFrame + perFrame - 1], 0) << "unwatched members read invisible";
    }
    EXPECT_GT(rowSeen, 0);
    // Together with the check above, this demands that the group is seen in some frames and not in
    // others.
    EXPECT_LT(rowSeen, 40);
}

TEST_F(RenderWorldTest, OnlyWatchedRenderersKeepVisibility) {
    GameObject* go = GameObject::Create("Unwatched");
    go->transform()->SetPosition({0, 0, 10});
    // Added directly and not through the fixture's Box, which would already watch it.
    MeshRenderer* r = go->AddComponent<MeshRenderer>(box, grey);
    auto* probe = go->AddComponent<VisibilityProbe>();
    Frame(2);
    EXPECT_EQ(stats().culled, 0); // drawn all the same
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(probe->visible, 0);

    r->WatchVisibility();
    r->WatchVisibility(); // watches nest
    Frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(probe->visible, 1);
    // Takes back one of two watches, so visibility is still kept.
    r->UnwatchVisibility();
    Frame();
    EXPECT_TRUE(r->isVisible());

    // The last unwatch reads invisible at once and says so in the next pass.
    r->UnwatchVisibility();
    // The extra call must leave no debt behind: the single watch further down still has to take
    // effect.
    r->UnwatchVisibility(); // one too many changes nothing
    EXPECT_FALSE(r->isVisible());
    Frame();
    EXPECT_EQ(probe->invisible, 1);

    // A renderer watched while disabled keeps visibility once enabled.
    r->SetEnabled(false);
    r->WatchVisibility();
    Frame();
    r->SetEnabled(true);
    Frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(probe->visible, 2);
}

TEST_F(RenderWorldTest, AGroupIsSeenWhileAnyLiveMemberIs) {
    MeshRenderer* ahead = Box({0, 0, 10});
    MeshRenderer* behind = Box({0, 0, -10});
    VisibilityGroup group;
    // The member that is out of view comes first, so an answer based on the first member alone
    // would fail.
    group.Watch(&rw, {behind, ahead});
    EXPECT_FALSE(group.seen()); // until a frame is rendered
    Frame();
    EXPECT_TRUE(group.seen());

    ahead->SetEnabled(false);
    Frame();
    EXPECT_FALSE(group.seen());
    // A disabled member cannot be seen but still exists, so being alive and being seen are
    // separate answers.
    EXPECT_TRUE(group.anyAlive());
    behind->transform()->SetPosition({0, 0, 20});
    Frame();
    EXPECT_TRUE(group.seen());

    // Covered frames keep the answer; destroyed members count for nothing.
    rw.AddScreenCover();
    behind->transform()->SetPosition({0, 0, -20});
    Frame();
    // The move behind the camera has no effect yet, because a covered frame does not look.
    EXPECT_TRUE(group.seen());
    rw.RemoveScreenCover();
    Object::Destroy(ahead->gameObject());
    Object::Destroy(behind->gameObject());
    Frame();
    EXPECT_FALSE(group.seen());
    // Both objects are gone by now, so there is no live member left to count.
    EXPECT_FALSE(group.anyAlive());

    group.Clear();
    EXPECT_FALSE(group.watching());
}

TEST(VisibilityGroupTest, OutlivesItsRenderWorld) {
    auto group = std::make_unique<VisibilityGroup>();
    {
        World world;
        RenderWorld& rw = world.AddSystem<RenderWorld>();
        // Watching ties the group to this render system, which the end of the block destroys along
        // with the world.
        group->Watch(&rw, {GameObject::Create("Box")->AddComponent<MeshRenderer>(
                              std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1})))});
        EXPECT_TRUE(group->watching());
    }
    EXPECT_FALSE(group->watching());
    // Runs the group's destructor after its render system is gone, so it must not reach back into
    // it.
    group.reset();
}

TEST_F(RenderWorldTest, ComponentsRegisterWhileEnabled) {
    MeshRenderer* r = Box({0, 0, 10});
    auto* light = GameObject::Create("Light")->AddComponent<Light>(Light::Type::Point);
    // No frame has run, so components must register as soon as they are added.
    EXPECT_EQ(rw.renderers().size(), 1u);
    EXPECT_EQ(rw.lights().size(), 1u);
    EXPECT_EQ(rw.cameras().size(), 1u);
    // Deactivating the object and disabling the component are two different ways out of the lists,
    // and both must take effect at once.
    r->gameObject()->SetActive(false);
    light->SetEnabled(false);
    EXPECT_TRUE(rw.renderers().empty());
    EXPECT_TRUE(rw.lights().empty());
    r->gameObject()->SetActive(true);
    EXPECT_EQ(rw.renderers().size(), 1u);
}

TEST(RenderSettingsTest, FogFactor) {
    RenderSettings s;
    EXPECT_EQ(s.FogFactor(500.0f), 1.0f); // fog off
    s.fog = true;
    s.fogStartDistance = 10.0f;
    s.fogEndDistance = 30.0f;
    EXPECT_FLOAT_EQ(s.FogFactor(5.0f), 1.0f);
    // The linear factor falls from 1 at the start to 0 at the end: (30 - 20) / (30 - 10) = 0.5.
    // Distances outside that range are held at 1 and 0, as the checks on either side show.
    EXPECT_FLOAT_EQ(s.FogFactor(20.0f), 0.5f);
    EXPECT_FLOAT_EQ(s.FogFactor(40.0f), 0.0f);
    s.fogMode = RenderSettings::FogMode::Exponential;
    s.fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1, which gives e to the power -1. The start and end
    // distances play no part in this mode.
    EXPECT_NEAR(s.FogFactor(10.0f), std::exp(-1.0f), 1e-5f);
}

TEST(TextLabelTest, CountsCodePointsAndEstimatesBounds) {
    World world;
    auto* label = GameObject::Create("L")->AddComponent<TextLabel>("已解锁 ok", 2.0f);
    // Counts code points and not bytes: three Chinese characters, a space and two letters make 6.
    // The space has no glyph, which leaves 5.
    EXPECT_EQ(label->characterCount(), 6);
    EXPECT_EQ(label->glyphCount(), 5);
    Vector2 size = label->size();
    // The width estimate uses all 6 characters, including the space, times the font size and the
    // estimated advance.
    EXPECT_FLOAT_EQ(size.x, 6 * 2.0f * TextLabel::kEstimatedAdvance);
    EXPECT_FLOAT_EQ(size.y, 2.0f);
    label->SetAlignment(TextLabel::Alignment::Left);
    // With left alignment the text starts at the local origin, so the smallest X is 0.
    EXPECT_NEAR(label->localBounds().min().x, 0.0f, 1e-6f);
    uint32_t v = label->version();
    label->SetText("已解锁 ok");
    EXPECT_EQ(label->version(), v); // same text: no relayout
    label->SetText("a\nbcd");
    EXPECT_EQ(label->lineCount(), 2);
    label->SetMeasuredSize({3, 1});
    // A measured size replaces the estimate, whatever the text and line count would give.
    EXPECT_EQ(label->size(), Vector2(3, 1));
}
