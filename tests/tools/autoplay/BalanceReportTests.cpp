// Folding plays into the balance table and the stretch figures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/autoplay/BalanceReport.h"

using namespace Game::Autoplay;

namespace {

// Gold and crowd follow from the level, so averages over one level stay exact: level 2 gives 20
// gold and a crowd of 2.
LevelRecord Play(int level, bool won, int lanesWon, bool boss = false) {
    LevelRecord r;
    r.played = level;
    r.levelId = 700 + level;
    r.won = won;
    r.lanesWon = lanesWon;
    r.boss = boss;
    r.goldLeft = 10 * level;
    r.crowd = level;
    return r;
}

TEST(BalanceReport, RowsAndWinRatesByStretch) {
    // Level 2 comes before level 1 here, so the level order of the rows is the fold's own work.
    const std::vector<std::pair<std::string, LevelRecord>> plays{
        {"smart", Play(2, true, 3)},    {"smart", Play(2, false, 1)},       {"careless", Play(2, false, 0)},
        {"smart", Play(1, true, 2)},    {"smart", Play(3, false, 0, true)}, {"smart", Play(3, true, 3, true)},
        {"careless", Play(1, true, 1)},
    };
    const std::vector<BalanceRow> rows = FoldRows(plays);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].level, 1) << "rows in level order";
    const BalanceRow::Bot& two = rows[1].bots.at("smart");
    EXPECT_EQ(two.plays, 2);
    EXPECT_DOUBLE_EQ(two.winRate, 0.5);
    EXPECT_DOUBLE_EQ(two.lanesWon, 2.0);
    EXPECT_TRUE(rows[2].boss);
    // Plays are pooled: smart wins 3 of 5, while averaging its row rates would give 0.667. A `to`
    // of -1 leaves the end open.
    struct Case {
        std::string bot;
        int from, to;
        bool bossOnly;
        double rate;
    } cases[] = {
        {"smart", 1, -1, false, 3.0 / 5.0}, {"smart", 2, 2, false, 0.5},     {"smart", 1, -1, true, 0.5},
        {"careless", 1, 2, false, 0.5},     {"careless", 3, -1, false, 0.0}, {"nobody", 1, -1, false, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WinRate(rows, c.bot, c.from, c.to, c.bossOnly), c.rate) << c.bot << " " << c.from;
    const std::string csv = RowsCsv(rows, {"smart", "careless"});
    // Level, id and boss flag, then plays, win rate, lanes, gold and crowd for each bot in the
    // order asked: smart's lanes are (3 + 1) / 2 = 2.00.
    EXPECT_NE(csv.find("2,702,0,2,0.500,2.00,20.0,2.00,1,0.000,0.00,20.0,2.00"), std::string::npos) << csv;
    const std::string svg = WinRateSvg(rows, {"smart", "careless"});
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

} // namespace
