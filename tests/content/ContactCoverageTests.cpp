/*
 * Checks that the levels a player meets contain each kind of road contact, by running the coverage
 * check over three inputs: the shipped content, a single tutorial level, and a copy whose money
 * piles are spoiled. Each run collects into its own diagnostics, so messages from one cannot
 * satisfy another.
 */
#include <gtest/gtest.h>

#include "content/ContactCoverage.h"
#include "content/ContentTestSupport.h"
#include "persistence/RemoteConfigValues.h"

using namespace Game;

namespace {

TEST(ContactCoverage, EveryRoadContactOccursInAPlayedLevelAndAMissingOneIsNamed) {
    const GameContent& shipped = *ContentTest::Shipped();
    ContentDiagnostics all;
    ContactCoverage::Check(shipped, RemoteConfigValues::levelOrder, RemoteConfigValues::repeatingLevels, all);
    EXPECT_TRUE(all.ok()) << all.Report();

    // Only the first tutorial played: everything it lacks is named, what it has is not.
    ContentDiagnostics first;
    // The empty repeating list leaves level 700 as the sole source of contacts.
    ContactCoverage::Check(shipped, "700", "", first);
    for (const char* kind : {"Key", "Obstacle", "SpeedArea", "MysteryGate", "MoneyPlatform",
                             "UpgradableStand", "RoadsideAttacker"})
        EXPECT_TRUE(
            first.Contains("levels.json: stageIDs: no played level has a \"" + std::string(kind) + "\""))
            << kind << "\n"
            << first.Report();
    for (const char* kind : {"CardSlot", "Tutorial"})
        EXPECT_FALSE(first.Contains("\"" + std::string(kind) + "\"")) << kind;
    EXPECT_FALSE(first.Contains("money pile"));

    // Levels whose piles are all bad or empty give no money pile.
    GameContent poor = shipped;
    // Negating turns a positive amount negative and leaves zero at zero, so no pile counts. The
    // edit is made on a copy because the shipped content is shared between tests.
    for (StageTemplate& s : poor.stageTemplates)
        for (Stage::CollectableData& c : s.collectables)
            c.amount = -c.amount;
    ContentDiagnostics none;
    ContactCoverage::Check(poor, RemoteConfigValues::levelOrder, RemoteConfigValues::repeatingLevels, none);
    EXPECT_TRUE(none.Contains("no played level has a money pile")) << none.Report();
}

} // namespace
