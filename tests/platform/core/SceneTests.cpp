/*
 * Checks loading, unloading and replacing scenes that are registered with a number, a name and a
 * function that builds their objects. LoadSceneNow finishes within the call, while LoadScene and
 * the async calls take effect in a later frame. The tests look objects up by name and count Awake
 * and OnDestroy calls to see what was built and what was removed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
struct Counter : Component {
    // Shared by all instances and kept between tests, so the fixture has to reset both before each
    // one.
    static inline int awakes = 0, destroys = 0;
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
};

class SceneTest : public ::testing::Test {
protected:
    World world;
    void SetUp() override {
        Counter::awakes = Counter::destroys = 0;
        world.scenes().Register(0, "Splash",
                                [](Scene&) { GameObject::Create("SplashRoot")->AddComponent<Counter>(); });
        world.scenes().Register(1, "Main", [](Scene&) {
            GameObject* root = GameObject::Create("MainRoot");
            root->AddComponent<Counter>();
            GameObject::Create("MainChild", root->transform())->AddComponent<Counter>();
        });
        // Has no counter, so loading this scene leaves the counts alone.
        world.scenes().Register(2, "Extra", [](Scene&) { GameObject::Create("ExtraRoot"); });
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
};
} // namespace

TEST_F(SceneTest, LoadInPlaceHappensNextFrameAndReplacesObjects) {
    Scene* splash = world.scenes().LoadSceneNow(0);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(Counter::awakes, 1); // Awake synchronously inside the load
    // Only requests the load; the old scene's objects must stay usable until the next frame.
    world.scenes().LoadScene(1);
    EXPECT_NE(GameObject::Find("SplashRoot"), nullptr);
    Frame();
    EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
    ASSERT_NE(GameObject::Find("MainRoot"), nullptr);
    EXPECT_EQ(Counter::destroys, 1);
    // One from the splash scene plus two from the root and child of the main scene.
    EXPECT_EQ(Counter::awakes, 3);
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Main");
    EXPECT_EQ(world.scenes().sceneCount(), 1);
}

TEST_F(SceneTest, AdditiveAsyncLoadCompletesOnALaterFrameAndKeepsActiveScene) {
    world.scenes().LoadSceneNow("Main");
    int loadedEvents = 0;
    // The scene loaded above is not reported here, because the listener is added after it; only
    // the additive load counts.
    world.scenes().sceneLoaded.Subscribe([&](Scene* s, LoadSceneMode mode) {
        EXPECT_EQ(s->name(), "Extra");
        EXPECT_EQ(mode, LoadSceneMode::Additive);
        ++loadedEvents;
    });
    auto op = world.scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    bool completed = false;
    // Subscribed before the frame that completes the operation, so the notification cannot be
    // missed.
    op->completed.Subscribe([&](AsyncOperation*) { completed = true; });
    EXPECT_FALSE(op->isDone);
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    // An additive load adds its objects but leaves the active scene as it was.
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Main");
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);

    auto unload = world.scenes().UnloadSceneAsync("Extra");
    Frame();
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(GameObject::Find("ExtraRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    world.scenes().LoadSceneNow(0);
    auto op = world.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
    // Has to be set before the next frame, which would otherwise finish the load.
    op->allowSceneActivation = false;
    Frame();
    Frame();
    EXPECT_FALSE(op->isDone);
    // Progress waits at 0.9 for as long as activation is held back, however many frames pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesSingleLoads) {
    world.scenes().LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // A single load removes the objects of the old scene. The keeper survives because it has been
    // moved to a scene of its own, as the last check shows.
    world.scenes().LoadSceneNow(1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), world.scenes().dontDestroyOnLoadScene());
}

TEST_F(SceneTest, UnknownSceneLogsAnError) {
    // The log is reached through static calls, so older messages are removed first and could not
    // satisfy the check.
    Log::Clear();
    // An unknown name yields a null operation, so callers must check the result before they use
    // it.
    EXPECT_EQ(world.scenes().LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(Log::Contains("Nope"));
    Log::Clear();
}
