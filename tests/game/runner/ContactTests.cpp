/*
 * Plays the runner's contacts with cards, money piles, keys, obstacles and speed areas against a
 * real game, and checks money, speed, events and the resulting game state. The first group holds
 * the runner still and calls the collision handler directly, then runs frames until delayed
 * effects such as draining money or the fail screen have happened. The second group lets the
 * runner move and checks the sweep between two poses: a fast run must touch what lies between
 * frames, while being placed on the road must not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/CollectableController.h"
#include "game/battle/CardController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/RunnerTestSupport.h"
#include "game/runner/SpeedArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

using namespace Game;
using RunnerTest::RealGame;

namespace {

// The real game on its first level, the run started and the runner held still,
// so each test plays its contacts by hand.
class ContactTest : public ::testing::Test {
protected:
    std::unique_ptr<RealGame> game;
    PlayerController* runner = nullptr;
    PlayerCollisionHandler* contacts = nullptr;
    CurrencyController* gold = nullptr;
    int collected = 0;
    engine::EventToken collectedToken;

    // The run has to be started before the runner is stopped: contacts are then judged in the
    // Gameplay state, but the runner meets nothing by itself. The last single frame lets the start
    // settle before a test acts.
    void SetUp() override {
        game = std::make_unique<RealGame>(1);
        ASSERT_TRUE(game->reachedMenu);
        game->gm()->CheckConnectionAndStartGameplay();
        runner = game->runner();
        ASSERT_NE(runner, nullptr);
        runner->StopPlayer(0.0f, false);
        contacts = runner->GetComponentInChildren<PlayerCollisionHandler>();
        ASSERT_NE(contacts, nullptr);
        gold = game->hub()->currencyController;
        collectedToken = PlayerCollisionHandler::OnCollectedCard.Subscribe([this] { ++collected; });
        game->Run(1);
    }
    void TearDown() override {
        // The callback captures this fixture and the event is static, so it is released before the
        // game is destroyed.
        PlayerCollisionHandler::OnCollectedCard.Unsubscribe(collectedToken);
        game.reset();
    }
    std::vector<CardController*> Cards() const {
        std::vector<CardController*> cards;
        game->levels()->activeLevel->gameObject()->GetComponentsInChildren(cards);
        return cards;
    }
    // Rounds to whole frames at 60 a second: 0.45 s becomes 27 frames.
    void Seconds(float s) { game->Run(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(ContactTest, OnlyTheFirstOfTwoCardsWithinATenthOfASecondIsTaken) {
    std::vector<CardController*> cards = Cards();
    ASSERT_GE(cards.size(), 2u);
    cards[0]->isRewarded = cards[1]->isRewarded = false;
    // Enough money is set for the test to turn on the time between contacts, not on the price.
    gold->SetMoney(1000);
    contacts->HandleCard(cards[0]);
    contacts->HandleCard(cards[1]);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(cards[0]->isFlying());
    EXPECT_FALSE(cards[1]->isFlying());
    Seconds(1.3f);
    // The price drains over time, so the balance is read after 1.3 s. Just the first card's cost
    // is missing, which shows that the second contact charged nothing.
    EXPECT_EQ(gold->GetMoneyHeld(), 1000 - cards[0]->cost);
    contacts->HandleCard(cards[1]); // the window has passed
    EXPECT_EQ(collected, 2);
}

TEST_F(ContactTest, UnaffordableCardsBounceUntilTheLastAllowedHitEndsTheLevel) {
    struct Case {
        int hitsBeforeFail;
        bool shooting;
        int bounces;     // contacts that bounce the runner back
        float failDelay; // seconds from the failing contact to the finish
    };
    // With three hits allowed, two contacts bounce and the third fails. A shooting runner fails on
    // the first contact even with plenty of money, and reaches the finish after 0.5 s, not 2 s.
    const Case cases[] = {{1, false, 0, 2.0f}, {3, false, 2, 2.0f}, {1, true, 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitsBeforeFail);
        // A failing contact ends the level, so each case needs a new game. The first call takes
        // down the game that the test framework has just set up. The counter is not reset here,
        // which does no harm because no case may collect a card.
        TearDown();
        SetUp();
        game->gm()->cardHitsBeforeFail = c.hitsBeforeFail;
        runner->isShooting = c.shooting;
        CardController* card = Cards().front();
        card->isRewarded = false;
        // One short of the price is the closest amount that must still be refused.
        gold->SetMoney(c.shooting ? 100000 : card->cost - 1);
        runner->speedMultiplier = 1.2f;
        for (int i = 0; i < c.bounces; ++i) {
            contacts->HandleCard(card);
            EXPECT_FLOAT_EQ(runner->speedMultiplier, 1.2f * -1.5f); // bounced backwards
            EXPECT_TRUE(game->hub()->IsActive());
            Seconds(0.45f);
            EXPECT_FLOAT_EQ(runner->speedMultiplier, 1.2f); // restored after 0.4 s
        }
        contacts->HandleCard(card);
        EXPECT_EQ(card->failCount, c.bounces + 1);
        // The hub turns inactive in the same call, while the game state changes only after the
        // delay checked below.
        EXPECT_FALSE(game->hub()->IsActive());
        EXPECT_EQ(runner->currentSpeed(), 0.0f);
        EXPECT_EQ(collected, 0);
        // The finish is bracketed: 0.1 s before the delay the state is still Gameplay, 0.1 s after
        // it the level has failed.
        Seconds(c.failDelay - 0.1f);
        EXPECT_EQ(game->State(), GameState::Gameplay);
        Seconds(0.2f);
        EXPECT_EQ(game->State(), GameState::FinishFail);
    }
}

TEST_F(ContactTest, PilesPayTheirAmountTimesTheLevelMultiplierAndKeysAreCounted) {
    struct Case {
        int amount;
        float multiplier;
        int change;
    };
    // Fractions are dropped towards zero: 7 x 1.5 = 10.5 pays 10, -7 x 1.5 = -10.5 takes 10 where
    // rounding down would take 11, and 5 x 2.5 = 12.5 pays 12.
    const Case cases[] = {{7, 1.5f, 10}, {-7, 1.5f, -10}, {10, 1.0f, 10}, {5, 2.5f, 12}};
    int keys = 0;
    auto keyToken = PlayerCollisionHandler::OnKeyCollected.Subscribe([&] { ++keys; });
    for (const Case& c : cases) {
        gold->SetMoney(100);
        contacts->moneyMultiplier = c.multiplier;
        auto* pile = engine::GameObject::Create("Pile")->AddComponent<CollectableController>();
        pile->amount = c.amount; // handled before it starts, as placed by its stage
        contacts->HandleCollectable(pile);
        Seconds(1.3f);
        EXPECT_EQ(gold->GetMoneyHeld(), 100 + c.change) << c.amount << " x " << c.multiplier;
    }
    auto* key = engine::GameObject::Create("Key")->AddComponent<CollectableController>();
    key->isKey = true;
    contacts->HandleCollectable(key);
    EXPECT_EQ(keys, 1);
    // Still the 100 + 12 of the last pile: a key raises its event and leaves the money alone.
    EXPECT_EQ(gold->GetMoneyHeld(), 112);
    PlayerCollisionHandler::OnKeyCollected.Unsubscribe(keyToken);
}

TEST_F(ContactTest, AnObstacleIsSurvivedWithMoneyLeftAndTheNextOneIsFatal) {
    runner->speedMultiplier = 1.0f;
    // One coin is enough to survive. The charge of 80 is taken all the same and may push the
    // balance below zero.
    gold->SetMoney(1);
    contacts->HandleObstacle();
    EXPECT_TRUE(contacts->isInObstacle());
    EXPECT_FALSE(runner->getInput());
    EXPECT_FLOAT_EQ(runner->speedMultiplier, -1.6f);
    EXPECT_TRUE(game->hub()->cameraController->isShaking());
    contacts->HandleObstacle(); // ignored during the knock-back
    // A speed area during the knock-back does not outlast it.
    auto* area = engine::GameObject::Create("Curve");
    area->SetTag("SpeedArea");
    area->AddComponent<SpeedArea>()->speedMultiplier = 0.6f;
    auto* areaCollider = area->AddComponent<engine::BoxCollider>();
    Seconds(0.3f);
    // Called 0.3 s into the knock-back, so the area's 0.6 replaces the backward speed for now. The
    // recovery must still return to the 1.0 held before the hit, not to the area's value.
    contacts->HandleSpeedArea(areaCollider);
    EXPECT_FLOAT_EQ(runner->speedMultiplier, 0.6f);
    Seconds(1.4f);
    EXPECT_FALSE(contacts->isInObstacle());
    EXPECT_TRUE(runner->getInput());
    EXPECT_FLOAT_EQ(runner->speedMultiplier, 1.0f);
    // A single charge of 80, although the obstacle was handled twice: the second call fell into
    // the knock-back.
    EXPECT_EQ(gold->GetMoneyHeld(), 1 - 80);
    EXPECT_TRUE(game->hub()->IsActive());

    contacts->HandleObstacle(); // no money left: fatal
    EXPECT_FLOAT_EQ(runner->speedMultiplier, -2.0f);
    EXPECT_FALSE(game->hub()->IsActive());
    EXPECT_TRUE(contacts->isInObstacle());
    Seconds(2.1f);
    EXPECT_EQ(game->State(), GameState::FinishFail);
    // The fatal hit charges another 80, so the balance ends at -159.
    EXPECT_EQ(gold->GetMoneyHeld(), 1 - 160);
}

} // namespace

namespace {

// A fast runner on long frames: a card and a money pile lie where no frame's pose
// of the runner touches them, and it still takes both.
TEST(LongFrameContacts, AFastRunnerTakesTheThinCardAndThePileItRunsThroughBetweenFrames) {
    engine::HeadlessHost::Options options;
    options.frameTime = 0.25f;
    RealGame game(4, options);
    ASSERT_TRUE(game.reachedMenu);
    std::vector<CardController*> cards;
    std::vector<CollectableController*> piles;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(cards);
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(piles);
    // Keys are the same component as piles but pay nothing, so the first one that is no key is
    // taken.
    auto pile = std::find_if(piles.begin(), piles.end(), [](CollectableController* c) { return !c->isKey; });
    ASSERT_FALSE(cards.empty());
    ASSERT_NE(pile, piles.end());
    CardController* card = cards.front();
    card->isRewarded = false;
    CollectableController* coins = *pile;
    coins->amount = 10;

    PlayerController* runner = game.runner();
    ASSERT_NE(runner, nullptr);
    runner->moveSpeed = 10.0f; // 2.5 m a frame
    // 10 m/s x 0.25 s = 2.5 m. Poses fall on whole multiples of this, so the card at 2.5 steps
    // (6.25 m) lies between the poses at 5 and 7.5 m.
    const float step = runner->moveSpeed * options.frameTime;
    const engine::Vector3 start = runner->transform()->position();
    const engine::Vector3 ahead = runner->transform()->forward();
    // Midway between two frames' poses: 1.25 m from each, more than the runner's
    // half depth and the card's (or the pile's) together.
    card->transform()->SetPosition(start + ahead * (2.5f * step));
    // At 4.5 steps this is 11.25 m, between the poses at 10 and 12.5 m.
    coins->transform()->SetPosition(start + ahead * (4.5f * step));
    game.hub()->currencyController->SetMoney(card->cost + 100);
    int taken = 0;
    auto token = PlayerCollisionHandler::OnCollectedCard.Subscribe([&] { ++taken; });
    game.Run(1);
    game.gm()->CheckConnectionAndStartGameplay();
    game.Run(6);
    const float travelled = engine::Vector3::Dot(runner->transform()->position() - start, ahead);
    // Guards the test itself: without more than five steps of travel the runner would not have
    // passed the pile.
    EXPECT_GT(travelled, 5.0f * step);
    runner->StopPlayer(0.0f, false);
    game.Run(8); // the card's cost has drained
    PlayerCollisionHandler::OnCollectedCard.Unsubscribe(token);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(card->collider()->enabled());
    // The card's cost is paid out of cost + 100, and the pile adds 10.
    EXPECT_EQ(game.hub()->currencyController->currencyAmount(), 100 + 10);
}

// The runner is made where its level's root is and then put on the road: that
// placement is no run through what lies in between.
TEST(LongFrameContacts, PuttingTheRunnerOnTheRoadTouchesNothingOnTheWay) {
    // The start-up is done by hand here because the card must be placed while the game is still
    // loading. Preferences, save data, remote settings and loading state are shared by the whole
    // process, so they are reset before the scene loads.
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    Save::LevelSaveData::SetLevel(4);
    engine::HeadlessHost host;
    RegisterGameScenes(host.world().scenes(), RunnerTest::Shipped());
    host.world().scenes().LoadSceneNow(kMainSceneIndex);
    ASSERT_TRUE(host.RunUntil(
        [] {
            return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Loading;
        },
        10));
    // A card resting between where the runner is made and where it starts, before its
    // level is built.
    GameplayController* hub = GameManager::Instance->gameplayController;
    auto* monsters = dynamic_cast<MonstersManager*>(hub->monstersManager);
    ASSERT_NE(monsters, nullptr);
    engine::GameObject* stand = engine::GameObject::Create("Stand");
    // 1.5 m out, while the runner ends more than 2 m away, so a sweep from the place it is made to
    // its start would be able to meet the card.
    stand->transform()->SetPosition({0, 0, 1.5f});
    CardController* card =
        monsters->CreateStaticCardOfType(FollowerType::Gearbot, stand->transform(), {}, false);
    int taken = 0;
    auto token = PlayerCollisionHandler::OnCollectedCard.Subscribe([&] { ++taken; });
    ASSERT_TRUE(
        host.RunUntil([] { return GameManager::Instance->CurrentGameState() == GameState::Menu; }, 900));
    host.Run(10);
    PlayerCollisionHandler::OnCollectedCard.Unsubscribe(token);
    auto* levels = dynamic_cast<LevelController*>(hub->levelController);
    ASSERT_TRUE(levels && levels->playerController);
    EXPECT_GT(levels->playerController->transform()->position().magnitude(), 2.0f); // on the road
    EXPECT_EQ(taken, 0);
    // Covers the contact that an empty purse would turn into a bounce: it raises no collect event,
    // but it would count as a failed hit.
    EXPECT_EQ(card->failCount, 0);
    EXPECT_TRUE(card->collider()->enabled());
    EXPECT_EQ(GameManager::Instance->CurrentGameState(), GameState::Menu);
}

} // namespace
