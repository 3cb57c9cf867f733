// Cost of animators per frame: a crowd of six-part figures running a looping
// procedural clip, and the same crowd punching (trigger, cross-fades, event).
//   BM_AnimatorCrowd/N/S  a follower crowd: run, idle and attack chosen by float
//                         parameters set by id every frame, a few attacking at a
//                         time; S = 1 shares poses (poseTimeStep 1/60 s), 0 does not
// Items are animators stepped.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<AnimatorController> CrowdController() {
    auto punch = ClipLibrary::Punch();
    punch->AddEvent(0.25f, "Impact");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Punch");
    c->AddFloat("Speed", 1.0f);
    c->AddState("Run", ClipLibrary::Run()).SpeedParameter("Speed");
    c->AddState("Punch", punch);
    c->AddState("Idle", ClipLibrary::Idle());
    c->AddAnyStateTransition("Punch").If("Punch").Duration(0.1f);
    c->AddTransition("Punch", "Run").ExitTime(1.0f).Duration(0.1f);
    return c;
}

Animator* Figure(const std::shared_ptr<const AnimatorController>& controller, int& impacts) {
    GameObject* root = GameObject::Create("Monster");
    Transform* body = GameObject::Create("Body", root->transform())->transform();
    for (const char* name : {"Head", "ArmL", "ArmR"})
        GameObject::Create(name, body);
    for (const char* name : {"LegL", "LegR"})
        GameObject::Create(name, root->transform());
    Animator* a = root->AddComponent<Animator>(controller);
    a->AddEventHandler("Impact", [&impacts](const AnimationEvent&) { ++impacts; });
    return a;
}

void BM_AnimatorRunFrame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    auto controller = CrowdController();
    int impacts = 0;
    for (int i = 0; i < n; ++i)
        Figure(controller, impacts)->Play("Run", 0, static_cast<float>(i) / n);
    for (int i = 0; i < 10; ++i)
        world.Frame(kFrame);
    for (auto _ : state)
        world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorRunFrame)->Arg(1)->Arg(100)->Arg(1000);

void BM_AnimatorPunchCycle(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    auto controller = CrowdController();
    int impacts = 0;
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i)
        animators.push_back(Figure(controller, impacts));
    static constexpr int kPunch = Animator::StringToHash("Punch");
    int frame = 0;
    for (auto _ : state) {
        // Each animator punches once every 45 frames, staggered across the crowd.
        for (int i = 0; i < n; ++i)
            if ((frame + i) % 45 == 0) animators[static_cast<size_t>(i)]->SetTrigger(kPunch);
        world.Frame(kFrame);
        ++frame;
    }
    benchmark::DoNotOptimize(impacts);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["impacts/frame"] = benchmark::Counter(static_cast<double>(impacts) / frame);
}
BENCHMARK(BM_AnimatorPunchCycle)->Arg(100)->Arg(1000);

// Run, idle and attack chosen by two floats, as a follower crowd does.
std::shared_ptr<AnimatorController> FollowerController(float poseTimeStep) {
    auto attack = ClipLibrary::Punch();
    attack->loop = true;
    attack->AddEvent(0.25f, "Impact");
    auto c = std::make_shared<AnimatorController>();
    c->poseTimeStep = poseTimeStep;
    c->AddFloat("RunBlend", 1.0f);
    c->AddFloat("PunchBlend", 0.0f);
    c->AddState("Run", ClipLibrary::Run());
    c->AddState("Idle", ClipLibrary::Idle());
    c->AddState("Attack", attack);
    c->AddAnyStateTransition("Attack").Greater("PunchBlend", 0.5f).Duration(0.1f);
    c->AddTransition("Attack", "Run").Less("PunchBlend", 0.5f).Greater("RunBlend", 0.5f).Duration(0.1f);
    c->AddTransition("Attack", "Idle").Less("PunchBlend", 0.5f).Less("RunBlend", 0.5f).Duration(0.1f);
    c->AddTransition("Run", "Idle").Less("RunBlend", 0.5f).Duration(0.2f);
    c->AddTransition("Idle", "Run").Greater("RunBlend", 0.5f).Duration(0.2f);
    return c;
}

void BM_AnimatorCrowd(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    auto controller = FollowerController(state.range(1) ? 1.0f / 60.0f : 0.0f);
    int impacts = 0;
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        animators.push_back(Figure(controller, impacts));
        // They joined the crowd at different moments.
        animators.back()->Play("Run", 0, static_cast<float>(i % 17) / 17.0f);
    }
    static constexpr int kRunBlend = Animator::StringToHash("RunBlend");
    static constexpr int kPunchBlend = Animator::StringToHash("PunchBlend");
    int frame = 0;
    auto drive = [&] {
        // One in ten fights for a second at a time; the crowd stops now and then.
        const bool running = (frame / 240) % 4 != 3;
        for (int i = 0; i < n; ++i) {
            Animator* a = animators[static_cast<size_t>(i)];
            a->SetFloat(kRunBlend, running ? 1.0f : 0.0f);
            a->SetFloat(kPunchBlend, (frame / 60 + i) % 10 == 0 ? 1.0f : 0.0f);
        }
        world.Frame(kFrame);
        ++frame;
    };
    for (int i = 0; i < 120; ++i)
        drive();
    for (auto _ : state)
        drive();
    benchmark::DoNotOptimize(impacts);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorCrowd)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
