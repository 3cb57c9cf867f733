// Frame cost of the GL backend on a runner-like scene at 720x1280: a 60 m road,
// 200 props and money piles, a crowd of 60 animated characters and a UI
// overlay. Needs a display (run under xvfb-run); Mesa's software renderer
// reads LP_NUM_THREADS at start-up. Reports frames per second (items/s), GL
// draw calls per frame and the CPU time of the renderer's frame preparation.
// MP_BENCH_SCREENSHOT=file.png saves one frame of the scene.
#ifdef MP_HAVE_WINDOW
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "ProcessCpuTime.h"
#include "ShippedContent.h"
#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "art/PropBuilder.h"
#include "content/ContentLoader.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/sdl/DesktopHost.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLabel.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "tools/ArtGallery.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"
#include "ui/panels/GameplayPanel.h"
#include "ui/panels/MenuPanel.h"

using namespace engine;

namespace {

// Moves the crowd along the road and keeps the camera behind it.
class CrowdDriver final : public Component {
public:
    Transform* camera = nullptr;
    float speed = 6.0f;

protected:
    void Update() override {
        Vector3 p = transform()->position();
        p.z += speed * Time::deltaTime();
        if (p.z > 40.0f) p.z = 0.0f;
        transform()->SetPosition(p);
        if (camera) camera->SetPosition(p + Vector3(0.0f, 8.5f, -9.0f));
    }
};

struct RunnerScene {
    ArtKit kit;

    void Build() {
        RenderSettings& s = RenderWorld::Get()->settings;
        s.fog = true;
        s.fogStartDistance = 25.0f;
        s.fogEndDistance = 70.0f;
        Color::TryParseHex("CFE8FF", s.fogColor);
        Color::TryParseHex("5FB4FF", s.skyTopColor);
        Color::TryParseHex("CFE8FF", s.skyHorizonColor);
        Color::TryParseHex("A9B8D6", s.ambientLight);

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        Camera* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 60.0f;
        cam->farClipPlane = 90.0f;
        camGo->transform()->SetEulerAngles({32.0f, 0.0f, 0.0f});
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 0.95f;
        sun->transform()->SetEulerAngles({48.0f, -35.0f, 0.0f});

        GameObject* world = GameObject::Create("Level");
        Transform* root = world->transform();
        auto grass = std::make_shared<Mesh>(MeshBuilder::Plane({80.0f, 140.0f}, Color(0.55f, 0.85f, 0.4f)));
        kit.AddPart("Grass", root, grass, {0, -0.02f, 40.0f});
        PropBuilder::BuildRoad(kit, 60.0f, RoadLook{}, root);

        // 200 things: money piles, keys and obstacles on the road, scenery beside it.
        const PropBuilder::Kind sides[] = {PropBuilder::Kind::TreeRound, PropBuilder::Kind::TreePine,
                                           PropBuilder::Kind::Bush,      PropBuilder::Kind::Rock,
                                           PropBuilder::Kind::Flowers,   PropBuilder::Kind::LampPost,
                                           PropBuilder::Kind::Fence,     PropBuilder::Kind::Crate};
        int placed = 0;
        for (int i = 0; i < 90; ++i, ++placed) {
            GameObject* pile = PropBuilder::BuildMoneyPile(kit, 2 + i % 6, root);
            pile->transform()->SetLocalPosition(
                {-1.2f + 1.2f * static_cast<float>(i % 3), 0.0f, 2.0f + 0.6f * i});
        }
        for (int i = 0; i < 10; ++i, ++placed)
            PropBuilder::BuildKey(kit, root)->transform()->SetLocalPosition(
                {(i % 2 ? 1.3f : -1.3f), 0.2f, 5.0f + 5.5f * i});
        for (int i = 0; i < 8; ++i, ++placed) {
            auto kind = i % 2 ? PropBuilder::Kind::Barrier : PropBuilder::Kind::TrafficCone;
            PropBuilder::Build(kit, kind, root)
                ->transform()
                ->SetLocalPosition({i % 3 - 1.0f, 0.0f, 8.0f + 6.5f * i});
        }
        for (int i = 0; placed < 200; ++i, ++placed) {
            float side = i % 2 ? 1.0f : -1.0f;
            float x = side * (3.6f + 2.2f * static_cast<float>((i / 2) % 4));
            GameObject* p = PropBuilder::Build(kit, sides[i % 8], root, static_cast<uint32_t>(i));
            p->transform()->SetLocalPosition({x, 0.0f, 0.65f * i});
        }

        // The crowd: 60 characters of 6 kinds in a loose block, each running.
        std::vector<CharacterLook> looks = ArtGallery::SampleLooks();
        GameObject* crowd = GameObject::Create("Crowd");
        auto* driver = crowd->AddComponent<CrowdDriver>();
        driver->camera = camGo->transform();
        for (int i = 0; i < 60; ++i) {
            const CharacterLook& look = looks[static_cast<size_t>(i % 6)];
            CharacterParts parts = CharacterBuilder::Build(kit, look, crowd->transform());
            float x = -2.0f + 0.8f * static_cast<float>(i % 6);
            float z = -0.9f * static_cast<float>(i / 6);
            parts.root->transform()->SetLocalPosition({x, 0.0f, z});
            auto controller = std::make_shared<AnimatorController>("Runner");
            controller->AddState("Run", ClipLibrary::Run(CharacterBuilder::PartsFor(look), 0.5f));
            Animator* anim = parts.root->AddComponent<Animator>(controller);
            anim->speed = 0.9f + 0.02f * static_cast<float>(i % 10);
        }

        // UI overlay: a top bar with counters, a progress bar and a button.
        Canvas* canvas = Canvas::Create("HUD");
        RectTransform* bar = RectTransform::Create("Bar", canvas->transform());
        bar->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        bar->SetAnchoredPosition({0, -90});
        bar->SetSizeDelta({1000, 130});
        auto* barImage = bar->gameObject()->AddComponent<Image>();
        barImage->SetColor(Color(1, 1, 1, 0.85f));
        barImage->SetCornerRadius(30);
        const char* labels[3] = {"Level 12", "1 250", "x 3"};
        for (int i = 0; i < 3; ++i) {
            RectTransform* t = RectTransform::Create("Label", bar->transform());
            t->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            t->SetAnchoredPosition({-330.0f + 330.0f * i, 0});
            t->SetSizeDelta({300, 100});
            auto* text = t->gameObject()->AddComponent<Text>();
            text->SetText(labels[i]);
            text->SetFontSize(56);
            text->SetAlignment(TextAnchor::MiddleCenter);
            text->SetColor(Color(0.2f, 0.22f, 0.45f));
            text->SetOutline(true, Color::white(), 3.0f);
        }
        RectTransform* progress = RectTransform::Create("Progress", canvas->transform());
        progress->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        progress->SetAnchoredPosition({0, -200});
        progress->SetSizeDelta({700, 40});
        auto* track = progress->gameObject()->AddComponent<Image>();
        track->SetColor(Color(1, 1, 1, 0.7f));
        track->SetCornerRadius(20);
        RectTransform* fill = RectTransform::Create("Fill", progress->transform());
        fill->SetStretch({0, 0}, {0.6f, 1});
        auto* fillImage = fill->gameObject()->AddComponent<Image>();
        fillImage->SetColor(Color(0.3f, 0.8f, 0.35f));
        fillImage->SetCornerRadius(20);
        RectTransform* button = RectTransform::Create("Button", canvas->transform());
        button->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        button->SetAnchoredPosition({0, 160});
        button->SetSizeDelta({520, 150});
        auto* buttonImage = button->gameObject()->AddComponent<Image>();
        buttonImage->SetColor(Color(1.0f, 0.6f, 0.24f));
        buttonImage->SetCornerRadius(40);
        RectTransform* caption = RectTransform::Create("Caption", button->transform());
        caption->SetStretch({0, 0}, {1, 1});
        auto* captionText = caption->gameObject()->AddComponent<Text>();
        captionText->SetText("TAP TO RUN");
        captionText->SetFontSize(60);
        captionText->SetBold(true);
        captionText->SetAlignment(TextAnchor::MiddleCenter);
        captionText->SetOutline(true, Color(0.5f, 0.2f, 0.0f), 3.0f);
    }
};

DesktopOptions BenchOptions() {
    DesktopOptions o;
    o.fixedFrameTime = 1.0f / 60.0f;
    o.vsync = false;
    o.paceFrames = false;
    o.audio = false;
    o.pauseOnFocusLoss = false;
    return o;
}

void BM_GlRenderRunnerFrame(benchmark::State& state) {
    DesktopHost host(BenchOptions());
    if (!host.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + host.error()).c_str());
        return;
    }
    RunnerScene scene;
    scene.Build();
    for (int i = 0; i < 30; ++i)
        host.Step();
    // MP_BENCH_SCREENSHOT=file.png shows what is measured.
    if (const char* shot = std::getenv("MP_BENCH_SCREENSHOT")) {
        host.RequestScreenshot(shot);
        host.Step();
    }
    glFinish();
    double prepare = 0.0, ui = 0.0, draws = 0.0, instances = 0.0, triangles = 0.0;
    int frames = 0;
    double cpu0 = mp_bench::ProcessCpuMs();
    // Frames as the game loop runs them (presenting waits for the software rasteriser);
    // one glFinish at the end accounts for any frame still in flight.
    for (auto _ : state) {
        host.Step();
        const GlRenderer::Stats& s = host.renderer()->stats();
        prepare += s.prepareMs;
        ui += s.uiPrepareMs;
        draws += s.drawCalls;
        instances += s.instances;
        triangles += s.triangles;
        ++frames;
    }
    glFinish();
    double cpuAll = mp_bench::ProcessCpuMs() - cpu0;
    state.SetItemsProcessed(frames);
    if (frames > 0) {
        state.counters["cpu_all_ms"] = cpuAll / frames;
        state.counters["draw_calls"] = draws / frames;
        state.counters["instances"] = instances / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["prepare_ms"] = prepare / frames;
        state.counters["ui_prepare_ms"] = ui / frames;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default") + ", " +
                   std::to_string(host.pixelWidth()) + "x" + std::to_string(host.pixelHeight()));
}
BENCHMARK(BM_GlRenderRunnerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The real game in the window: a runner level of the shipped content run at the
// game's own speed from the middle of its road, with a crowd of range(0)
// followers (base, merged and diamond forms) running and animating behind the
// runner and the gameplay panel on screen. A fixed number of frames, so every
// run draws the same stretch of road. Draw calls should not grow with the
// crowd: the followers' meshes are drawn instanced.
constexpr float kMeasureFrom = 30.0f; // metres of road run before measuring
constexpr int kMeasuredFrames = 240;  // 4 s of game time, 20 m of road

void BM_GlRenderGameCrowd(benchmark::State& state) {
    using namespace Game;
    using T = FollowerType;
    const int followers = static_cast<int>(state.range(0));
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    Save::LevelSaveData::SetLevel(5);
    RemoteConfigValues::RestoreDefaults();
    RemoteConfigValues::requireConnectionToPlay = false; // no network check in the window
    LoadingHandler::Clear();
    const std::shared_ptr<const GameContent> content = bench::ShippedContent();
    DesktopHost host(BenchOptions());
    if (!host.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + host.error()).c_str());
        return;
    }
    RegisterGameScenes(host.world().scenes(), content);
    host.world().scenes().LoadSceneNow(kMainSceneIndex);
    for (int i = 0;
         i < 900 && !(GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu);
         ++i)
        host.Step();
    // The menu panel opens once the loading cover has faded: a run started before that
    // would leave the menu's panel on screen.
    UI::GameUI* ui = nullptr;
    for (engine::GameObject* go : host.world().objects())
        if (auto* u = go->GetComponent<UI::GameUI>()) ui = u;
    for (int i = 0; i < 600 && ui && ui->menuPanel && !ui->menuPanel->IsShown(); ++i)
        host.Step();
    auto* levels = dynamic_cast<LevelController*>(GameManager::Instance->gameplayController->levelController);
    PlayerController* runner = levels->playerController->GetComponent<PlayerController>();
    FollowersController* crowd = levels->playerController->GetComponent<FollowersController>();
    // Forms that never merge with each other: Stickman, merged forms without a diamond, diamonds.
    const T kinds[] = {T::Stickman,
                       T::GearbotMerged,
                       T::ScalderDiamondMerged,
                       T::MuffyMerged,
                       T::BirdieMerged,
                       T::VolterDiamondMerged,
                       T::FuzzlongDiamondMerged,
                       T::SkellyMerged,
                       T::BrutonDiamondMerged,
                       T::JadessaDiamondMerged};
    for (int i = 0; i < followers; ++i)
        crowd->AddFollower(kinds[i % 10]);
    // The runner meets nothing on the way: the crowd stays the one measured.
    if (auto* contacts = levels->playerController->GetComponentInChildren<PlayerCollisionHandler>())
        if (auto* trigger = contacts->GetComponent<engine::Collider>()) trigger->SetEnabled(false);
    GameManager::Instance->CheckConnectionAndStartGameplay();
    // Mid-road at the game's own speed: the crowd has caught up, the scenery streams by.
    for (int i = 0; i < 1200 && runner->roadDistance() < kMeasureFrom; ++i)
        host.Step();
    if (!ui || !ui->gameplayPanel || !ui->gameplayPanel->IsShown() ||
        GameManager::Instance->CurrentGameState() != GameState::Gameplay ||
        runner->roadDistance() < kMeasureFrom) {
        state.SkipWithError("the run did not reach the middle of the road with the gameplay panel on");
        return;
    }
    if (const char* shot = std::getenv("MP_BENCH_SCREENSHOT")) {
        host.RequestScreenshot(shot);
        host.Step();
    }
    glFinish();
    double draws = 0.0, instances = 0.0, prepare = 0.0, triangles = 0.0;
    int frames = 0;
    double cpu0 = mp_bench::ProcessCpuMs();
    for (auto _ : state) {
        host.Step();
        const GlRenderer::Stats& s = host.renderer()->stats();
        draws += s.drawCalls;
        instances += s.instances;
        prepare += s.prepareMs;
        triangles += s.triangles;
        ++frames;
    }
    glFinish();
    double cpuAll = mp_bench::ProcessCpuMs() - cpu0;
    state.SetItemsProcessed(frames);
    if (frames > 0) {
        state.counters["cpu_all_ms"] = cpuAll / frames;
        state.counters["draw_calls"] = draws / frames;
        state.counters["instances"] = instances / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["prepare_ms"] = prepare / frames;
    }
    state.counters["followers"] = crowd->GetFollowerCount();
    state.counters["road_m"] = runner->roadDistance();
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default") + ", " +
                   std::to_string(host.pixelWidth()) + "x" + std::to_string(host.pixelHeight()));
}
BENCHMARK(BM_GlRenderGameCrowd)
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMeasuredFrames);

// The same scene on the headless host (null backend): the world's own CPU cost
// (animation, transforms, culling) without any GL work, for comparison.
void BM_GlRenderSceneHeadless(benchmark::State& state) {
    HeadlessHost host;
    RunnerScene scene;
    scene.Build();
    host.Run(30);
    for (auto _ : state)
        host.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlRenderSceneHeadless)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
#else
#include <cstdio>
int main() {
    std::puts("bench_BM_GlRender: this build has no window support");
    return 0;
}
#endif
