/*
 * Builds a small level order, lets a five-node strip update itself from it, and compares the
 * result with one short string per case. The levels sit in a local map that the strip reads
 * through a lookup callback, so a case needs no more than its level, its boss and diamond numbers
 * and the order's length. Describe turns the nodes into text in their stored order, which lets one
 * comparison cover visibility, kind, number and pin together.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/battle/BossUI.h"
#include "game/battle/BossUIItem.h"
#include "game/flow/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/host/HeadlessHost.h"

using namespace Game;

namespace {

// What a strip shows, node by node: "-" hidden, "B" boss, "D" diamond, else the number; "*" pinned.
std::string Describe(const BossUI& ui) {
    std::string out;
    for (const BossUIItem* item : ui.bossUIItems) {
        if (!out.empty()) out += ' ';
        // A hidden node ends here, so its kind, number and pin don't count, even if an earlier
        // update left values in them.
        if (!item->gameObject()->activeSelf()) {
            out += '-';
            continue;
        }
        switch (item->kind()) {
        case BossUIItem::Kind::Boss:
            out += 'B';
            break;
        case BossUIItem::Kind::Diamond:
            out += 'D';
            break;
        default:
            out += std::to_string(item->level());
            break;
        }
        if (item->pinned()) out += '*';
    }
    return out;
}

TEST(BossUI, StripEndsAtTheNextBossAndStopsAtThePreviousOne) {
    struct Case {
        const char* name;
        int level;
        std::vector<int> bosses;
        std::vector<int> diamonds;
        int maxLevel;
        const char* expected; // "" when the strip is hidden
    };
    // The boss takes the last node and the others count back from it: with a boss at 9 the nodes
    // are 5 to 9. A player at 5 still fits on the first node, while one at 4 would fall off the
    // strip, so it hides. The last case shows that maxLevel is exclusive: with 9, a boss at 9
    // isn't reached.
    const Case cases[] = {
        {"boss two ahead", 7, {9}, {}, 80, "5 6 7* 8 B"},
        {"previous boss hides the nodes before it", 7, {6, 9}, {}, 80, "- - 7* 8 B"},
        {"standing on the boss", 9, {9}, {}, 80, "5 6 7 8 B*"},
        {"diamond level", 7, {9}, {8}, 80, "5 6 7* D B"},
        {"boss five ahead is too far", 4, {9}, {}, 80, ""},
        {"boss at the last search step", 5, {9}, {}, 80, "5* 6 7 8 B"},
        {"order ends before the boss", 7, {9}, {}, 9, ""},
    };
    for (const Case& c : cases) {
        engine::HeadlessHost host;
        std::map<int, LevelData> levels;
        for (int n = 1; n <= 20; ++n) {
            LevelData& d = levels[n];
            // Keeps the ID apart from the position in the order, so a node that showed IDs would
            // read 205 instead of 5.
            d.levelID = 200 + n;
            for (int b : c.bosses)
                d.isBossLevel = d.isBossLevel || b == n;
            for (int k : c.diamonds)
                d.isDiamond = d.isDiamond || k == n;
        }
        BossUI* ui = engine::GameObject::Create("BossUI")->AddComponent<BossUI>();
        for (int i = 0; i < 5; ++i)
            ui->bossUIItems.push_back(engine::GameObject::Create("Node")->AddComponent<BossUIItem>());
        ui->UpdateState(c.level, c.maxLevel, [&](int n) -> const LevelData* {
            auto it = levels.find(n);
            return it == levels.end() ? nullptr : &it->second;
        });
        if (*c.expected == '\0') {
            EXPECT_FALSE(ui->isStripShown()) << c.name;
            EXPECT_EQ(Describe(*ui), "- - - - -") << c.name;
        } else {
            EXPECT_TRUE(ui->isStripShown()) << c.name;
            EXPECT_EQ(Describe(*ui), c.expected) << c.name;
        }
    }
}

} // namespace
