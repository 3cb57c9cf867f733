/*
 * Checks that pooled objects come back ready for reuse, and that a collectable pile sets its
 * amount and visibility correctly. MakePool builds a pool from one of three small prefabs; the
 * tests take copies out, change them, send them back and look at what the pool restored. Time
 * scale and remote configuration are global, so the fixtures put them back after each test.
 */
#include <gtest/gtest.h>

#include "common/CollectableController.h"
#include "common/CollectableControllerPool.h"
#include "common/ObjectPool.h"
#include "common/ParticlePool.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"

using namespace Game;
using engine::GameObject;
using engine::Vector3;

namespace {

// The scale is captured by value because the pool calls the prefab long after this function has
// returned.
engine::Prefab Thing(Vector3 scale = Vector3::one()) {
    return [scale](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Thing", parent);
        go->transform()->SetLocalScale(scale);
        return go;
    };
}

// The raised local position lets a test see that it is added to the place where the effect is
// played. Play on awake is off, so a playing effect was started by the pool.
engine::Prefab Effect() {
    return [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Effect", parent);
        go->transform()->SetLocalPosition({0, 1, 0});
        go->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
        return go;
    };
}

// The scale of 2 tells a restored template scale apart from a plain reset to one. The coins are a
// child, so they can be hidden while the pile itself stays active.
engine::Prefab Pile() {
    return [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Pile", parent);
        go->transform()->SetLocalScale({2, 2, 2});
        auto* c = go->AddComponent<CollectableController>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        c->colllider = box;
        c->collectable = GameObject::Create("Coins", go->transform())->transform();
        return go;
    };
}

template <class Pool> Pool* MakePool(engine::World& w, int size, engine::Prefab prefab) {
    // The pool fills itself when it starts, so size and prefab have to be set inside the batch,
    // before that happens.
    w.BeginBatch();
    auto* pool = GameObject::Create("Pool")->AddComponent<Pool>();
    pool->poolSize = size;
    pool->poolObject = std::move(prefab);
    w.EndBatch();
    return pool;
}

class Pools : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    // The time scale is static and would leak into later tests. TearDown also runs when a failed
    // ASSERT leaves a test early.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(Pools, AnEmptyPoolMakesACopyPerRequestUntilCopiesComeBack) {
    auto* pool = MakePool<ObjectPool>(host.world(), 0, Thing({3, 3, 3}));
    EXPECT_EQ(pool->idleCount(), 0);
    GameObject* a = pool->GetObjectFromPool();
    GameObject* b = pool->GetObjectFromPool();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    pool->SendToPool(a, false);
    EXPECT_FALSE(a->activeSelf());
    // Changed while the copy is idle, so the scale of 3 seen below must have been restored when it
    // was handed out again.
    a->transform()->SetLocalScale({9, 9, 9});
    EXPECT_EQ(pool->GetObjectFromPool(), a); // last in, first out
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->localScale(), Vector3(3, 3, 3));
}

TEST_F(Pools, PoolsGrowPastTheirPrefilledSize) {
    auto* pool = MakePool<ObjectPool>(host.world(), 2, Thing());
    EXPECT_EQ(pool->idleCount(), 2);
    std::vector<GameObject*> taken;
    // Two copies come from the prefilled stock and three are made on demand. All five stay in the
    // pool afterwards; it does not shrink back to two.
    for (int i = 0; i < 5; ++i)
        taken.push_back(pool->GetObjectFromPool());
    EXPECT_EQ(pool->idleCount(), 0);
    engine::Transform* elsewhere = GameObject::Create("Elsewhere")->transform();
    for (GameObject* go : taken)
        go->transform()->SetParent(elsewhere);
    for (GameObject* go : taken)
        pool->SendToPool(go, true);
    EXPECT_EQ(pool->idleCount(), 5);
    for (GameObject* go : taken)
        EXPECT_EQ(go->transform()->parent(), pool->transform());
}

TEST_F(Pools, ATimedReturnRunsOnRealTimeWhileAParticleReturnWaitsForGameTime) {
    auto* objects = MakePool<ObjectPool>(host.world(), 1, Thing());
    auto* effects = MakePool<ParticlePool>(host.world(), 1, Effect());
    GameObject* thing = objects->GetObjectFromPool(0.5f);
    engine::ParticleSystem* ps = effects->PlayParticle({5, 0, 0}, engine::Quaternion::identity(), 2.0f);
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->transform()->position(), Vector3(5, 1, 0)); // offset by its own local position
    // With game time stopped, 60 steps are still one real second, which is past the half second
    // asked for the object. The effect makes no progress and stays out.
    engine::Time::SetTimeScale(0.0f);
    host.Run(60);
    EXPECT_FALSE(thing->activeSelf());
    EXPECT_EQ(objects->idleCount(), 1);
    EXPECT_EQ(effects->idleCount(), 0);
    engine::Time::SetTimeScale(1.0f);
    host.Run(4 * 60 + 2);
    EXPECT_EQ(effects->idleCount(), 1);
    // Coming back clears even the prefab's own offset of (0, 1, 0), and the scale returns to one.
    EXPECT_EQ(ps->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(ps->transform()->localScale(), Vector3::one());
}

TEST_F(Pools, ParticleLeftoversAreSkippedAndMissingOnesIgnored) {
    auto* effects = MakePool<ParticlePool>(host.world(), 2, Effect());
    effects->SendToPool(nullptr, true);
    EXPECT_EQ(effects->idleCount(), 2);
    engine::ParticleSystem* first = effects->GetObjectFromPool();
    engine::ParticleSystem* second = effects->GetObjectFromPool();
    effects->SendToPool(first, true);
    effects->SendToPool(second, true);
    // The second effect went back last, so it is the next to be handed out. The pool has to pass
    // over it and give the first one; after that it is empty and makes a new copy.
    engine::Object::Destroy(second->gameObject()); // destroyed while idle, on top of the stack
    host.Step();
    EXPECT_EQ(effects->GetObjectFromPool(), first);
    engine::ParticleSystem* fresh = effects->GetObjectFromPool();
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
}

TEST_F(Pools, APileComesBackToThePoolOriginAtTheTemplateScale) {
    auto* pool = MakePool<CollectableControllerPool>(host.world(), 1, Pile());
    CollectableController* c = pool->GetObjectFromPool();
    engine::Transform* stage = GameObject::Create("Stage")->transform();
    // The stage stands away from the origin and the pile's position, scale and rotation are all
    // changed, so each of them has to be restored separately.
    stage->SetPosition({0, 0, 40});
    c->transform()->SetParent(stage);
    c->transform()->SetLocalPosition({1, 0, 3});
    c->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    c->transform()->SetLocalEulerAngles({0, 90, 0});
    pool->SendToPool(c, true);
    EXPECT_EQ(c->transform()->parent(), pool->transform());
    EXPECT_EQ(c->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(c->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(c->transform()->localRotation(), engine::Quaternion::identity());
}

class Piles : public Pools {
protected:
    // The test framework builds a new fixture for every test, so these initialisers record the
    // global values just before the test changes them.
    float savedMultiplier = RemoteConfigValues::collectableMultiplier;
    bool savedInit = RemoteConfig::isInit;
    void TearDown() override {
        RemoteConfigValues::collectableMultiplier = savedMultiplier;
        RemoteConfig::isInit = savedInit;
        // This override replaces the base version, so the time scale is only reset if it is called
        // here.
        Pools::TearDown();
    }
    // The amount is set before the first step, because starting is when the pile works on it.
    // Tests choose the configuration state before calling this for the same reason.
    CollectableController* Place(int amount) {
        auto* pool = MakePool<CollectableControllerPool>(host.world(), 1, Pile());
        CollectableController* c = pool->GetObjectFromPool();
        c->amount = amount;
        c->ResetData();
        host.Step(); // starts
        return c;
    }
};

TEST_F(Piles, TheRemoteMultiplierAppliesOnceWhenAPileStarts) {
    RemoteConfig::isInit = true;
    RemoteConfigValues::collectableMultiplier = 1.5f;
    CollectableController* c = Place(5);
    // 5 times 1.5 is 7.5, cut down to 7. A second application would give 10, which the next step
    // rules out.
    EXPECT_EQ(c->amount, 7);
    host.Step();
    EXPECT_EQ(c->amount, 7);
}

// With the configuration not yet ready, the pile keeps its amount of -3 when it starts and checks
// it only when the finished event arrives.
TEST_F(Piles, ABadPileHidesItselfAndCarriesMinusForty) {
    RemoteConfig::isInit = false;
    CollectableController* c = Place(-3);
    EXPECT_EQ(c->amount, -3); // waits for the configuration
    RemoteConfig::OnRemoteConfigFinished.Raise(true);
    // The event's handlers run inside Raise, so the result is there without another step.
    EXPECT_EQ(c->amount, CollectableController::kBadAmount);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->collectable, nullptr);
}

TEST_F(Piles, ATakenPileTurnsItsColliderOffUntilReset) {
    RemoteConfig::isInit = true;
    CollectableController* c = Place(10);
    c->AnimateCollectNewVersion();
    // The collider and the coins go off within the call, so the same pile cannot be picked up
    // again in that frame. ResetData has to undo both before the pile is used again.
    EXPECT_FALSE(c->colllider->enabled());
    EXPECT_FALSE(c->collectable->gameObject()->activeSelf());
    c->ResetData();
    EXPECT_TRUE(c->colllider->enabled());
    EXPECT_TRUE(c->collectable->gameObject()->activeSelf());
}

} // namespace
