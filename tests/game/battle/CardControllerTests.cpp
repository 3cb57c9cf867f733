/*
 * Checks battle cards in a running scene, from their making on a stage to the monster that joins
 * the crowd. Gold changes reach a card through the currency event and decide its colour, picture
 * and clip; crowd changes decide its stars; coins or a direct activation send it flying. Flights,
 * landings and visibility changes take frames, so the tests run the scene for a while before they
 * read those results. The fixture supplies started cards, and a test that must change a card
 * before its start creates it by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/CardController.h"
#include "game/battle/CardLod.h"
#include "game/battle/CardStageController.h"
#include "game/battle/CrowdTestSupport.h"
#include "game/battle/FillController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/video/VideoPlayer.h"

using namespace Game;
using T = FollowerType;

namespace {

class Cards : public CrowdTest::MainScene {
protected:
    // The hub's manager is cast to the concrete type, so the result is null if the scene holds
    // another kind.
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(hub()->monstersManager); }
    // Every road card of the built level, in road order.
    std::vector<CardController*> RoadCards() const {
        // Walks the level's direct children and takes the left card before the right one. Either
        // side may be null on a stage with one card or none, hence the check before adding.
        std::vector<CardController*> out;
        for (engine::Transform* child : levels()->activeLevel->transform()->children())
            if (auto* stage = child->gameObject()->GetComponent<CardStageController>())
                for (CardController* c : {stage->leftCard(), stage->rightCard()})
                    if (c) out.push_back(c);
        return out;
    }
    // A road card of `type` on a stage of its own, started.
    CardController* Card(T type, bool rewarded = false) {
        engine::GameObject* stage = engine::GameObject::Create("TestStage");
        CardController* c = monsters()->CreateStaticCardOfType(type, stage->transform(), {}, rewarded);
        host->Step();
        return c;
    }
    // Sets the balance before raising the event, so that a listener that reads the balance and one
    // that uses the event's amount see the same gold.
    void SetGold(int gold) {
        hub()->currencyController->SetMoney(gold);
        CurrencyController::OnMoneyHeldChanged.Raise(gold);
    }
};

TEST_F(Cards, StageRecordsMakeOneTwoOrNoCards) {
    struct Case {
        T left, right;
        bool hasLeft, hasRight;
    };
    // Kinds outside the unlock order, open from the first level.
    const Case cases[] = {{T::Bunbun, T::Fuzzlong, true, true},
                          {T::Bunbun, T::None, true, false},
                          {T::None, T::Muffy, false, true},
                          {T::None, T::None, false, false}};
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Stage");
        // The stage is assembled by hand, so both slots must be assigned before
        // InitializeCardStage places cards at them. The right slot is moved off the origin to show
        // that its card takes the slot's position: a card left at zero would fail the comparison
        // with (2, 0, 0).
        auto* stage = go->AddComponent<CardStageController>();
        stage->leftCardPosition = engine::GameObject::Create("L", go->transform())->transform();
        stage->rightCardPosition = engine::GameObject::Create("R", go->transform())->transform();
        stage->rightCardPosition->SetLocalPosition({2, 0, 0});
        stage->InitializeCardStage(c.left, false, c.right, false);
        EXPECT_EQ(stage->leftCard() != nullptr, c.hasLeft);
        EXPECT_EQ(stage->rightCard() != nullptr, c.hasRight);
        if (stage->rightCard()) {
            EXPECT_EQ(stage->rightCard()->followerType, c.right);
            EXPECT_EQ(stage->rightCard()->transform()->localPosition(), engine::Vector3(2, 0, 0));
        }
    }
    // The shipped level has cards on its card stages.
    EXPECT_FALSE(RoadCards().empty());
}

TEST_F(Cards, CostColourAndPictureFollowTheGoldHeld) {
    CardController* card = Card(T::Gearbot);
    const int cost = card->cost;
    ASSERT_GT(cost, 0);
    struct Case {
        int gold;
        bool affordable;
    };
    // Holding exactly the cost is enough and one less is not. The cases alternate, so each one
    // after the first must change the look back again. Only the event is raised and the balance is
    // not set, which makes the event's amount the one that counts.
    for (const Case& c : {Case{cost, true}, Case{cost - 1, false}, Case{cost + 100, true}, Case{0, false}}) {
        CurrencyController::OnMoneyHeldChanged.Raise(c.gold);
        EXPECT_EQ(card->costBackground->color, c.affordable ? card->greenColor : card->redColor) << c.gold;
        EXPECT_EQ(card->characterImage->sprite, c.affordable ? card->sprite : card->spriteGrey) << c.gold;
    }
}

// A designer lists Valkyra's card as a video card and the shipped game uses video cards.
TEST_F(Cards, AVideoCardPlaysItsClipOnlyWhileTheGameUsesVideoCards) {
    struct Case {
        bool useVideoCards, isVideoCard, plays;
    };
    // Both flags must be true for the clip to play; either one alone leaves the still picture.
    const Case cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    // Enough gold is set before any card exists, because a card that can't be paid for shows its
    // grey still and would hide the effect of the two flags.
    hub()->currencyController->SetMoney(1000);
    for (const Case& c : cases) {
        GameManager::Instance->useVideoCards = c.useVideoCards;
        engine::GameObject* stage = engine::GameObject::Create("TestStage");
        // Created without the Card helper, which would step the host at once. The card's own flag
        // has to be set before that first step, when the card starts and chooses between clip and
        // picture.
        CardController* card = monsters()->CreateStaticCardOfType(T::Valkyra, stage->transform(), {}, false);
        ASSERT_TRUE(card->video);
        card->isVideoCard = c.isVideoCard;
        host->Step();
        const std::string at = std::to_string(c.useVideoCards) + std::to_string(c.isVideoCard);
        EXPECT_EQ(card->showsVideo(), c.plays) << at;
        EXPECT_EQ(card->characterImage->gameObject()->activeSelf(), !c.plays) << at;
        EXPECT_EQ(card->videoRenderer->gameObject()->activeSelf(), c.plays) << at;
        EXPECT_EQ(card->videoPlayer->isPlaying(), c.plays) << at;
        // Compares the clip as well as the playing state, so a card that shows its picture must
        // not have its clip loaded in the player.
        EXPECT_EQ(card->videoPlayer->clip() == card->video, c.plays) << at;
    }
    // Kinds the designers did not list have no clip.
    EXPECT_FALSE(Card(T::Gearbot)->video);
}

TEST_F(Cards, AnUnaffordableVideoCardStopsOnItsGreyStill) {
    CardController* card = Card(T::Valkyra);
    ASSERT_TRUE(card->showsVideo());
    struct Case {
        int shortBy;
        bool playing;
    };
    // shortBy is subtracted from the cost: 1 leaves the player one coin short, 0 gives the exact
    // price and -100 gives 100 coins to spare.
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{40, false}, Case{-100, true}}) {
        SetGold(card->cost - c.shortBy);
        EXPECT_EQ(card->videoPlayer->isPlaying(), c.playing) << c.shortBy;
        EXPECT_EQ(card->videoRenderer->gameObject()->activeSelf(), c.playing) << c.shortBy;
        EXPECT_EQ(card->characterImage->gameObject()->activeSelf(), !c.playing) << c.shortBy;
        if (!c.playing) {
            EXPECT_EQ(card->characterImage->sprite, card->spriteGrey) << c.shortBy;
        }
    }
    // Paused, the clip holds its frame; playing again, it goes on from there.
    Run(0.5f);
    // The last case above left the clip playing, so this time lies inside a running clip. The
    // exact comparison after the pause holds because a paused player must not advance at all, and
    // the later greater-than check would fail if resuming restarted the clip from zero.
    const double at = card->videoPlayer->time();
    SetGold(0);
    Run(0.5f);
    EXPECT_EQ(card->videoPlayer->time(), at);
    SetGold(card->cost);
    Run(0.2f);
    EXPECT_GT(card->videoPlayer->time(), at);
}

TEST_F(Cards, HidingTheCostAndImageFadesTheVideoImageOfAVideoCardOnly) {
    for (bool video : {true, false}) {
        CardController* card = Card(T::Valkyra);
        // The flag changes after the card has started, so both passes begin with the same visible
        // video image and differ only in what HideCostAndImage does. With false, the video image
        // must keep its alpha of 1.
        card->isVideoCard = video;
        card->HideCostAndImage();
        EXPECT_FALSE(card->IsCostLabelActive()) << video;
        EXPECT_EQ(card->characterImage->color.a, 0.0f) << video;
        EXPECT_EQ(card->videoRenderer->color.a, video ? 0.0f : 1.0f) << video;
        card->ShowCostAndImage();
        EXPECT_TRUE(card->IsCostLabelActive()) << video;
        EXPECT_EQ(card->characterImage->color.a, 1.0f) << video;
        EXPECT_EQ(card->videoRenderer->color.a, 1.0f) << video;
    }
}

TEST_F(Cards, StarsShowWhatTakingTheCardWouldMake) {
    struct Case {
        std::vector<T> crowd;
        T card;
        bool glow, two, three;
    };
    // Two followers of a mergeable base kind light star2, and two merged ones light star3 without
    // star2. The Stickman pair shows that a matching kind alone is not enough for a glow.
    const Case cases[] = {
        {{}, T::Gearbot, false, false, false},
        {{T::Scalder}, T::Gearbot, false, false, false},
        {{T::Gearbot}, T::Gearbot, true, true, false},
        {{T::Stickman}, T::Stickman, false, false, false},
        // A merged card meeting its merged form would make the diamond.
        {{T::ScalderMerged}, T::ScalderMerged, true, false, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        // Each later case needs a fresh scene, since followers left from the case before would
        // change which merges are possible. The first case already has the scene that the test
        // framework set up.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // For the merged case the card is made as a plain Scalder and its kind is replaced
        // afterwards, so the stars have to be worked out again from followerType when the crowd
        // changes.
        CardController* card = Card(c.card == T::ScalderMerged ? T::Scalder : c.card);
        card->followerType = c.card;
        for (T k : c.crowd)
            crowd()->AddFollower(k);
        Run(1.0f); // landed: the crowd's size change re-evaluates the card
        EXPECT_EQ(card->isGlowing(), c.glow) << static_cast<int>(c.card);
        EXPECT_EQ(card->star2->activeSelf(), c.two) << static_cast<int>(c.card);
        EXPECT_EQ(card->star3->activeSelf(), c.three) << static_cast<int>(c.card);
    }
}

TEST_F(Cards, CoinsFillTheMeterAndTheThirdOfThreeTakesTheCard) {
    CardController* card = Card(T::Gearbot);
    card->cost = 25;
    // Applies the new cost to the card before the first coin, so the label and meter start from
    // 25.
    card->SetCardDetails();
    std::vector<float> arcs;
    for (int coin = 0; coin < 3; ++coin) {
        EXPECT_TRUE(card->collider()->enabled()) << coin;
        // Each coin adds 10 / 25 = 0.4 to the fill, and the arc is 360 * (1 - fill): 0.4 gives
        // 216, 0.8 gives 72 and 1.2 gives -72. Neither value is clamped, so overpaying shows as a
        // negative arc and as 25 - 30 = -5 on the label.
        card->OnMoneyHit(10);
        Run(0.2f);
        arcs.push_back(card->fillController->renderer->material()->GetFloat(FillController::kArcProperty));
    }
    EXPECT_NEAR(card->fillController->fillPercent, 1.2f, 1e-4f);
    EXPECT_NEAR(arcs[0], 216.0f, 0.01f);
    EXPECT_NEAR(arcs[1], 72.0f, 0.01f);
    EXPECT_NEAR(arcs[2], -72.0f, 0.01f);
    EXPECT_EQ(card->costText->text(), "-5");
    // With the price covered the collider goes off, so the flying card can't be hit by further
    // coins.
    EXPECT_FALSE(card->collider()->enabled());
    EXPECT_TRUE(card->isFlying());
    Run(2.0f); // the card has flown in and the monster landed
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(crowd()->GetFollowerTypes(), std::vector<T>{T::Gearbot});
}

TEST_F(Cards, ATakenCardFliesToTheCrowdAndJoinsIt) {
    CardController* card = Card(T::Muffy);
    // Activates the card directly, without coins. The label and picture must vanish within this
    // call, before a frame has run.
    card->ActivateCard(crowd()->GetNextFollowerPosition());
    EXPECT_FALSE(card->IsCostLabelActive());
    EXPECT_EQ(card->characterImage->color.a, 0.0f);
    // By now the card has been moved under the crowd's anchor, but the monster counts as a
    // follower only after it lands, so the list of kinds is still empty.
    Run(0.65f);
    EXPECT_EQ(card->transform()->parent(), crowd()->followerAnchor);
    EXPECT_TRUE(crowd()->GetFollowerTypes().empty()); // the monster is dropping in
    Run(1.5f);
    EXPECT_EQ(crowd()->GetFollowerTypes(), std::vector<T>{T::Muffy});
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

TEST_F(Cards, ColliderPausesForAShortMomentOnly) {
    CardController* card = Card(T::Gearbot);
    card->DisableColliderTemporary();
    EXPECT_FALSE(card->collider()->enabled());
    // The two waits bracket the pause: the collider is still off after 0.25 seconds and back on
    // after 0.35.
    Run(0.25f);
    EXPECT_FALSE(card->collider()->enabled());
    Run(0.1f);
    EXPECT_TRUE(card->collider()->enabled());
    // A card switched off for good (taken) stays off.
    card->collider()->SetEnabled(false);
    // The pause must not end by switching on a collider that was already off, or a taken card
    // could be hit again. The wait is longer than the pause, so a wrong restore would show.
    card->DisableColliderTemporary();
    Run(0.5f);
    EXPECT_FALSE(card->collider()->enabled());
}

TEST_F(Cards, RoadCardsShowWithinTheirQualitysReach) {
    struct Case {
        GraphicQuality quality;
        float distance;
        bool shown;
    };
    // The cases bracket each quality's limit: between 70 and 80 for Mid, between 55 and 70 for
    // Low. The distance 70 appears under both, shown in one and hidden in the other, so quality
    // must decide.
    const Case cases[] = {{GraphicQuality::Mid, 70.0f, true},
                          {GraphicQuality::Mid, 80.0f, false},
                          {GraphicQuality::Low, 55.0f, true},
                          {GraphicQuality::Low, 70.0f, false}};
    engine::Transform* eye = engine::Camera::main()->transform();
    for (const Case& c : cases) {
        GraphicQualityController::graphicQuality = c.quality;
        engine::GameObject* stage = engine::GameObject::Create("Far");
        // Placed relative to the camera along z, so the case's distance is the real distance from
        // the eye wherever the scene has put it.
        stage->transform()->SetPosition(eye->position() + engine::Vector3(0, 0, c.distance));
        CardController* card = monsters()->CreateStaticCardOfType(T::Gearbot, stage->transform(), {}, false);
        Run(0.3f);
        auto* lod = card->GetComponent<CardLod>();
        EXPECT_EQ(lod->isShown(), c.shown) << c.distance;
        // Visibility is read from the inner card object, while the CardLod component is found on
        // the outer one.
        EXPECT_EQ(card->card->gameObject()->activeSelf(), c.shown) << c.distance;
        EXPECT_GE(lod->period(), 6);
        EXPECT_LE(lod->period(), 9);
    }
}

} // namespace
