#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    World world;
    RenderWorld& rw = world.AddSystem<RenderWorld>();

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    // A one-shot burst effect: `count` particles at time 0, living `lifetime` seconds.
    ParticleSystem* Burst(int count, float lifetime, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Burst", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 0.5f;
        ps->main.startLifetime = lifetime;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts.push_back({0.0f, count});
        ps->Stop();
        ps->Play(false);
        return ps;
    }
};

} // namespace

TEST_F(ParticleTest, BurstEmitsOnceAndParticlesExpireOnScaledTime) {
    ParticleSystem* ps = Burst(30, 1.0f);
    Frame();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());

    Time::SetTimeScale(0.0f); // frozen: nothing ages
    Frame(120);
    EXPECT_EQ(ps->particleCount(), 30);
    Time::SetTimeScale(1.0f);

    Frame(57); // 58 frames of 1/60 s aged: still alive
    EXPECT_EQ(ps->particleCount(), 30);
    Frame(4);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    Frame(60);
    EXPECT_EQ(ps->particleCount(), 0); // the burst did not repeat
}

TEST_F(ParticleTest, SimulationSpeedAndUnscaledTime) {
    ParticleSystem* fast = Burst(5, 1.0f);
    fast->main.simulationSpeed = 2.0f;
    ParticleSystem* ui = Burst(5, 1.0f);
    ui->main.useUnscaledTime = true;
    Frame(); // both burst
    Time::SetTimeScale(0.0f);
    Frame(32);
    EXPECT_EQ(fast->particleCount(), 5); // scaled time is frozen for it
    EXPECT_EQ(ui->particleCount(), 5);
    Frame(30);
    EXPECT_EQ(ui->particleCount(), 0);
    Time::SetTimeScale(1.0f);
    Frame(32);
    EXPECT_EQ(fast->particleCount(), 0); // twice as fast: gone after half a second
}

TEST_F(ParticleTest, LoopingEmissionRatesAndRepeatingBursts) {
    auto* ps = GameObject::Create("Loop")->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 100.0f;
    ps->emission.rateOverTime = 10.0f;
    ps->emission.bursts.push_back({0.5f, 4});
    Frame(140); // 2.33 s
    // 23 from the rate (give or take rounding) and the bursts at 0.5 s and 1.5 s.
    EXPECT_NEAR(ps->particleCount(), 23 + 8, 1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.333f, 0.02f);
}

TEST_F(ParticleTest, MaxParticlesCapsAndStorageIsReused) {
    ParticleSystem* ps = Burst(100, 1.0f);
    ps->main.maxParticles = 20;
    ps->Stop();
    ps->Play();
    Frame();
    EXPECT_EQ(ps->particleCount(), 20);
    const ParticleSystem::Particle* storage = ps->particles();
    Frame(70);
    ps->Play();
    Frame();
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles(), storage); // no reallocation on replay
}

TEST_F(ParticleTest, StopLetsParticlesLiveUnlessClearedAndPlayReachesChildren) {
    ParticleSystem* parent = Burst(10, 1.0f);
    ParticleSystem* child = Burst(3, 1.0f, parent->transform());
    Frame();
    parent->Stop();
    EXPECT_TRUE(parent->isStopped());
    EXPECT_FALSE(child->isPlaying());
    Frame(10);
    EXPECT_EQ(parent->particleCount(), 10); // stopping ends emission only
    EXPECT_EQ(child->particleCount(), 3);

    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);

    parent->Play();
    Frame();
    EXPECT_EQ(parent->particleCount(), 10);
    EXPECT_EQ(child->particleCount(), 3);

    // Deactivating the object clears it.
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(parent->particleCount(), 0);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    auto make = [&](float x) {
        ParticleSystem* ps = Burst(8, 2.0f);
        ps->transform()->SetPosition({x, 0, 0});
        ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
        ps->main.startSpeed = {1.0f, 3.0f};
        ps->main.gravityModifier = 1.0f;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 1234;
        ps->Stop();
        ps->Play();
        return ps;
    };
    ParticleSystem* a = make(0.0f);
    ParticleSystem* b = make(10.0f);
    Frame(20);
    ASSERT_EQ(a->particleCount(), 8);
    for (int i = 0; i < 8; ++i) {
        Vector3 pa = a->particles()[i].position, pb = b->particles()[i].position;
        EXPECT_NEAR(pa.x, pb.x, 1e-5f); // local space: same offsets from each emitter
        EXPECT_NEAR(pa.y, pb.y, 1e-5f);
        EXPECT_LT(a->particles()[i].velocity.y, 3.0f); // gravity pulls every one down
    }
}

TEST_F(ParticleTest, OverLifetimeModulesAndWorldSpace) {
    ParticleSystem* ps = Burst(1, 1.0f);
    ps->main.startSpeed = 0.0f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color::white(), Color(1, 1, 1, 0));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
    ps->Stop();
    ps->Play();
    Frame(31); // about half-way through its life
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].color.a, 0.5f, 0.03f);
    EXPECT_NEAR(ps->particles()[0].size, 0.5f, 0.03f);
    // World space: moving the emitter leaves the particle where it was.
    Vector3 before = ps->bounds().center;
    ps->transform()->SetPosition({5, 0, 0});
    Frame();
    EXPECT_NEAR(ps->bounds().center.x, before.x, 1e-4f);
}

TEST_F(ParticleTest, LiveParticlesAreCulledAndCountedByTheNullRenderer) {
    rw.SetBackend(std::make_unique<NullRenderer>(true));
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->SetTargetSize(800, 600);
    ParticleSystem* ps = Burst(12, 1.0f);
    ps->transform()->SetPosition({0, 0, 10});
    ps->WatchVisibility();
    Frame();
    EXPECT_TRUE(ps->isVisible());
    EXPECT_EQ(rw.GetBackend<NullRenderer>()->stats().particles, 12);
    EXPECT_EQ(rw.GetBackend<NullRenderer>()->stats().particleSystems, 1);
    Frame(70);
    EXPECT_FALSE(ps->isVisible()); // nothing left to draw
}

TEST_F(ParticleTest, BoundsOfAnEmptySystemSitAtItsTransform) {
    ParticleSystem* ps = Burst(4, 0.1f);
    ps->transform()->SetPosition({1, 2, 3});
    Frame();
    ASSERT_EQ(ps->particleCount(), 4);
    EXPECT_GT(ps->bounds().extents.magnitude(), 0.0f);
    Frame(40); // all dead and the burst over: the system stops and has nothing to simulate
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->transform()->SetPosition({4, 5, 6}); // moved while idle: no frame needed
    EXPECT_EQ(ps->bounds().center, Vector3(4, 5, 6));
    EXPECT_EQ(ps->bounds().extents, Vector3::zero());
    EXPECT_EQ(ps->localBounds().extents, Vector3::zero());
    ps->Emit(2); // emitted by hand: bounds hold the new particles at once
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_GT(ps->bounds().extents.magnitude(), 0.0f);
}
