/*
 * Plays a real level from the menu and follows one video card while the runner approaches it. A
 * callback run during play records the player's frames and compares the card's picture with each.
 * Afterwards the test checks that the clip went through all its frames, looped, and showed the
 * matching sprite throughout.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/battle/CardController.h"
#include "game/battle/CardLod.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/RunnerTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"

using namespace Game;

namespace {

TEST(VideoCards, AVideoCardOnARealLevelPlaysItsLoopAsTheRunnerNears) {
    // Level 34 of the order offers a Valkyra card, a video card of the shipped content.
    RunnerTest::RealGame game(34);
    ASSERT_TRUE(game.reachedMenu);
    std::vector<CardController*> cards;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(cards, true);
    CardController* card = nullptr;
    // Picks the video card with the smallest distance, the first one the runner will come to.
    for (CardController* c : cards)
        if (c->showsVideo() && (!card || c->distance < card->distance)) card = c;
    ASSERT_NE(card, nullptr);
    engine::VideoPlayer* player = card->videoPlayer;
    const engine::VideoClip& clip = *card->video;
    EXPECT_EQ(player->frameChanges(), 0) << "a card the camera cannot see yet plays nothing";
    game.hub()->currencyController->SetMoney(5000);
    // The money is set and also announced by hand, so listeners work with the same 5000.
    CurrencyController::OnMoneyHeldChanged.Raise(5000);

    std::set<int> seen;
    int loops = 0;
    bool matches = true;
    player->loopPointReached.Subscribe([&](engine::VideoPlayer&) { ++loops; });
    game.TapCentre();
    game.Play(
        [&] {
            // The frame is negative while the player has none to show, and there is nothing to
            // compare yet.
            if (player->frame() >= 0) {
                seen.insert(player->frame());
                // Once false, matches stays false, so a single wrong picture in the whole run
                // fails the check at the end.
                matches = matches && card->videoRenderer->sprite == clip.frameSprite(player->frame());
            }
            // Two full loops are enough, but the run may end earlier when the card flies off or
            // the road is over. That is why just one loop is required below.
            return loops >= 2 || card->isFlying() || game.runner()->isRoadFinished();
        },
        60 * 90);
    EXPECT_TRUE(card->GetComponent<CardLod>()->isShown());
    EXPECT_TRUE(player->isPrepared());
    EXPECT_GE(loops, 1);
    // A set keeps each frame number once, so equal sizes mean that no frame of the clip was
    // skipped.
    EXPECT_EQ(static_cast<int>(seen.size()), clip.frameCount());
    EXPECT_TRUE(matches) << "the picture shows the player's frame";
    // Headless, nothing is drawn: the atlas stays empty and the frames keep their sprites.
    EXPECT_EQ(clip.texture()->width(), 0);
}

} // namespace
