/*
 * Checks the content pipeline from both sides: the shipped assets must load and pass, and
 * deliberately damaged ones must yield a message naming the file, the record and the field. Damage
 * enters in three ways: text edits to a temporary copy of the assets, JSON strings handed straight
 * to the readers, and changes to records already in memory. Loader and checker write into one
 * diagnostics object, which the tests then search for the expected wording.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "game/flow/LevelController.h"
#include "persistence/RemoteConfigValues.h"

using namespace Game;
namespace fs = std::filesystem;

namespace {

TEST(ShippedContent, LoadsAndPassesTheChecker) {
    GameContent content;
    ContentDiagnostics d;
    EXPECT_TRUE(ContentLoader::Load(ContentLoader::DefaultAssetsDir(), content, d)) << d.Report();
    EXPECT_TRUE(ContentChecker::Check(content, d)) << d.Report();
    // These totals are tied to the shipped data, so adding or removing a level or follower
    // template means changing them here. The level total is larger than the 70 entries of the
    // level order, since a record need not be in that order.
    EXPECT_EQ(content.levels.size(), 80u);
    EXPECT_EQ(content.monsters.followers.size(), 34u);
    EXPECT_EQ(content.monsters.generatedFollowers.size(), 73u);
}

TEST(ShippedContent, ShapesTheOrderAsDesigned) {
    auto content = ContentTest::Shipped();
    std::vector<int32_t> order;
    LevelController::ParseLevels(RemoteConfigValues::levelOrder, order);
    // The loop and the fixed indices below rely on this length, so the test stops here if it
    // differs.
    ASSERT_EQ(order.size(), 70u);
    // The rules depend on the position in the order, not on the level id. Bosses fall on i = 8,
    // 17, 26 and so on.
    for (size_t i = 0; i < order.size(); ++i) {
        const LevelData* l = content->FindLevel(order[i]);
        ASSERT_NE(l, nullptr);
        SCOPED_TRACE(order[i]);
        // Every ninth level is a boss, and only those.
        EXPECT_EQ(l->isBossLevel, (i + 1) % 9 == 0);
        EXPECT_EQ(l->isTutorial, i < 2);
        // Lanes by position: one for i = 0 and 1, two for i = 2 to 4, three from i = 5 on. The
        // first boss, at i = 8, therefore already has three.
        EXPECT_EQ(l->finishLaneCount, i < 2 ? 1 : (i < 5 ? 2 : 3));
    }
    // Start money grows along the order.
    EXPECT_LT(content->FindLevel(order[2])->startMoney, content->FindLevel(order[40])->startMoney);
    // Growth is sampled at entries 2, 40 and 69, so neighbouring levels may still stay level or
    // dip.
    EXPECT_LT(content->FindLevel(order[40])->startMoney, content->FindLevel(order[69])->startMoney);
}

// --- broken copies ------------------------------------------------------------------

struct FileEdit {
    // Path relative to the assets folder, including any subfolder.
    const char* file;
    // Just the first occurrence is replaced. The text must be specific enough for that to land in
    // the record named by the expected message.
    const char* find;
    const char* replace; // nullptr deletes the file
};

// Gives each test a private copy of the shipped assets in the temporary folder, so that files can
// be edited or deleted without touching the real ones. A test calls Apply to damage the copy and
// LoadAndCheck to collect what is reported about it.
class BrokenContent : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The test name is part of the folder name, which keeps tests of this fixture out of each
        // other's copies.
        dir = fs::temp_directory_path() /
              ("mp-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder may remain from an interrupted run or from an earlier SetUp in the same test.
        // The copy below does not ask to overwrite, so it would fail on files that already exist.
        fs::remove_all(dir);
        fs::copy(ContentLoader::DefaultAssetsDir(), dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Damages one file of the copy: deletes it when there is no replacement text, otherwise reads
    // it whole, swaps the first match and writes it back.
    void Apply(const FileEdit& e) {
        fs::path p = dir / e.file;
        if (!e.replace) {
            fs::remove(p);
            return;
        }
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        size_t at = text.find(e.find);
        // A fatal assertion leaves this function but not the test that called it. It has to come
        // before the replace, which would throw if given npos as a position.
        ASSERT_NE(at, std::string::npos) << e.find << " not in " << e.file;
        text.replace(at, std::strlen(e.find), e.replace);
        // The temporary stream closes at the end of this statement, so the new text is on disk
        // before the loader opens the file.
        std::ofstream(p) << text;
    }
    // Runs the checker whatever the loader returned, so problems from both stages end up in one
    // result.
    ContentDiagnostics LoadAndCheck() {
        GameContent content;
        ContentDiagnostics d;
        ContentLoader::Load(dir.string(), content, d);
        ContentChecker::Check(content, d);
        return d;
    }
};

TEST_F(BrokenContent, EachFaultIsReportedWithItsFileAndField) {
    struct Case {
        FileEdit edit;
        // Text that must occur within the report. It may stop early, as the JSON parse error and
        // the position rows do, where the rest of the wording is left open.
        const char* expected;
    };
    // Bracketed indices count from 0, but the entry in a stage id message counts from 1: in
    // "TT1,S2O,TT2" the bad id is entry 2. Several rows sit right on a limit. A mergedPower of 20
    // fails because it must exceed twice the base power of 10, and a frameCount of 1 is one below
    // the lowest accepted value.
    const Case cases[] = {
        {{"levels.json", "\"startMoney\": 30,", ""},
         "levels.json: levels[0] (levelID 700).startMoney: missing"},
        {{"levels.json", "\"TT1,S20,TT2", "\"TT1,S2O,TT2"},
         "levels.json: levels[0] (levelID 700).stageIDs: stage id \"S2O\" (entry 2) is not in "
         "StagesInfo.json"},
        {{"levels.json", "{", "{{"}, "levels.json: not valid JSON: parse error at line 1"},
        {{"levels.json", "[\"Stickman\"]", "[\"Stickmen\"]"},
         "levels.json: levels[0] (levelID 700).enemyMonsters[0]: unknown monster kind \"Stickmen\""},
        {{"levels.json", "\"isBossLevel\": false", "\"isBossLevl\": false"},
         "levels.json: levels[0] (levelID 700).isBossLevl: unknown field"},
        {{"levels.json", "\"finishLaneCount\": 1", "\"finishLaneCount\": \"one\""},
         "levels.json: levels[0] (levelID 700).finishLaneCount: expected a whole number, found \"one\""},
        {{"StagesInfo.json", "{\"id\": \"S10\"", "{\"id\": \"S1_0\""},
         "StagesInfo.json: stageInfos[0].id: stage id \"S1_0\" contains \"_\""},
        {{"StagesInfo.json", "{\"id\": \"S20\"", "{\"id\": \"S10\""},
         "StagesInfo.json: stageInfos[1].id: duplicated stage id \"S10\""},
        {{"Stages/Straight10.json", "", nullptr},
         "StagesInfo.json: stageInfos[0].name: no stage template Stages/Straight10.json"},
        {{"Stages/CardStage.json", "\"side\": \"Right\"", "\"side\": \"Rigth\""},
         "Stages/CardStage.json: objects[1].side: expected \"Left\" or \"Right\", found \"Rigth\""},
        {{"Stages/MysteryGate.json", "\"Volter\"", "\"None\""},
         "Stages/MysteryGate.json: objects[0].rewards[3]: None is not a monster"},
        {{"monsters.json", "\"mergedPower\": 25,", "\"mergedPower\": 20,"},
         "monsters.json: followers[0].mergedPower: 20 must be above two base powers (20)"},
        {{"monsters.json",
          "\"type\": \"GearbotMerged\", \"baseType\": \"Gearbot\", \"canMerge\": true, \"isMerged\": true",
          "\"type\": \"GearbotMerged\", \"baseType\": \"Gearbot\", \"canMerge\": true, \"isMerged\": false"},
         "monsters.json: generatedFollowers[1].isMerged: GearbotMerged: a merged or diamond template is "
         "merged"},
        {{"environment.json", "\"arenas\": [", "\"arena\": ["}, "environment.json: arenas: missing"},
        {{"environment.json", "\"Golden Fuzzlong\"", "\"Sand Tyrant\""},
         "environment.json: arenas[1].bossName: no monster form is named \"Sand Tyrant\""},
        // The video cards: forms of the catalogue, once each, and settings a loop can play.
        {{"monsters.json", "\"cards\": [\"Valkyra\",", "\"cards\": [\"Valkyra\", \"Valkyra\","},
         "monsters.json: videoCards.cards[1]: Valkyra is listed twice"},
        {{"monsters.json", "\"cards\": [\"Valkyra\",", "\"cards\": [\"GearbotDiamondMerged\","},
         "monsters.json: videoCards.cards[0]: unknown monster kind \"GearbotDiamondMerged\""},
        {{"monsters.json", "\"cards\": [\"Valkyra\",", "\"cards\": [\"None\","},
         "monsters.json: videoCards.cards[0]: None is no card of the catalogue"},
        {{"monsters.json", "\"frameCount\": 16,", "\"frameCount\": 1,"},
         "monsters.json: videoCards.frameCount: must be 2 to 64, found 1"},
        {{"monsters.json", "\"motion\": \"Idle\",", "\"motion\": \"Dance\","},
         "monsters.json: videoCards.motion: unknown motion \"Dance\""},
        {{"monsters.json", "\"useVideoCards\": true,", "\"useVideoCard\": true,"},
         "monsters.json: videoCards.useVideoCard: unknown field"},
        // Numbers are bounded above as well as below, and finite.
        {{"levels.json", "\"moneyMultiplier\": 1.0,", "\"moneyMultiplier\": 1e308,"},
         "levels.json: levels[0] (levelID 700).moneyMultiplier: expected a number from -1000000 to 1000000, "
         "found 1e+308"},
        {{"levels.json", "\"moneyMultiplier\": 1.0,", "\"moneyMultiplier\": 250,"},
         "levels.json: levels[0] (levelID 700).moneyMultiplier: must be above 0 and at most 100"},
        {{"levels.json", "\"startMoney\": 30,", "\"startMoney\": 2000000000,"},
         "levels.json: levels[0] (levelID 700).startMoney: expected a whole number from -1000000 to 1000000, "
         "found 2000000000"},
        {{"monsters.json", "\"power\": 10,", "\"power\": 2147483647,"},
         "monsters.json: followers[0].power: expected a whole number from -1000000 to 1000000, found "
         "2147483647"},
        {{"Stages/CardStage.json", "\"amount\": 10}", "\"amount\": 1000000000}"},
         "Stages/CardStage.json: collectables[0].amount: expected a whole number from -1000000 to 1000000, "
         "found 1000000000"},
        {{"Stages/CardStage.json", "\"position\": [0, 0.0, 2.0]", "\"position\": [0, 0.0, 1e39]"},
         "Stages/CardStage.json: collectables[0].position: expected [x, y, z] within 1000000, found"},
        // Every key is known, at the top of a file too, and notes are text.
        {{"levels.json", "\"levels\": [", "\"level\": [], \"levels\": ["},
         "levels.json: level: unknown field"},
        {{"levels.json", "\"note\": \"", "\"note\": 5, \"oldNote\": \""},
         "levels.json: levels[0] (levelID 700).note: expected a text, found 5"},
        // The audio content the game reads.
        {{"audio/sounds.json", "\"sounds\"", "\"sound\""},
         "audio/sounds.json: sounds: expected an object with a \"sounds\" object"},
        {{"audio/sounds.json", "\"duration\": 0.42,", "\"duration\": 1e9,"},
         "audio/sounds.json: sound \"coin\": field \"duration\": expected a number"},
        {{"audio/sounds.json", "", nullptr}, "audio/sounds.json: file not found"},
        {{"audio/effects.json", "\"sound\": \"coin\"", "\"sound\": \"coins\""},
         "audio/effects.json: effects.CollectGood.sound: unknown sound \"coins\" (not in audio/sounds.json)"},
        {{"audio/effects.json", "\"CollectGood\":", "\"CollectGod\":"},
         "audio/effects.json: effects.CollectGod: unknown effect kind"},
        {{"audio/effects.json", "\"volume\": 0.6,", "\"volume\": \"loud\","},
         "audio/effects.json: effects.CollectGood.volume: expected a number, found \"loud\""},
        {{"audio/effects.json", "\"footstep_2\"", "\"footstep_9\""},
         "audio/effects.json: footsteps[1]: unknown sound \"footstep_9\""},
        {{"audio/effects.json", "\"footstepSpeed\"", "\"footstepSped\""},
         "audio/effects.json: footstepSped: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Called by hand to restore a fresh copy for each row; otherwise the damage from earlier
        // rows would pile up and could hide the fault being tested. On the first row it repeats
        // what the test framework has just done.
        SetUp();
        Apply(c.edit);
        ContentDiagnostics d = LoadAndCheck();
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}

// A problem the loader and the checker both see is printed once.
TEST_F(BrokenContent, EachProblemIsReportedOnce) {
    // The files are left undamaged here. The fault comes from the environment text below, which
    // replaces what was loaded.
    GameContent content;
    ContentDiagnostics d;
    ContentLoader::Load(dir.string(), content, d);
    // The reader reports the empty arena list at once, and the checker finds the same empty list
    // in the content afterwards. Both write to the same diagnostics, which has to keep a single
    // entry.
    ContentLoader::ReadEnvironment("{\"levelsToUnlockArenas\": {}, \"arenas\": [], \"roadMeshes\": []}",
                                   "environment.json", content.environment, d);
    ContentChecker::Check(content, d);
    std::map<std::string, int> seen;
    for (const ContentDiagnostics::Problem& p : d.problems())
        ++seen[ContentDiagnostics::Format(p)];
    // Indexing the map gives 0 for a line that was not reported, so this catches a lost message as
    // well as a doubled one.
    EXPECT_EQ(seen["environment.json: arenas: the finish needs at least one arena"], 1) << d.Report();
    for (const auto& [line, times] : seen)
        EXPECT_EQ(times, 1) << line;
}

// Feeds JSON text straight to the readers, without files or the checker. Wrong shapes at each
// depth, from the top-level value down to a single field, must come back as diagnostics and not as
// exceptions.
TEST(ContentLoader, MalformedFilesAreReportedNeverFatal) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The prefix shows how far the record was understood. When levelID itself is bad the message
    // says just levels[0]; once the id is read it becomes levels[0] (levelID 3).
    const Case levels[] = {
        {"[]", "levels.json: expected an object"},
        {"{\"levels\": {}}", "levels.json: levels: expected a list"},
        {"{\"levels\": [1]}", "levels.json: levels[0]: expected an object, found 1"},
        {"{\"levels\": [{\"levelID\": 1.5}]}",
         "levels.json: levels[0].levelID: expected a whole number, found 1.5"},
        {"{\"levels\": [{\"levelID\": 3, \"enemyMonsters\": [90]}]}",
         "levels.json: levels[0] (levelID 3).enemyMonsters[0]: monster kind number 90 is outside 0..73"},
        {"{\"levels\": [{\"levelID\": 3, \"cardStageData\": [{\"leftMonster\": true}]}]}",
         "levels.json: levels[0] (levelID 3).cardStageData[0].leftMonster: expected a monster kind name, "
         "found true"},
    };
    for (const Case& c : levels) {
        ContentDiagnostics d;
        std::vector<LevelData> out;
        ContentLoader::ReadLevels(c.json, "levels.json", out, d);
        EXPECT_TRUE(d.Contains(c.expected)) << c.json << "\n" << d.Report();
    }
    // The first row has one point with two numbers and one with three, and the message must pick
    // out the short one. The other two rows have a valid spline, so that the fault lies in the
    // object or the pile.
    const Case stages[] = {
        {"{\"id\": \"X\", \"spline\": {\"points\": [[0, 0], [0, 0, 5]]}}",
         "Stages/X.json: spline.points[0]: expected [x, y, z], found [0,0]"},
        {"{\"id\": \"X\", \"spline\": {\"points\": [[0, 0, 0], [0, 0, 5]]}, \"objects\": [{\"kind\": "
         "\"Lava\", "
         "\"position\": [0, 0, 0]}]}",
         "Stages/X.json: objects[0].kind: unknown object kind \"Lava\""},
        {"{\"id\": \"X\", \"spline\": {\"points\": [[0, 0, 0], [0, 0, 5]]}, \"collectables\": "
         "[{\"position\": "
         "[0, 0, 1], \"amount\": -5}]}",
         "Stages/X.json: collectables[0].amount: a money pile's amount must be above 0"},
    };
    for (const Case& c : stages) {
        ContentDiagnostics d;
        StageTemplate out;
        // The template id and the file name are passed separately from the text; the messages are
        // built on the file name.
        ContentLoader::ReadStageTemplate(c.json, "X", "Stages/X.json", out, d);
        EXPECT_TRUE(d.Contains(c.expected)) << c.json << "\n" << d.Report();
    }
    // One diagnostics object serves both readers below, since each check looks for its own line
    // and ignores the others.
    ContentDiagnostics d;
    MonstersData monsters;
    // This single follower has two faults, an unknown body shape and no cost. Both must be
    // reported, so the reader has to carry on after the first.
    ContentLoader::ReadMonsters("{\"followers\": [{\"type\": \"Gearbot\", \"model\": {\"body\": \"Cube\"}}]}",
                                "monsters.json", monsters, d);
    EXPECT_TRUE(d.Contains("monsters.json: followers[0].model.body: unknown body shape \"Cube\""))
        << d.Report();
    EXPECT_TRUE(d.Contains("monsters.json: followers[0].cost: missing"));
    EnvironmentContent env;
    // Two separate faults again: "x1" is not a number and so cannot be a level id, and the arena
    // list is empty.
    ContentLoader::ReadEnvironment(
        "{\"levelsToUnlockArenas\": {\"x1\": 1}, \"arenas\": [], \"roadMeshes\": []}", "environment.json",
        env, d);
    EXPECT_TRUE(d.Contains("environment.json: levelsToUnlockArenas.x1: the key must be a level id"))
        << d.Report();
    EXPECT_TRUE(d.Contains("environment.json: arenas: the finish needs at least one arena"));
}

// Cross-references that need a record changed rather than a text edited.
TEST(ContentChecker, ReportsBrokenCrossReferences) {
    const GameContent& shipped = *ContentTest::Shipped();
    struct Case {
        const char* expected;
        // Changes a private copy of the shipped content so that one reference or rule no longer
        // holds.
        std::function<void(GameContent&)> breakIt;
        // Rows that give no order use the shipped one. The row with "700, 999" supplies its own
        // and leaves the content alone, because there the fault lies in the settings.
        std::string levelOrder = RemoteConfigValues::levelOrder;
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would be lost. An unknown id falls back to the first level, so the wrong record is
    // edited and the expected message does not appear.
    auto level = [](GameContent& c, int id) -> LevelData& {
        for (LevelData& l : c.levels)
            if (l.levelID == id) return l;
        return c.levels.front();
    };
    const Case cases[] = {
        {"levels.json: levels[0] (levelID 700).cardStageData: 1 records for 2 card stages",
         [&](GameContent& c) { level(c, 700).cardStageData.pop_back(); }},
        {"levels.json: levels[8] (levelID 808).finishLaneCount: a boss level has three lanes",
         [&](GameContent& c) {
             // Lanes and enemies are cut to two together. The counts still agree with each other,
             // so the rule that a boss level has three lanes is the one being broken.
             level(c, 808).finishLaneCount = 2;
             level(c, 808).enemyMonsters.resize(2);
         }},
        {"levels.json: levels[2] (levelID 202).enemyMonsters: 1 enemies for 2 lanes",
         [&](GameContent& c) { level(c, 202).enemyMonsters.resize(1); }},
        {"levels.json: levels[8] (levelID 808).bossMonster: None is not a monster",
         [&](GameContent& c) { level(c, 808).bossMonster = FollowerType::None; }},
        {"levels.json: levels[0] (levelID 700).cardStageData[0].leftMonster: road cards are base kinds",
         [&](GameContent& c) { level(c, 700).cardStageData[0].leftMonster = FollowerType::GearbotMerged; }},
        {"remote settings: levelOrder: level id 999 has no record in levels.json", [](GameContent&) {},
         "700, 999"},
        {"monsters.json: generatedFollowers: no follower template of ScalderDiamondMerged",
         [](GameContent& c) {
             // Removes each template of this type, so that the kind has none left to be found.
             std::erase_if(c.monsters.generatedFollowers, [](const MonstersData::FollowerTemplate& t) {
                 return t.followerData.type == FollowerType::ScalderDiamondMerged;
             });
         }},
        {"environment.json: levelsToUnlockArenas.5: no level record with this id",
         [](GameContent& c) { c.environment.levelsToUnlockArenas[5] = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each row starts from a new copy, because the shipped content is shared by all tests of
        // the run and must stay unchanged.
        GameContent broken = shipped;
        c.breakIt(broken);
        ContentDiagnostics d;
        // This overload takes the level order and the repeating levels as arguments, which lets a
        // row test settings that differ from the shipped ones.
        EXPECT_FALSE(ContentChecker::Check(broken, c.levelOrder, RemoteConfigValues::repeatingLevels, d));
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}

} // namespace
