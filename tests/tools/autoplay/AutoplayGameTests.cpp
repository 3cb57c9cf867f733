// The bot plays the real game from fresh stores on the headless host: what the
// per-level records add up to is what the game stored and reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "content/GameContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/progression/MissionsController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "services/analytics/Analytics.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/HeadlessGame.h"

using namespace Game;
using namespace Game::Autoplay;

namespace {

LevelController* Levels() {
    return dynamic_cast<LevelController*>(GameManager::Instance->gameplayController->levelController);
}

int Progressions(Analytics::ProgressionStatus status, int level) {
    const std::string name = std::to_string(level);
    int n = 0;
    for (const Analytics::Event& e : Analytics::Events())
        n += e.kind == Analytics::Event::Kind::Progression && e.status == status && e.name == name ? 1 : 0;
    return n;
}

// The stored progress of the first active mission of a type (0 to 1), or -1 when none is active.
float MissionProgress(MissionType type, int& amount) {
    for (const Mission* m : GameManager::Instance->gameplayController->missionsController->activeMissions())
        if (m->missionType == type) {
            amount = m->amount;
            return Prefs::GetFloat(PlayerPrefKeys::MissionCompletionKey(m->id), 0.0f);
        }
    return -1.0f;
}

TEST(AutoplayGame, TwentyLevelsFromAFreshStoreAddUpToWhatTheGameStored) {
    HeadlessGame::FreshStores(1);
    HeadlessGame game(ContentTest::Shipped(), 1);
    engine::HeadlessHost& host = game.host();
    AutoplaySession session(AutoplayBot::Policy::Smart, 1, host.input(), [&] { host.Step(); });
    ASSERT_TRUE(session.WaitForMenu());

    std::vector<LevelRecord> records;
    int won = 0, gems = 0, cards = 0;
    while (Save::LevelSaveData::GetLevel() <= 20 && records.size() < 40) {
        const int number = Save::LevelSaveData::GetLevel();
        const LevelData* expected = Levels()->GetLevel(number);
        ASSERT_NE(expected, nullptr);
        const LevelRecord r = session.PlayLevel();
        ASSERT_FALSE(r.stuck) << FormatLine(r);
        records.push_back(r);
        // The level the order puts at this number, boss levels included, is the one played.
        EXPECT_EQ(r.played, number);
        EXPECT_EQ(r.levelId, expected->levelID) << FormatLine(r);
        EXPECT_EQ(r.boss, expected->isBossLevel) << "level " << number;
        won += r.won ? 1 : 0;
        gems += r.gems;
        cards += r.cardsTaken;
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1 + won) << "after level " << number;
        EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), gems) << "after level " << number;
        int amount = 0;
        const float collect = MissionProgress(MissionType::CollectCards, amount);
        if (collect >= 0.0f) {
            EXPECT_NEAR(collect, std::min(1.0f, static_cast<float>(cards) / static_cast<float>(amount)),
                        1e-4f)
                << "after level " << number;
        }
        EXPECT_GE(r.lanesWon, r.won ? 1 : 0);
        EXPECT_EQ(r.gems > 0, r.won) << "gems are paid for won levels";
    }
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 21);
    EXPECT_GT(std::count_if(records.begin(), records.end(), [](const LevelRecord& r) { return r.boss; }), 0);

    // Analytics holds a start for every level played and a complete or a fail for each.
    for (int n = 1; n <= 20; ++n) {
        int plays = 0, wins = 0;
        for (const LevelRecord& r : records)
            if (r.played == n) {
                ++plays;
                wins += r.won ? 1 : 0;
            }
        EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Start, n), plays) << "level " << n;
        EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Complete, n), wins) << "level " << n;
        EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Fail, n), plays - wins) << "level " << n;
    }
}

} // namespace

// A level the bot cannot win is retried, still steering for cards on every try, and after
// the third loss passed for a rewarded video watched to its end.
TEST(AutoplayGame, AHopelessLevelIsRetriedThenPassedForAVideo) {
    auto content = std::make_shared<GameContent>(*ContentTest::Shipped());
    const int number = 3; // the first level with two lanes
    LevelData& level = content->levels[static_cast<size_t>(number - 1)];
    ASSERT_FALSE(level.isTutorial);
    for (FollowerType& e : level.enemyMonsters)
        e = FollowerType::JadessaDiamondMerged; // beyond any hand of this road
    HeadlessGame::FreshStores(number);
    HeadlessGame game(content, 1);
    engine::HeadlessHost& host = game.host();
    AutoplaySession session(AutoplayBot::Policy::Smart, 1, host.input(), [&] { host.Step(); });
    ASSERT_TRUE(session.WaitForMenu());

    for (int attempt = 1; attempt <= 3; ++attempt) {
        const LevelRecord r = session.PlayLevel();
        ASSERT_FALSE(r.stuck) << FormatLine(r);
        EXPECT_EQ(r.played, number) << "attempt " << attempt;
        EXPECT_FALSE(r.won) << "attempt " << attempt;
        EXPECT_GE(r.cardsTaken, level.finishLaneCount) << "attempt " << attempt << " steered for cards";
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), attempt < 3 ? number : number + 1)
            << "after attempt " << attempt;
    }
    const auto& events = Analytics::Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const Analytics::Event& e) {
                                return e.kind == Analytics::Event::Kind::Design && e.name == "FailRewarded";
                            }),
              1);
}
