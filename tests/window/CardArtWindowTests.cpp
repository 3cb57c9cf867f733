// The card pictures in a real window: painted before any frame can show them,
// the rest while the menu stands, and all at once when the game needs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "content/CardArt.h"
#include "game/battle/CardController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/progression/MonsterListController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/sdl/DesktopHost.h"
#include "scenes/GameScenes.h"

using namespace Game;

namespace {

// Shared by the tests below: the shipped game at level 3, with the main scene loaded but no frame
// stepped yet, so a test can look at the very first one.
class CardArtWindow : public ::testing::Test {
public:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        wintest::FreshGameState();
        // The level is written after the fresh state is made and before the scene loads.
        Save::LevelSaveData::SetLevel(3);
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        host->world().scenes().LoadSceneNow(kMainSceneIndex);
    }
    void TearDown() override { host.reset(); }

    // Returns the first match in the world's object order, or null when no object has the
    // component.
    template <class T> T* Find() {
        for (engine::GameObject* go : host->world().objects())
            if (auto* c = go->GetComponent<T>()) return c;
        return nullptr;
    }
    // None stands in until a GameManager exists, so the stepping loop can ask from the first frame
    // on.
    GameState State() {
        return GameManager::Instance ? GameManager::Instance->CurrentGameState() : GameState::None;
    }
    // Steps to the menu, checking after every frame that each card of the level shows its picture.
    void StepToMenuCheckingCards(CardArt& art) {
        // Gives up after 900 frames; the state check after the loop then fails.
        for (int i = 0; i < 900 && State() != GameState::Menu; ++i) {
            host->Step();
            LevelController* levels = art.levelController;
            // Early frames may have no level yet, and so no cards to check.
            if (!levels || !levels->activeLevel) continue;
            std::vector<CardController*> cards;
            levels->activeLevel->gameObject()->GetComponentsInChildren(cards, true);
            for (const CardController* card : cards)
                ASSERT_TRUE(art.IsPainted(card->followerType))
                    << FollowerController::TypeName(card->followerType) << " at frame " << i;
        }
        ASSERT_EQ(State(), GameState::Menu);
    }
};

TEST_F(CardArtWindow, LevelCardsFirstTheRestWhileTheMenuStands) {
    host->Step();
    CardArt* art = Find<CardArt>();
    ASSERT_NE(art, nullptr);
    // One frame is enough for the boss pictures, and this covers the bosses of all shipped levels,
    // not just the level being played.
    for (const LevelData& level : wintest::ShippedContent()->levels)
        if (level.isBossLevel) {
            EXPECT_TRUE(art->IsPainted(level.bossMonster)) << level.levelID;
        }
    StepToMenuCheckingCards(*art);
    // If nothing were left here, the loop below would end at once and prove nothing about the menu
    // frames.
    EXPECT_GT(art->remaining(), 0) << "nothing was left for the menu's idle frames";
    for (int i = 0; i < 120 && art->remaining() > 0; ++i)
        host->Step();
    EXPECT_EQ(art->remaining(), 0);
    EXPECT_GT(art->painted(), 0);
}

// Whatever may show any picture paints all that remain before its first frame.
struct Leave {
    // Also becomes the suffix of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    // Runs while the menu stands; the fixture is passed in so that the action can look up scene
    // objects.
    std::function<void(CardArtWindow&)> act;
};
// Found by GoogleTest through the argument's namespace, so a failure prints the name instead of
// raw bytes.
void PrintTo(const Leave& l, std::ostream* os) {
    *os << l.name;
}

class CardArtLeave : public CardArtWindow, public ::testing::WithParamInterface<Leave> {};

TEST_P(CardArtLeave, PaintsEverythingBeforeItsFirstFrame) {
    host->Step();
    CardArt* art = Find<CardArt>();
    ASSERT_NE(art, nullptr);
    StepToMenuCheckingCards(*art);
    ASSERT_GT(art->remaining(), 0);
    GetParam().act(*this);
    // A single step separates the action from the check, so the pictures cannot be spread over
    // several frames here.
    host->Step();
    EXPECT_EQ(art->remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, CardArtLeave,
    ::testing::Values(
        Leave{"MonsterList", [](CardArtWindow& t) { t.Find<MonsterListController>()->OpenMonsterList(); }},
        Leave{"Run", [](CardArtWindow&) { GameManager::Instance->CheckConnectionAndStartGameplay(); }}),
    [](const ::testing::TestParamInfo<Leave>& info) { return std::string(info.param.name); });

} // namespace
