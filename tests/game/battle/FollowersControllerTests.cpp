/*
 * Drives the crowd of the main scene and checks how followers arrive, take slots, merge, start
 * effects and decide whether a run fails. A test adds followers through crowd(), advances time
 * with Run and then reads kinds, slots and counters back. An added follower holds a slot at once,
 * counts only after landing, and may then pair with an earlier one of its kind, the product taking
 * the earlier one's slot. The events are static, so SetUp subscribes and TearDown unsubscribes;
 * tests with several cases call that pair themselves between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/ParticlePool.h"
#include "game/battle/CrowdTestSupport.h"
#include "game/battle/MonsterParticlePools.h"
#include "game/progression/MissionsController.h"
#include "game/runner/PlayerController.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

using namespace Game;
using T = FollowerType;

namespace {

class Crowd : public CrowdTest::MainScene {
protected:
    // Grows by one entry per count change. SetUp does not clear it, nor spawned or reports, so a
    // test that restarts the scene has to reset what it reads.
    std::vector<int> counts;
    int spawned = 0;
    engine::EventToken countToken, spawnToken;

    void SetUp() override {
        CrowdTest::MainScene::SetUp();
        // A failed assertion here leaves SetUp only, before anything is subscribed.
        ASSERT_NE(crowd(), nullptr);
        countToken =
            FollowersController::OnFollowerCountChanged.Subscribe([this](int n) { counts.push_back(n); });
        spawnToken = FollowersController::OnNewFollowerSpawned.Subscribe([this] { ++spawned; });
        missionToken = MissionsController::OnMissionProgress.Subscribe([this](Mission::MissionType t) {
            if (t == watched) ++reports;
        });
    }
    void TearDown() override {
        // The lambdas capture this and the events outlive the fixture, so a subscription left
        // behind would call into a dead object, or count twice after a restart within one test.
        FollowersController::OnFollowerCountChanged.Unsubscribe(countToken);
        FollowersController::OnNewFollowerSpawned.Unsubscribe(spawnToken);
        MissionsController::OnMissionProgress.Unsubscribe(missionToken);
        CrowdTest::MainScene::TearDown();
    }
    // Brings the kinds in one after another, each settled (landed and merged) before the next.
    void Settle(const std::vector<T>& kinds) {
        for (T k : kinds) {
            crowd()->AddFollower(k);
            Run(2.0f);
        }
    }
    // The slot each follower stands in, in crowd order.
    std::vector<int> Slots() const {
        std::vector<int> out;
        for (const FollowerController* f : crowd()->followers())
            out.push_back(f->crowdSlot);
        return out;
    }
    // Shows the missions page holding a mission of this type and counts its progress reports.
    void WatchMission(Mission::MissionType type) {
        MissionsController* missions = hub()->missionsController;
        // Tries claimed counts 0, 5, 10 up to 35, rebuilding the active missions for each, and
        // stops at the first page that holds the type. The stored claimed count stays at that
        // page, so the mission remains active for the rest of the case.
        for (int page = 0; page < 40; page += 5) {
            PlayerPrefKeys::SetRewardsClaimedCount(page);
            missions->UpdateMissions();
            for (const Mission* m : missions->activeMissions())
                if (m->missionType == type) {
                    watched = type;
                    return;
                }
        }
        // FAIL returns from this helper but not from the calling test, which goes on with its own
        // checks.
        FAIL() << "no missions page holds the type";
    }
    // Compared inside the subscription made in SetUp, so changing it redirects the counting
    // without subscribing again.
    Mission::MissionType watched = Mission::MissionType::CollectCards;
    int reports = 0;
    engine::EventToken missionToken;
};

// Each case settles a starting crowd, adds one newcomer and compares the final crowd. In the slot
// case Gearbot holds 0 and Scalder 1; the new Gearbot merges with the one in 0, and the product
// joins last in crowd order but stands in 0, hence slots {1, 0}. In the chain case the two
// Scalders make a ScalderMerged in slot 1, which then merges with the one in slot 0.
TEST_F(Crowd, MergeRulesPickTheEarliestPartnerAndKeepItsSlot) {
    using M = Mission::MissionType;
    struct Case {
        const char* what;
        std::vector<T> crowd;
        T newcomer;
        std::vector<T> after;
        std::vector<int> slots; // of the followers after, in crowd order
        M mission;
        int reports; // progress reports of that mission for the newcomer
    };
    const Case cases[] = {
        {"two of a kind merge",
         {T::Gearbot},
         T::Gearbot,
         {T::GearbotMerged},
         {0},
         M::CollectGoldenMonsters,
         1},
        {"two merged make the diamond",
         {T::ScalderMerged},
         T::ScalderMerged,
         {T::ScalderDiamondMerged},
         {0},
         M::CollectDiamondMonsters,
         1},
        {"the product stands in its partner's slot",
         {T::Gearbot, T::Scalder},
         T::Gearbot,
         {T::Scalder, T::GearbotMerged},
         {1, 0},
         M::CollectGoldenMonsters,
         1},
        {"a kind without a merged form never merges",
         {T::Stickman},
         T::Stickman,
         {T::Stickman, T::Stickman},
         {0, 1},
         M::CollectGoldenMonsters,
         0},
        {"a base kind does not merge with the merged form",
         {T::ScalderMerged, T::Fuzzlong},
         T::Scalder,
         {T::ScalderMerged, T::Fuzzlong, T::Scalder},
         {0, 1, 2},
         M::CollectDiamondMonsters,
         0},
        {"chain: the product merges on arrival",
         {T::ScalderMerged, T::Scalder},
         T::Scalder,
         {T::ScalderDiamondMerged},
         {0},
         M::CollectDiamondMonsters,
         1},
    };
    bool first = true;
    for (const Case& c : cases) {
        // The framework has already run SetUp for the first case and will run TearDown after the
        // last, so the restart belongs only between cases.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Settle(c.crowd);
        WatchMission(c.mission);
        // Drops whatever was counted while the crowd settled or in the case before, leaving the
        // newcomer's reports alone.
        reports = 0;
        crowd()->AddFollower(c.newcomer);
        // Has to cover the longest case, the chain: one landing followed by two merges. The zero
        // merging and arriving counts below confirm that nothing is still under way.
        Run(4.0f);
        EXPECT_EQ(crowd()->GetFollowerTypes(), c.after) << c.what;
        EXPECT_EQ(Slots(), c.slots) << c.what;
        EXPECT_EQ(reports, c.reports) << c.what;
        EXPECT_EQ(crowd()->mergingCount(), 0) << c.what;
        EXPECT_EQ(crowd()->arrivingCount(), 0) << c.what;
        // Free slots are exactly the ones nobody stands in.
        for (int slot = 0; slot < 6; ++slot) {
            // For slots {1, 0} this expects 0 and 1 taken and 2 to 5 free, so the slot the
            // newcomer held before merging must have been released.
            bool used = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_EQ(crowd()->IsSlotFree(slot), !used) << c.what << " slot " << slot;
        }
    }
}

// Brackets the landing between 0.5 s and 0.7 s after AddFollower: no count event before it,
// exactly one after it.
TEST_F(Crowd, NewcomersCountOnlyOnceLandedAndMergesRaiseNoSpawn) {
    crowd()->AddFollower(T::Gearbot);
    EXPECT_FALSE(crowd()->IsSlotFree(0)); // the slot is held from the start
    EXPECT_EQ(crowd()->GetFollowerCount(), 0);
    Run(0.5f);
    EXPECT_TRUE(counts.empty());
    Run(0.2f);
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(spawned, 1);
    crowd()->AddFollower(T::Gearbot);
    Run(4.0f);
    // The newcomer joins (2), the pair merges and the product joins (1); only the newcomer spawned.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(spawned, 2);
}

TEST_F(Crowd, OverlappingNewcomersOfOneKindNeverShareAPartner) {
    // Three Gearbots land within one merge time of each other: the first two pair up,
    // the third finds its would-be partner promised and stays.
    crowd()->AddFollower(T::Gearbot);
    // Lets the first Gearbot land and become a possible partner before the other two follow 0.2 s
    // apart.
    Run(2.0f);
    crowd()->AddFollower(T::Gearbot);
    Run(0.2f);
    crowd()->AddFollower(T::Gearbot);
    Run(5.0f);
    std::vector<T> kinds = crowd()->GetFollowerTypes();
    // Sorting by enum value makes the comparison independent of the order in which the product
    // joins.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<T>{T::Gearbot, T::GearbotMerged}));
    EXPECT_EQ(crowd()->mergingCount(), 0);
    // Four within the same window: each pairs with the earliest joined unpromised one
    // (the second with the first, the fourth with the third); two products, nothing lost
    // or doubled, each in its partner's slot.
    TearDown();
    SetUp();
    // The four start 0.1 s apart, less than a landing takes, so all are in the air together and
    // hold slots 0 to 3. The products end in 0 and 2, and slots 1 and 3 become free again.
    for (int i = 0; i < 4; ++i) {
        crowd()->AddFollower(T::Gearbot);
        Run(0.1f);
    }
    Run(6.0f);
    EXPECT_EQ(crowd()->GetFollowerTypes(), (std::vector<T>{T::GearbotMerged, T::GearbotMerged}));
    std::vector<int> slots = Slots();
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 2}));
    EXPECT_TRUE(crowd()->IsSlotFree(1));
    EXPECT_TRUE(crowd()->IsSlotFree(3));
}

TEST_F(Crowd, FullSlotsDropTheArrival) {
    // Capacity is the number of follower positions in the scene, so the test follows the scene's
    // own layout.
    const int capacity = static_cast<int>(crowd()->followerPositions.size());
    ASSERT_GT(capacity, 0);
    // Stickman has no merged form, so no two of them merge and give a slot back; the crowd really
    // fills up.
    for (int i = 0; i < capacity; ++i)
        crowd()->AddFollower(T::Stickman);
    Run(1.0f);
    EXPECT_EQ(crowd()->GetFollowerCount(), capacity);
    EXPECT_EQ(crowd()->FindFirstEmptyIndex(), -1);
    // With no free slot there is no index to look up, so the position falls back to zero. Callers
    // can tell a full crowd by -1 or CanTakeFollower, not by the position alone.
    EXPECT_EQ(crowd()->GetNextFollowerPosition(), engine::Vector3::zero());
    EXPECT_FALSE(crowd()->CanTakeFollower());
    crowd()->AddFollower(T::Gearbot);
    // Checked before any time passes: the extra follower is refused inside AddFollower and never
    // starts to arrive.
    EXPECT_EQ(crowd()->arrivingCount(), 0);
    Run(1.0f);
    EXPECT_EQ(crowd()->GetFollowerCount(), capacity);
}

// Effects of a kind playing now, by the name of the pooled effect.
int Playing(const char* name) {
    // Looks through all particle systems of the current render world, so copies of one effect
    // playing at the same moment are each counted.
    int n = 0;
    for (engine::ParticleSystem* ps : engine::RenderWorld::Get()->particleSystems())
        if (ps->isPlaying() && ps->gameObject()->name() == name) ++n;
    return n;
}

// On Low neither the landing nor the golden product may play its effect, while on Mid each plays
// exactly once.
TEST_F(Crowd, SpawnEffectsFollowTheGraphicsQuality) {
    struct Case {
        GraphicQuality quality;
        int landings, golden;
    };
    const Case cases[] = {{GraphicQuality::Low, 0, 0}, {GraphicQuality::Mid, 1, 1}};
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // The quality is static. It is set after the restart and before the first follower is
        // added, so it holds for both effects of the case.
        GraphicQualityController::graphicQuality = c.quality;
        crowd()->AddFollower(T::Gearbot);
        Run(0.7f); // just landed
        EXPECT_EQ(Playing("ActivationEffect"), c.landings) << static_cast<int>(c.quality);
        // Completes 2 s since the first Gearbot was added, the settling time used elsewhere, so it
        // can serve as a partner for the second.
        Run(1.3f);
        crowd()->AddFollower(T::Gearbot);
        Run(1.75f); // landed, merged, and the product is rising
        EXPECT_EQ(Playing("GoldenSpawnEffect"), c.golden) << static_cast<int>(c.quality);
    }
}

// The limit is the level's finish lane count: one follower fewer fails, exactly as many does not.
// The failure comes about 2 s after the last road piece is entered, which the waits of 1.9 s and
// then 0.2 s enclose.
TEST_F(Crowd, TooSmallACrowdAtTheLastRoadPieceFailsForMissingCards) {
    struct Case {
        int followers;
        bool fails;
    };
    const int lanes = levels()->activeLevelData->finishLaneCount;
    // Keeps the smaller case, lanes - 1, from going below zero; with a single lane it means an
    // empty crowd.
    ASSERT_GE(lanes, 1);
    const Case cases[] = {{lanes - 1, true}, {lanes, false}};
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        int notEnough = 0;
        engine::EventToken token = GameplayController::OnFailNotEnoughCards.Subscribe([&] { ++notEnough; });
        // Gameplay has to be started before the last road piece is announced.
        GameManager::Instance->CheckConnectionAndStartGameplay();
        for (int i = 0; i < c.followers; ++i)
            crowd()->AddFollower(T::Stickman);
        // Followers count only once landed, so they get a second before the crowd size matters.
        Run(1.0f);
        PlayerController::OnEnteredLastSpline.Raise();
        Run(1.9f);
        EXPECT_EQ(notEnough, 0) << c.followers; // not before 2 s
        Run(0.2f);
        EXPECT_EQ(notEnough, c.fails ? 1 : 0) << c.followers;
        // The lambda refers to notEnough, which ends with this loop pass, so the subscription must
        // end here too.
        GameplayController::OnFailNotEnoughCards.Unsubscribe(token);
    }
}

} // namespace

namespace {

// With n animations unlocked the punch blend takes the whole values 0 to n: just 0 for none, and
// 0, 1 and 2 for two.
TEST_F(Crowd, PunchesPickAmongTheUnlockedMonsterAnimations) {
    crowd()->AddFollower(T::Gearbot);
    // A follower enters followers() when it lands; without this wait front() would be called on an
    // empty list.
    Run(1.0f);
    FollowerController* f = crowd()->followers().front();
    ASSERT_NE(f->animator, nullptr);
    struct Case {
        int unlocked;
        std::vector<float> seen;
    };
    for (const Case& c : {Case{0, {0}}, Case{2, {0, 1, 2}}}) {
        Prefs::SetInt(PlayerPrefKeys::MonsterAnimationGift, c.unlocked);
        std::vector<float> seen;
        // Random picks need many draws: if three values are equally likely, sixty punches almost
        // surely show each of them.
        for (int i = 0; i < 60; ++i) {
            f->AnimatePunch();
            float v = f->animator->GetFloat("PunchBlend");
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
            host->Step();
        }
        // Values are collected in the order they first appear, so they are sorted before the
        // comparison.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.seen) << c.unlocked;
    }
}

} // namespace
