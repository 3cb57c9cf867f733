/*
 * Builds small levels from hand-made stage templates to check how the creator reads stage ids,
 * chains roads, hands out card records and returns pooled objects. The fixture writes a stage
 * table and templates, wraps the templates in a resource provider that records card data, and
 * connects the creator to real pools. A test then passes a comma-separated stage list to
 * CreateLevel and inspects the stages, splines and log. Teardown relies on order: the destroyed
 * event returns the piles, and only then may the level object go. The last test covers a template
 * stage on its own.
 */
#include <gtest/gtest.h>

#include "game/battle/CardStageController.h"

#include <cmath>

#include "common/CollectableController.h"
#include "common/CollectableControllerPool.h"
#include "content/LevelTemplates.h"
#include "game/battle/FinishController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/flow/Stage.h"
#include "game/runner/SplineMeshPool.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"

using namespace Game;
using engine::Log;
using engine::Vector3;

namespace {

// Records what the assembler hands a card stage.
class RecordingCardStage : public engine::Component, public Stage::CardStageSetup {
public:
    // Lets a test tell that a stage was initialised exactly once, which the recorded values alone
    // would not show.
    int calls = 0;
    CardStageData got;
    void InitializeCardStage(FollowerType l, bool lr, FollowerType r, bool rr) override {
        ++calls;
        got = {l, lr, r, rr};
    }
};

// The procedural templates, with a recorder in place of the card maker on every stage
// that has card slots.
class RecordingResources : public RuntimeLevelCreator::Resources {
public:
    // Wraps each stage prefab in one that builds the real object and then swaps the card
    // component. The lambda keeps the pointer it got from _templates and uses it whenever a stage
    // is created, so _templates has to live as long as the wrapped prefabs.
    explicit RecordingResources(const GameContent& c) : _templates(c) {
        for (const StageTemplate& t : c.stageTemplates) {
            const engine::Prefab* base = _templates.LoadTemplate("Stages/" + t.name);
            bool card = t.CountOf(StageObject::Kind::CardSlot) > 0;
            _prefabs.emplace_back("Stages/" + t.name, [base, card](engine::Transform* p) {
                engine::GameObject* go = (*base)(p);
                if (card) {
                    // The real card controller is removed so that the recorder is the one to
                    // receive the card data and no real cards are made.
                    engine::Object::Destroy(go->GetComponent<CardStageController>());
                    go->AddComponent<RecordingCardStage>();
                }
                return go;
            });
        }
    }
    const engine::Prefab* LoadTemplate(std::string_view path) const override {
        // The returned pointers refer to elements of _prefabs. They stay valid because the vector
        // is filled only in the constructor. An unknown path gives null, which is how the
        // "Missing" template is reported as not found.
        for (const auto& [p, prefab] : _prefabs)
            if (p == path) return &prefab;
        return nullptr;
    }
    const std::string* LoadText(std::string_view name) const override { return _templates.LoadText(name); }
    const LevelTemplates& templates() const { return _templates; }

private:
    LevelTemplates _templates;
    std::vector<std::pair<std::string, engine::Prefab>> _prefabs;
};

// Makes a road along +Z with the piles one unit apart from z = 1: three piles stand at z = 1, 2
// and 3. The length must exceed the pile count for all of them to lie on the road.
StageTemplate Straight(const char* name, const char* id, float length, int piles, bool cardSlots = false) {
    StageTemplate t;
    t.name = name;
    t.id = id;
    t.splinePoints = {Vector3::zero(), Vector3(0, 0, length)};
    for (int i = 0; i < piles; ++i)
        t.collectables.push_back({Vector3(0, 0, 1.0f + static_cast<float>(i)), Vector3::zero(), 1.0f, 10});
    if (cardSlots) {
        StageObject left, right;
        // Both slots are of the same kind; only the right one sets its side, and the left one
        // keeps the default.
        left.kind = right.kind = StageObject::Kind::CardSlot;
        right.side = StageObject::Side::Right;
        t.objects = {left, right};
    }
    return t;
}

StageTemplate RightTurn() {
    StageTemplate t;
    t.name = "Right";
    t.id = "R";
    t.isTurn = true;
    // A quarter circle between two short straights, so that it leaves exactly to the right.
    const float r = 10.0f;
    t.splinePoints.push_back(Vector3::zero());
    // Seven points at steps of 15 degrees, from 0 to 90. The arc starts at (0, 0, 1) and ends at
    // (10, 0, 11); the point after the loop, (11, 0, 11), continues along +X, so the exit
    // direction is a clean right angle.
    for (int i = 0; i <= 6; ++i) {
        float a = static_cast<float>(i) * 15.0f * engine::Mathf::Deg2Rad;
        t.splinePoints.push_back({r * (1.0f - std::cos(a)), 0.0f, 1.0f + r * std::sin(a)});
    }
    t.splinePoints.push_back({r + 1.0f, 0.0f, 1.0f + r});
    t.collectables.push_back({Vector3(3, 0, 7), Vector3::zero(), 1.0f, 10});
    return t;
}

class Assembly : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    GameContent content;
    std::unique_ptr<RecordingResources> resources;
    RuntimeLevelCreator* creator = nullptr;
    CollectableControllerPool* piles = nullptr;
    SplineMeshPool* roads = nullptr;

    void SetUp() override {
        Log::Clear();
        // The table holds deliberate faults: "A" is listed twice with different templates, and
        // "GHOST" names a template that does not exist. "NOPE", used in a later test, is absent
        // altogether.
        content.stagesInfoText = R"({"stageInfos": [
            {"id": "A", "name": "Plain"}, {"id": "A", "name": "Card"}, {"id": "XCDSY", "name": "Card"},
            {"id": "TT2", "name": "T2"}, {"id": "TT3", "name": "T3"}, {"id": "TT4", "name": "T4"},
            {"id": "R", "name": "Right"}, {"id": "GHOST", "name": "Missing"}]})";
        content.stageTemplates = {Straight("Plain", "A", 10, 3),     Straight("Card", "XCDSY", 12, 2, true),
                                  Straight("T2", "TT2", 8, 0, true), Straight("T3", "TT3", 8, 0, true),
                                  Straight("T4", "TT4", 8, 0, true), RightTurn()};
        // Built after the templates are in content, because the constructor wraps the ones it
        // finds at that moment.
        resources = std::make_unique<RecordingResources>(content);

        engine::World& w = host.world();
        // The creator's links are set before the batch ends. Its stage table is read during SetUp,
        // so the duplicate-id error is already in the log when a test begins.
        w.BeginBatch();
        engine::GameObject* root = engine::GameObject::Create("Systems");
        piles =
            engine::GameObject::Create("Piles", root->transform())->AddComponent<CollectableControllerPool>();
        // Kept small so that a level with seven piles forces the pool to grow.
        piles->poolSize = 4;
        piles->poolObject = resources->templates().moneyPile();
        roads = engine::GameObject::Create("Roads", root->transform())->AddComponent<SplineMeshPool>();
        roads->poolObject = resources->templates().roadExtruder();
        creator =
            engine::GameObject::Create("Creator", root->transform())->AddComponent<RuntimeLevelCreator>();
        creator->resources = resources.get();
        creator->sampleLevel = resources->templates().sampleLevel();
        creator->finishTemplate = resources->templates().finish();
        creator->collectablePool = piles;
        creator->splineMeshPool = roads;
        w.EndBatch();
    }

    LevelData Level(const char* stages, std::vector<CardStageData> cards = {}) {
        LevelData l;
        l.levelID = 7;
        l.stageIDs = stages;
        l.cardStageData = std::move(cards);
        return l;
    }
    // Collects the stages among the level's direct children, in child order, which the tests use
    // as road order. The finish has no Stage component and is left out.
    std::vector<Stage*> Stages(LevelManager* level) {
        std::vector<Stage*> out;
        for (engine::Transform* c : level->transform()->children())
            if (auto* s = c->gameObject()->GetComponent<Stage>()) out.push_back(s);
        return out;
    }
};

TEST_F(Assembly, TheStageTableKeepsTheFirstOfTwoEqualIds) {
    EXPECT_TRUE(Log::Contains("Duplicated stage id: A"));
    EXPECT_EQ(*creator->stageIdTable().Find("A"), "Plain");
    // Surrounding spaces go first, then everything from the underscore on, so "  A_second copy "
    // becomes "A".
    EXPECT_EQ(RuntimeLevelCreator::StageIdOf("  A_second copy "), "A");
}

TEST_F(Assembly, AnUnderscoreSuffixNamesTheSameStage) {
    // Three spellings of one stage: with spaces, with a suffix, and with a bare underscore. All of
    // them must resolve to "A".
    LevelData level = Level(" A , A_again,A_");
    LevelManager* built = creator->CreateLevel(level);
    std::vector<Stage*> stages = Stages(built);
    ASSERT_EQ(stages.size(), 3u);
    for (Stage* s : stages)
        EXPECT_EQ(s->ID, "A");
    EXPECT_EQ(built->gameObject()->name(), "Level 7");
    EXPECT_EQ(built->transform()->parent(), creator->transform());
}

TEST_F(Assembly, AOneStageLevelHasItsSplineAndTheFinishSpline) {
    LevelData level = Level("A");
    LevelManager* built = creator->CreateLevel(level);
    ASSERT_EQ(built->splineList.size(), 2u);
    EXPECT_EQ(built->splineList[0], Stages(built)[0]->spline());
    ASSERT_NE(built->finishController, nullptr);
    EXPECT_EQ(built->splineList[1], built->finishController->GetComponent<engine::SplineComputer>());
}

TEST_F(Assembly, CardStagesTakeTheRecordsInRoadOrder) {
    LevelData level =
        Level("TT2,A,XCDSY,TT3,R,TT4", {{FollowerType::Gearbot, false, FollowerType::None, false},
                                        {FollowerType::Scalder, true, FollowerType::Volter, false},
                                        {FollowerType::Muffy, false, FollowerType::Bunbun, true},
                                        {FollowerType::Blue, false, FollowerType::Santa, false}});
    LevelManager* built = creator->CreateLevel(level);
    std::vector<FollowerType> lefts;
    for (Stage* s : Stages(built)) {
        auto* rec = s->GetComponent<RecordingCardStage>();
        EXPECT_EQ(s->isCardStage, rec != nullptr) << s->ID;
        if (!rec) continue;
        EXPECT_EQ(rec->calls, 1);
        lefts.push_back(rec->got.leftMonster);
        EXPECT_EQ(rec->got.leftMonster, s->cardStageData.leftMonster);
    }
    EXPECT_EQ(lefts, (std::vector<FollowerType>{FollowerType::Gearbot, FollowerType::Scalder,
                                                FollowerType::Muffy, FollowerType::Blue}));
    // Stage 2 is XCDSY, the second card stage, so it holds the second record, whose left side is
    // rewarded.
    EXPECT_EQ(Stages(built)[2]->cardStageData.isLeftRewarded, true);
    EXPECT_EQ(Log::Count(Log::Level::Error), 1); // only the duplicated table entry
}

TEST_F(Assembly, TooFewCardRecordsAndUnknownIdsAreLoggedNotFatal) {
    LevelData level =
        Level("XCDSY,NOPE,GHOST,TT2", {{FollowerType::Gearbot, false, FollowerType::Muffy, false}});
    // Drops the duplicate-id error from SetUp so that the log holds only what this build reports.
    Log::Clear();
    LevelManager* built = creator->CreateLevel(level);
    EXPECT_TRUE(Log::Contains("Unknown stage id: NOPE"));
    EXPECT_TRUE(Log::Contains("Stage template not found: Stages/Missing"));
    // Card stages are counted from 1 and the two skipped ids do not count, so TT2 is card stage 2
    // although it is fourth in the list.
    EXPECT_TRUE(Log::Contains("Level 7 has no card stage data for card stage 2 (TT2)"));
    // XCDSY, TT2 and the finish: a stage without a card record still gets its road, while the two
    // unresolved ids add none.
    EXPECT_EQ(built->splineList.size(), 3u);
}

TEST_F(Assembly, StagesChainEndToStartAndTheFinishFacesAlongTheRoad) {
    LevelData level = Level("A,R,A,R");
    LevelManager* built = creator->CreateLevel(level);
    const auto& s = built->splineList;
    ASSERT_EQ(s.size(), 5u);
    for (size_t i = 1; i < s.size(); ++i) {
        engine::SplineSample end = s[i - 1]->Evaluate(1.0);
        engine::SplineSample start = s[i]->Evaluate(0.0);
        EXPECT_LT((end.position - start.position).magnitude(), 1e-3f) << i;
        // Matching positions alone would allow a kink at the joint. A dot product above 0.9999
        // limits the angle between the two directions to about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(end.forward, start.forward), 0.9999f) << i;
    }
    // Two right turns: the road ends heading back down -Z.
    engine::SplineSample last = s[3]->Evaluate(1.0);
    EXPECT_GT(Vector3::Dot(last.forward, Vector3::back()), 0.999f);
    engine::Transform* finish = built->finishController->transform();
    // The finish object itself must stand at the end of the last stage, not just its spline.
    EXPECT_LT((finish->position() - s[3]->lastPointPosition()).magnitude(), 1e-3f);
    EXPECT_GT(Vector3::Dot(finish->forward(), last.forward), 0.9999f);
}

TEST_F(Assembly, DestroyingALevelReturnsEveryPileOnceBeforeTheLevelGoes) {
    LevelData level = Level("A,R,A"); // 7 piles from a pool of 4
    LevelManager* built = creator->CreateLevel(level);
    // The level takes 3 + 1 + 3 piles, so the pool hands out its four and makes three more. Those
    // extra ones join the pool on return, which is why 7 are idle later.
    EXPECT_EQ(piles->idleCount(), 0);
    std::vector<CollectableController*> spawned;
    for (Stage* s : Stages(built))
        for (CollectableController* c : s->collectables())
            spawned.push_back(c);
    ASSERT_EQ(spawned.size(), 7u);
    spawned[0]->CollectNoAnim(); // collected or not, every pile goes back

    LevelController::OnLevelDestroyed.Raise();
    EXPECT_EQ(piles->idleCount(), 7);
    for (CollectableController* c : spawned) {
        // Piles must leave the level's hierarchy and be switched off; still parented to a stage,
        // they would be destroyed with the level.
        EXPECT_EQ(c->transform()->parent(), piles->transform());
        EXPECT_FALSE(c->gameObject()->activeSelf());
    }
    EXPECT_EQ(roads->idleCount(), 2); // the straights' road meshes; the turn has its own
    engine::Object::Destroy(built->gameObject());
    // The frame lets the destruction of the level take effect before the check that the piles
    // outlived it.
    host.Step();
    for (CollectableController* c : spawned)
        EXPECT_TRUE(c->IsAlive());
    LevelController::OnLevelDestroyed.Raise(); // stages already let go: nothing comes back twice
    EXPECT_EQ(piles->idleCount(), 7);
}

} // namespace

namespace {

TEST(StageBake, RecordsMoneyPilesAsDataAndKeepsKeys) {
    engine::HeadlessHost host;
    engine::GameObject* root = engine::GameObject::Create("Template");
    auto* stage = root->AddComponent<Stage>();
    // Adds one collectable child with the given pose and amount. It returns the object so that the
    // test can recognise the key afterwards.
    auto pile = [&](const char* name, Vector3 at, float yaw, float scale, int amount, bool key) {
        engine::GameObject* go = engine::GameObject::Create(name, root->transform());
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalEulerAngles({0, yaw, 0});
        go->transform()->SetLocalScale(Vector3::one() * scale);
        auto* c = go->AddComponent<CollectableController>();
        c->amount = amount;
        c->isKey = key;
        return go;
    };
    pile("A", {1, 0, 2}, -90.0f, 1.5f, 10, false);
    pile("Bad", {0, 0, 4}, 0.0f, 1.0f, -5, false);
    engine::GameObject* key = pile("Key", {0, 0, 6}, 0.0f, 1.0f, 0, true);
    engine::GameObject* road = engine::GameObject::Create("RoadMesh", root->transform());
    road->AddComponent<engine::SplineMesh>();

    stage->T();
    host.Step();
    // Of the three collectables, only the money pile worth 10 is expected as data. The pile with
    // -5 gives no entry, and the key stays an object.
    ASSERT_EQ(stage->collectableData.size(), 1u);
    const Stage::CollectableData& d = stage->collectableData[0];
    EXPECT_EQ(d.position, Vector3(1, 0, 2));
    // A yaw of -90 degrees reads back as 270, the same direction expressed as a positive angle.
    EXPECT_NEAR(d.rotation.y, 270.0f, 1e-3f);
    EXPECT_FLOAT_EQ(d.scale, 1.5f);
    EXPECT_EQ(d.amount, 10);
    // The frame above has to run before this count, so that removed children are gone. Both piles
    // and the road mesh must have left, with the key as the only child.
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), key);
}

} // namespace
