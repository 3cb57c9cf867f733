// The whole game from fresh stores: levels 1 to 3 played through the real
// panels with pointer events only: the menu's tap, the pilot's finger on the
// road, cards dragged onto the lanes, the gameplay panel's fight button, the
// won-level screen's next button, and the lost-level screen's retry when a
// run goes wrong.
#include <gtest/gtest.h>

#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/GemCurrencyController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "ui/PanelTestSupport.h"
#include "ui/panels/FinishFailPanel.h"
#include "ui/panels/FinishSuccessPanel.h"
#include "ui/panels/GameplayPanel.h"
#include "ui/panels/MenuPanel.h"

using namespace Game;

namespace {

engine::Vector2 OnScreen(engine::Vector3 world) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

class WholeGame {
public:
    PanelTest::PanelGame game{0};

    FinishController* finish() const {
        LevelController* l = game.levels();
        return l && l->activeLevel ? l->activeLevel->finishController : nullptr;
    }
    void CloseAds() {
        if (SimulatedAdsBridge* ads = game.ads()) {
            ads->CloseOverlay();
            ads->CloseBigNative();
        }
        game.Run(2);
    }
    // One attempt at the current level; true when it was won and the menu of the next one is up.
    bool PlayLevel(int number) {
        EXPECT_EQ(game.State(), GameState::Menu);
        EXPECT_TRUE(game.ui()->menuPanel->IsShown());
        game.TapCentre();
        game.Run(4);
        EXPECT_EQ(game.State(), GameState::Gameplay) << "level " << number;
        if (game.State() != GameState::Gameplay) return false;
        // The pilot's finger steers to the road's end (or until the run is lost on the way).
        game.Play([&] { return game.runner()->isRoadFinished() || game.State() != GameState::Gameplay; },
                  60 * 150);
        game.pilot.Release(game.host->input());
        if (game.State() == GameState::Gameplay) PlaceAndFight();
        game.host->RunUntil([&] { return game.State() != GameState::Gameplay; }, 60 * 12);
        game.Run(3);
        CloseAds();
        if (game.State() == GameState::FinishSuccess) {
            game.Run(90); // the gems count up
            game.Press(game.ui()->finishSuccessPanel->passButton);
            game.Settle();
            return true;
        }
        EXPECT_EQ(game.State(), GameState::FinishFail) << "level " << number;
        game.Press(game.ui()->finishFailPanel->retryButton);
        game.Settle();
        return false;
    }
    // Drags the hand's cards onto the lanes' free slots, then presses the fight button.
    void PlaceAndFight() {
        bool dealt = game.host->RunUntil(
            [&] {
                FinishController* f = finish();
                if (!f || !f->deckController() || f->deckController()->cards().empty()) return false;
                for (BattleLaneController* lane : f->ActiveLanes())
                    if (!lane->isEnemyPlacementComplete) return false;
                return true;
            },
            60 * 10);
        if (!dealt) return;
        game.Run(60); // the placement camera settles
        UI::Panels::GameplayPanel* panel = game.ui()->gameplayPanel;
        // A hint may teach the first placement; any touch dismisses it.
        const std::vector<CardController*> hand = finish()->deckController()->cards();
        size_t next = 0;
        for (BattleLaneController* lane : finish()->ActiveLanes()) {
            if (next >= hand.size()) break;
            CardBase* slot = lane->playerCardBase;
            game.host->script().Drag(game.host->frame() + 1,
                                     OnScreen(hand[next]->transform()->TransformPoint({0.0f, 0.8f, 0.0f})),
                                     OnScreen(slot->transform()->position()), 24);
            game.Run(30);
            if (panel->fightButton->gameObject()->activeInHierarchy())
                CloseAds(); // the ready fight's interstitial
            ++next;
        }
        CloseAds();
        if (panel->fightButton->gameObject()->activeInHierarchy()) game.Press(panel->fightButton);
    }
};

} // namespace

TEST(WholeGame, LevelsOneToThreeArePlayedThroughThePanelsByTouch) {
    WholeGame g;
    ASSERT_TRUE(g.game.reachedMenu);
    g.game.Settle();
    ASSERT_EQ(Save::LevelSaveData::GetLevel(), 1);
    int losses = 0;
    for (int number = 1; number <= 3; ++number) {
        bool won = false;
        for (int attempt = 0; attempt < 3 && !won; ++attempt) {
            won = g.PlayLevel(number);
            if (!won) ++losses;
            ASSERT_EQ(g.game.State(), GameState::Menu) << "level " << number;
        }
        ASSERT_TRUE(won) << "level " << number << " was not won in three attempts";
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), number + 1);
        EXPECT_EQ(g.game.ui()->menuPanel->levelText->text(), std::to_string(number + 1));
    }
    EXPECT_GT(g.game.hub()->gemCurrencyController->GetGemHeld(), 0) << "won lanes paid gems";
    EXPECT_LE(losses, 3);
}
