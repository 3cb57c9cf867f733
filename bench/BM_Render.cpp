// Render-world frame preparation on a runner-like scene: a 60 m road, 200 props
// and money piles, 60 monsters of five part renderers each running along the
// road, and one camera behind them. BM_NullRenderFrame measures the Render
// phase with the headless backend (particle step, culling of every renderer
// against the frustum, sorting into batches, counters, visibility flags) while
// the monsters move; items are renderers considered. BM_NullRenderFrameStatic
// is the same scene standing still (bounds come from the cache).
// BM_ParticleStep simulates 20 looping effects of about 50 particles each.
// BM_CameraBrainFrame steps 7 virtual cameras and a brain in mid-blend.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLabel.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> Share(Mesh m) {
    return std::make_shared<Mesh>(std::move(m));
}

// Builds the whole scene in its constructor: 18 road and rail boxes, 200 props and piles, and 60
// monsters of five parts, which makes 18 + 200 + 300 = 518 mesh renderers. The member order
// matters, because rw is initialised from world and so must be declared after it.
struct RunnerScene {
    World world;
    RenderWorld& rw = world.AddSystem<RenderWorld>();
    std::vector<Transform*> monsters;
    Camera* camera = nullptr;

    RunnerScene() {
        rw.SetBackend(std::make_unique<NullRenderer>(true)); // the full cull with draw lists
        auto roadMesh = Share(MeshBuilder::Box({6, 0.4f, 10}));
        auto railMesh = Share(MeshBuilder::Box({0.3f, 0.6f, 10}));
        auto pileMesh = Share(MeshBuilder::Cylinder(0.4f, 0.3f));
        auto propMesh = Share(MeshBuilder::RoundedBox({1, 1, 1}, 0.15f));
        auto bodyMesh = Share(MeshBuilder::Capsule(0.35f, 1.2f));
        auto headMesh = Share(MeshBuilder::Sphere(0.3f));
        auto eyeMesh = Share(MeshBuilder::Sphere(0.08f, Color::white(), 8, 6));
        auto road = Material::Create("Standard");
        auto rail = Material::Create("Standard");
        auto gold = Material::Create("Standard");
        // Separate material objects, even where the shader name is the same, keep the renderers
        // from all sharing one material.
        std::shared_ptr<Material> props[3] = {Material::Create("Standard"), Material::Create("Standard"),
                                              Material::Create("Dissolve")};
        std::shared_ptr<Material> skins[6];
        for (auto& s : skins)
            s = Material::Create("Standard");
        auto eye = Material::Create("Unlit");

        auto place = [&](const char* name, Transform* parent, Vector3 at, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> mat) {
            GameObject* go = GameObject::Create(name, parent);
            go->transform()->SetLocalPosition(at);
            go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
            return go->transform();
        };
        for (int i = 0; i < 6; ++i) {
            // z runs 5, 15, up to 55. The step equals the length of the road and rail boxes, so
            // the pieces join end to end without a gap or an overlap.
            float z = 5.0f + 10.0f * static_cast<float>(i);
            place("Road", nullptr, {0, -0.2f, z}, roadMesh, road);
            place("Rail", nullptr, {-3.1f, 0.1f, z}, railMesh, rail);
            place("Rail", nullptr, {3.1f, 0.1f, z}, railMesh, rail);
        }
        for (int i = 0; i < 200; ++i) {
            float z = 0.3f * static_cast<float>(i);
            // Scatters objects over eleven lanes from -5 to 5 without a random generator, so each
            // run builds the same scene. 7 and 11 share no factor, so eleven steps in a row visit
            // every lane: i = 0, 1, 2 give -5, 2, -2.
            float x = static_cast<float>((i * 7) % 11) - 5.0f;
            // Even indices give 100 piles within 2.5 of the centre line, on the road; odd ones
            // give 100 props spread up to 8 to each side. Odd i still reaches all three prop
            // materials: 1, 3, 5 pick entries 1, 0, 2.
            if (i % 2 == 0)
                place("Pile", nullptr, {x * 0.5f, 0.15f, z}, pileMesh, gold);
            else
                place("Prop", nullptr, {x * 1.6f, 0.5f, z}, propMesh, props[i % 3]);
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* root = GameObject::Create("Monster");
            // Six monsters to a row and ten rows going back from z = -1 to -10; i / 6 is meant as
            // integer division. Monster 13 stands at x = -1.5, z = -3.
            root->transform()->SetPosition(
                {static_cast<float>(i % 6) - 2.5f, 0, -1.0f - static_cast<float>(i / 6)});
            Transform* t = root->transform();
            // The index is the same as for the column, so the ten monsters in one column share a
            // skin.
            const auto& skin = skins[i % 6];
            place("Body", t, {0, 0.6f, 0}, bodyMesh, skin);
            place("Head", t, {0, 1.35f, 0}, headMesh, skin);
            place("EyeL", t, {-0.12f, 1.4f, 0.25f}, eyeMesh, eye);
            place("EyeR", t, {0.12f, 1.4f, 0.25f}, eyeMesh, eye);
            place("Tail", t, {0, 0.4f, -0.4f}, headMesh, skin);
            // Only the roots are kept. The five parts are their children, so moving one root moves
            // all five renderers.
            monsters.push_back(t);
        }
        GameObject::Create("Sun")->AddComponent<Light>()->shadows = Light::Shadows::Hard;
        GameObject* cam = GameObject::Create("Camera");
        // This is 8.5 behind the last row of monsters at z = -10, so the whole pack stands between
        // the camera and the road.
        cam->transform()->SetPosition({0, 5.2f, -18.5f});
        cam->transform()->SetEulerAngles({20, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->SetTargetSize(720, 1280);
        // The road ends at z = 60, about 78.5 ahead of the camera, so the far plane cuts nothing
        // off and the other frustum planes decide what is culled.
        camera->farClipPlane = 150.0f;
        // One full frame runs here, before any benchmark loop starts, so that first-frame work is
        // not counted in the timings.
        world.Frame(1.0f / 60.0f);
    }
    // Needs a NullRenderer as the current backend. The reference comes from that backend, so ask
    // for it again after SetBackend.
    const NullRenderer::Stats& stats() { return rw.GetBackend<NullRenderer>()->stats(); }
};

// Call this after the loop. The counters show the stats as the last frame left them, and the item
// count multiplies considered by the iterations, which takes that figure as the same for every
// frame.
void Report(benchmark::State& state, RunnerScene& scene) {
    const auto& s = scene.stats();
    state.counters["renderers"] = static_cast<double>(scene.rw.renderers().size());
    state.counters["visible"] = s.visible;
    state.counters["batches"] = s.batches;
    state.counters["triangles"] = s.triangles;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s.considered);
}

void BM_NullRenderFrame(benchmark::State& state) {
    RunnerScene scene;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < scene.monsters.size(); ++i) {
            Vector3 p = scene.monsters[i]->localPosition();
            // Each monster hops between 0 and 0.1, shifted by its index in radians so that they do
            // not move in step. The new height changes the transforms on every iteration, so
            // bounds cannot simply be reused.
            p.y = 0.1f * Mathf::Abs(Mathf::Sin(t * 10.0f + static_cast<float>(i)));
            scene.monsters[i]->SetLocalPosition(p);
        }
        // Runs the Render phase directly instead of world.Frame, which keeps the other phases out
        // of the measurement.
        scene.rw.OnPhase(FramePhase::Render);
    }
    Report(state, scene);
}
BENCHMARK(BM_NullRenderFrame);

void BM_NullRenderFrameStatic(benchmark::State& state) {
    RunnerScene scene;
    for (auto _ : state)
        scene.rw.OnPhase(FramePhase::Render);
    Report(state, scene);
}
BENCHMARK(BM_NullRenderFrameStatic);

// The same frame without draw lists: the headless default, which only marks what the camera sees.
void BM_NullRenderFrameMarkOnly(benchmark::State& state) {
    RunnerScene scene;
    // Replaces the backend the constructor installed. The scene has already run its first frame
    // with draw lists by then.
    scene.rw.SetBackend(std::make_unique<NullRenderer>(false));
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < scene.monsters.size(); ++i) {
            Vector3 p = scene.monsters[i]->localPosition();
            p.y = 0.1f * Mathf::Abs(Mathf::Sin(t * 10.0f + static_cast<float>(i)));
            scene.monsters[i]->SetLocalPosition(p);
        }
        scene.rw.OnPhase(FramePhase::Render);
    }
    // Items are counted from the renderer list here, not from the backend's stats as Report does.
    state.counters["renderers"] = static_cast<double>(scene.rw.renderers().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene.rw.renderers().size()));
}
BENCHMARK(BM_NullRenderFrameMarkOnly);

void BM_ParticleStep(benchmark::State& state) {
    World world;
    world.AddSystem<RenderWorld>();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i) {
        auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        // A lifetime of one second at 50 particles a second settles at about 50 live particles per
        // effect, or about 1000 for the 20 effects.
        ps->main.startLifetime = 1.0f;
        ps->emission.rateOverTime = 50.0f;
        ps->main.gravityModifier = 0.5f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Gradient(Color::white(), Color::clear());
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
        systems.push_back(ps);
    }
    // 120 steps are two seconds, twice the particle lifetime, so births and deaths balance before
    // timing starts.
    for (int i = 0; i < 120; ++i)
        for (ParticleSystem* ps : systems)
            ps->Simulate(1.0f / 60.0f);
    int particles = 0;
    for (auto _ : state) {
        // Reset on each pass, so after the loop it holds the count of the last step alone, which
        // then stands for every iteration in the item total.
        particles = 0;
        for (ParticleSystem* ps : systems) {
            ps->Simulate(1.0f / 60.0f);
            particles += ps->particleCount();
        }
    }
    state.counters["particles"] = particles;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * particles);
}
BENCHMARK(BM_ParticleStep);

void BM_CameraBrainFrame(benchmark::State& state) {
    World world;
    auto& system = world.AddSystem<CameraSystem>();
    Transform* target = GameObject::Create("Runner")->transform();
    std::vector<VirtualCamera*> cams;
    for (int i = 0; i < 7; ++i) {
        auto* v = GameObject::Create("VCam")->AddComponent<VirtualCamera>();
        v->follow = target;
        v->lookAt = target;
        v->followSettings.followOffset = {0, 4.2f + static_cast<float>(i), -5.5f};
        // Only camera 1 has noise. It also has the highest priority at first, so it is the one the
        // blend starts from.
        v->noise.amplitudeGain = i == 1 ? 1.0f : 0.0f;
        v->SetPriority(i == 1 ? 10 : 9);
        cams.push_back(v);
    }
    GameObject* out = GameObject::Create("Output");
    out->AddComponent<Camera>();
    auto* brain = out->AddComponent<CameraBrain>();
    brain->defaultBlend.time = 1e9f; // stays mid-blend
    // This step must come before the priority change: the brain first settles on camera 1
    // (priority 10), then raising camera 0 to 11 starts a blend between the two. Without it there
    // would be no earlier camera to blend from.
    system.OnPhase(FramePhase::Camera);
    cams[0]->SetPriority(11);
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.1f;
        // The target moves on every step, so the cameras have a new position to follow and look at
        // each time.
        target->SetPosition({0, 0, z});
        system.OnPhase(FramePhase::Camera);
    }
    benchmark::DoNotOptimize(brain->currentState());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CameraBrainFrame);

} // namespace

BENCHMARK_MAIN();
