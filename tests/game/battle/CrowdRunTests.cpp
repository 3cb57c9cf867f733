#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/battle/CardController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/runner/RunnerTestSupport.h"
#include "platform/core/GameObject.h"

using namespace Game;
using T = FollowerType;

namespace {

// The crowd the merge rules make of arrivals coming one by one: a newcomer pairs with
// the earliest joined follower of its kind (or, for a merged one, of its merged form),
// both leave, and the product arrives in turn at the end.
void Arrive(const MonstersManager& monsters, std::vector<T>& crowd, T kind) {
    const MonstersData::FollowerTemplate* t = monsters.GetFollowerOfType(kind);
    ASSERT_NE(t, nullptr);
    const FollowerData& d = t->followerData;
    auto partner = crowd.end();
    T product = T::None;
    if (d.canMerge && !d.isMerged) {
        partner = std::find(crowd.begin(), crowd.end(), d.baseType);
        product = d.mergedType;
    }
    if (partner == crowd.end() && d.canDiamondMerge && !d.isDiamondMerged) {
        partner = std::find(crowd.begin(), crowd.end(), d.mergedType);
        product = d.diamondMergedType;
    }
    if (partner == crowd.end()) {
        crowd.push_back(kind);
        return;
    }
    crowd.erase(partner);
    Arrive(monsters, crowd, product);
}

TEST(CrowdRun, ARealLevelsCardsBecomeTheCrowdTheyMake) {
    // The third level of the order: three card stages offering Stitcher, Muffy and Fuzzlong.
    RunnerTest::RealGame game(3);
    ASSERT_TRUE(game.reachedMenu);
    auto* monsters = dynamic_cast<MonstersManager*>(game.hub()->monstersManager);
    FollowersController* crowd = game.runner()->GetComponent<FollowersController>();
    ASSERT_NE(crowd, nullptr);
    std::vector<CardController*> found;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(found, true);
    std::vector<engine::Ref<CardController>> road(found.begin(), found.end());
    std::sort(road.begin(), road.end(),
              [](const auto& a, const auto& b) { return a->distance < b->distance; });
    ASSERT_GE(road.size(), 4u);
    int counts = 0;
    auto token = FollowersController::OnFollowerCountChanged.Subscribe([&](int) { ++counts; });

    game.TapCentre();
    game.Run(3);
    ASSERT_TRUE(game.Play(
        [&] { return game.runner()->isRoadFinished() || game.State() == GameState::FinishFail; }, 60 * 120));
    game.Run(60 * 3); // the last arrivals land and merge
    FollowersController::OnFollowerCountChanged.Unsubscribe(token);

    std::vector<T> taken, expected;
    for (const auto& card : road)
        if (card && card->isFlying()) taken.push_back(card->followerType);
    for (T kind : taken)
        Arrive(*monsters, expected, kind);
    EXPECT_GE(taken.size(), 2u) << "the pilot takes the cards it can pay for";
    // Products join when their merge completes, so a later newcomer may join before an
    // earlier pair's product: the kinds match, the joining order is the game's own.
    std::vector<T> kinds = crowd->GetFollowerTypes();
    std::sort(kinds.begin(), kinds.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(crowd->mergingCount(), 0);
    EXPECT_EQ(crowd->arrivingCount(), 0);
    EXPECT_GE(counts, static_cast<int>(taken.size()));
    // This road's offer makes at least one merge.
    EXPECT_LT(kinds.size(), taken.size());
}

} // namespace
