/*
 * Checks when components get their lifecycle calls and when destroyed objects really go away.
 * Recording components append each call to a shared log, and the tests run frames and compare the
 * log's content, counts or order. Awake and OnEnable come at once when an active object gets a
 * component, or at the end of Instantiate for a whole tree, while Start and Update wait for a
 * frame. Destroy empties references immediately but leaves the freeing to the end of the frame,
 * whereas DestroyImmediate frees on the spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace engine;

namespace {

// Records every lifecycle call as "name:Call".
struct Recorder : Component {
    // Not owned; the log has to outlive the component, which still writes to it in OnDestroy.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    // Reads the name at the time of the call, also during destruction, so the object must still be
    // intact then.
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log)
        n += e == entry ? 1 : 0;
    return n;
}

// Returns the log's size when the entry is missing, which places it after every entry that is
// present.
size_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry) return i;
    return log.size();
}

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> log; // outlives the world, which logs while tearing down
    World world;
    void Frame() { world.Frame(1.0f / 60.0f); }
};

} // namespace

TEST_F(LifecycleTest, AwakeOfWholeTreeRunsInsideInstantiateBeforeAnyStart) {
    // The builder leaves the logging to Instantiate's timing: it adds components to both objects
    // and checks that none has been woken yet.
    Prefab prefab = [this](Transform* parent) {
        GameObject* root = GameObject::Create("Root", parent);
        root->AddComponent<Recorder>(&log);
        GameObject* child = GameObject::Create("Child", root->transform());
        child->AddComponent<Recorder>(&log);
        // Awake must not run while the tree is still being built.
        EXPECT_TRUE(log.empty());
        return root;
    };
    GameObject* root = Instantiate(prefab);
    ASSERT_NE(root, nullptr);
    // The parent comes before the child, and each component is enabled right after its own Awake.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Root:Awake", "Root:OnEnable", "Child:Awake", "Child:OnEnable"}));
    Frame();
    EXPECT_LT(IndexOf(log, "Child:Awake"), IndexOf(log, "Root:Start"));
    // Every Start in the tree must come before the first Update, so an Update can rely on the
    // others having started.
    EXPECT_LT(IndexOf(log, "Child:Start"), IndexOf(log, "Root:Update"));
}

TEST_F(LifecycleTest, StartRunsOnceEvenWhenToggled) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&log);
    Frame();
    go->SetActive(false);
    Frame();
    go->SetActive(true);
    Frame();
    EXPECT_EQ(CountOf(log, "A:Start"), 1);
    EXPECT_EQ(CountOf(log, "A:OnEnable"), 2);
    EXPECT_EQ(CountOf(log, "A:OnDisable"), 1);
    // The object is active in the first and third frame only, which makes two updates.
    EXPECT_EQ(CountOf(log, "A:Update"), 2); // not while inactive
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("A");
    // Switched off before the component is added, as adding one to an active object would wake it
    // at once.
    go->SetActive(false);
    go->AddComponent<Recorder>(&log);
    Frame();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // No frame is run in between: activation makes both calls itself.
    EXPECT_EQ(log, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButGetsNoEnableOrUpdate) {
    Prefab prefab = [this](Transform* parent) {
        GameObject* go = GameObject::Create("A", parent);
        // Inside a prefab the component is disabled before anything wakes. Added to an active
        // object directly, it would already have received OnEnable by this point.
        go->AddComponent<Recorder>(&log)->SetEnabled(false);
        return go;
    };
    GameObject* go = Instantiate(prefab);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:Awake"}));
    go->GetComponent<Recorder>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(CountOf(log, "A:Start"), 1);
    EXPECT_EQ(CountOf(log, "A:Update"), 1);
}

// Destroys its victim from inside Update, in the middle of the world's pass over the components.
struct Killer : Component {
    GameObject* victim = nullptr;
    Ref<GameObject>* refOut = nullptr;
    bool refEmptyAfterDestroy = false;
    void Update() override {
        if (!victim) return;
        // Taken before the destruction, to see whether an existing reference empties while the
        // call is still on the stack.
        Ref<GameObject> r(victim);
        Object::Destroy(victim);
        refEmptyAfterDestroy = !r;
        // Cleared so that later frames do not use the pointer again.
        victim = nullptr;
    }
};

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLateUpdateAndEmptiesRefsAtOnce) {
    GameObject* killerObj = GameObject::Create("K");
    auto* killer = killerObj->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>(&log);
    GameObject* child = GameObject::Create("VC", victim->transform());
    child->AddComponent<Recorder>(&log);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    Frame(); // everyone starts and updates
    // Drops the calls of the first frame, so the counts below cover only the frame of the
    // destruction.
    log.clear();
    killer->victim = victim;
    Frame();
    EXPECT_TRUE(killer->refEmptyAfterDestroy);
    EXPECT_FALSE(childRef);
    // The victim's own tree is skipped for the rest of the frame, children included.
    EXPECT_EQ(CountOf(log, "V:LateUpdate"), 0);
    EXPECT_EQ(CountOf(log, "VC:LateUpdate"), 0);
    EXPECT_EQ(CountOf(log, "V:OnDisable"), 1);
    EXPECT_EQ(CountOf(log, "V:OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "VC:OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("V"), nullptr);
    // Only the killer is left, so the victim and its child have both been removed from the world.
    EXPECT_EQ(world.objects().size(), 1u);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool done = false;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("New")->AddComponent<Recorder>(log);
            // Marks the point after creation: the two calls logged before it prove that waking
            // happens inside AddComponent.
            log->push_back("spawned");
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>(&log);
    Frame();
    // Nothing follows the marker, so the new object gets neither Start nor Update in the frame
    // that created it.
    EXPECT_EQ(log, (std::vector<std::string>{"New:Awake", "New:OnEnable", "spawned"}));
    Frame();
    EXPECT_EQ(CountOf(log, "New:Start"), 1);
    EXPECT_EQ(CountOf(log, "New:Update"), 1);
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheUpdateList) {
    struct Plain : Component {};
    for (int i = 0; i < 5; ++i)
        GameObject::Create("P")->AddComponent<Plain>();
    GameObject::Create("R")->AddComponent<Recorder>(&log);
    Frame();
    // Five of the six components do not override Update, so only the recorder may remain in the
    // list after a frame.
    EXPECT_EQ(world.componentUpdateCount(), 1);
}

TEST_F(LifecycleTest, ActivationFollowsHierarchy) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>(&log);
    Frame();
    parent->SetActive(false);
    // The child's own flag is unchanged; only its state in the hierarchy follows the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(CountOf(log, "C:OnDisable"), 1);
    // Moving the child out from under the inactive parent re-enables it.
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    // The first OnEnable came when the component was added, the second from leaving the inactive
    // parent, without a frame in between.
    EXPECT_EQ(CountOf(log, "C:OnEnable"), 2);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>(&log);
    Frame();
    Object::Destroy(rec);
    // The component can no longer be found at once, although the test waits for a frame before it
    // expects OnDestroy.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Frame();
    EXPECT_EQ(CountOf(log, "A:OnDestroy"), 1);
    EXPECT_EQ(go->components().size(), 1u); // only the transform
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 25 frames are about 0.42 s, short of the 0.5 s delay. The 10 after them bring it to about
    // 0.58 s.
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_TRUE(ref);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(ref);
}

TEST(WorldTeardown, DestroysEverythingWithCallbacks) {
    std::vector<std::string> log;
    {
        // The inner scope ends the world's life before the checks, while the log outside it is
        // still there to be read.
        World world;
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Recorder>(&log);
        GameObject::Create("B", a->transform())->AddComponent<Recorder>(&log);
        world.Frame(0.016f);
    }
    EXPECT_EQ(CountOf(log, "A:OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "B:OnDestroy"), 1);
    // Once its world is gone, the current world must be null and not a dangling pointer.
    EXPECT_EQ(World::Current(), nullptr);
}

TEST_F(LifecycleTest, DeferredThenImmediateDestructionCallsBackOnceAndLeavesNothingQueued) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>(&log);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>(&log);
    Frame();
    Object::Destroy(child);         // queued for the end of the frame
    world.DestroyImmediate(parent); // frees the child with its parent now
    EXPECT_EQ(CountOf(log, "C:OnDisable"), 1);
    EXPECT_EQ(CountOf(log, "C:OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "P:OnDestroy"), 1);
    Frame(); // the end-of-frame pass must not touch the freed child
    EXPECT_EQ(CountOf(log, "C:OnDestroy"), 1);
    // Checks that the parent and the child have both left the world's list.
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifecycleTest, ParentAndChildDestroyedInOneFrameAreFreedOnce) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>(&log);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>(&log);
    Frame();
    // The parent is destroyed first, so the child is already on its way out when its own Destroy
    // arrives. It must not be called back or freed a second time.
    Object::Destroy(parent);
    Object::Destroy(child);
    Frame();
    EXPECT_EQ(CountOf(log, "C:OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "P:OnDestroy"), 1);
    EXPECT_TRUE(world.objects().empty());
}
