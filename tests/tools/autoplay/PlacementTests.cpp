// Which hand card the bot puts on which lane.
#include <gtest/gtest.h>

#include <vector>

#include "tools/autoplay/Placement.h"

using namespace Game::Autoplay;

namespace {

int Wins(const std::vector<int>& hand, const std::vector<int>& enemies, const std::vector<int>& pick) {
    int wins = 0;
    for (size_t i = 0; i < pick.size(); ++i)
        wins += hand[static_cast<size_t>(pick[i])] > enemies[i] ? 1 : 0;
    return wins;
}

TEST(Placement, BestAssignmentWinsTheMostLanes) {
    struct Case {
        std::vector<int> hand, enemies;
        int wins;
        std::vector<int> pick; // empty: any pick with that many wins
    } cases[] = {
        // The strongest card is kept for the strongest enemy, not spent on the first lane.
        {{30, 10, 20}, {5, 25, 15}, 3, {1, 0, 2}},
        // A lane that cannot be won takes the weakest card; the others are won.
        {{12, 40, 8}, {50, 10, 30}, 2, {2, 0, 1}},
        // Equal power is a draw, never a win.
        {{10, 10}, {10, 9}, 1, {}},
        // A bigger hand: the cheapest winners are used.
        {{5, 100, 21, 31, 11}, {10, 20, 30}, 3, {4, 2, 3}},
        // One lane.
        {{3, 7}, {5}, 1, {1}},
    };
    for (const Case& c : cases) {
        const std::vector<int> pick = BestAssignment(c.hand, c.enemies);
        ASSERT_EQ(pick.size(), c.enemies.size());
        EXPECT_EQ(Wins(c.hand, c.enemies, pick), c.wins);
        if (!c.pick.empty()) {
            EXPECT_EQ(pick, c.pick);
        }
        std::vector<int> sorted = pick;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a card used twice";
    }
    EXPECT_TRUE(BestAssignment({10}, {1, 2}).empty()) << "fewer cards than lanes";
}

TEST(Placement, StrongestAndHandOrder) {
    EXPECT_EQ(Strongest({4, 9, 1, 9, 6}, 3), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Strongest({4, 9}, 3), (std::vector<int>{1, 0}));
    EXPECT_EQ(InHandOrder(5, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(InHandOrder(2, 3), (std::vector<int>{0, 1}));
}

} // namespace
