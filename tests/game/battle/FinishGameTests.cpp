// Whole levels played on the headless host from fresh stores: the run down the
// road, the crowd becoming the hand, cards dragged onto the lanes with scripted
// touches, the fight button, the fight and the level's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/CardPlacement.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/PanelTestSupport.h"
#include "ui/panels/FinishSuccessPanel.h"

using namespace Game;

namespace {

// Plays levels from the menu to the finish screen and checks what the battle leaves behind: lane
// results, game state, saved level, gems and progression events. A test builds a FinishGame for a
// level number, then calls RunRoad, WaitForPlacement, Drag and PressFight in that order, as each
// needs the state the one before has waited for. The accessors look the controllers up afresh on
// each call, so they follow the game to a new level. Levels and monsters are picked from the
// loaded content by their properties, which keeps level numbers and monster kinds out of the
// tests.
class FinishGame {
public:
    explicit FinishGame(int level) : game(level) {}

    // Null until a level is active. The pointer belongs to that level, so ask again after the next
    // level has been built.
    FinishController* finish() const {
        LevelController* l = game.levels();
        return l && l->activeLevel ? l->activeLevel->finishController : nullptr;
    }
    FollowersController* crowd() const {
        LevelController* l = game.levels();
        return l && l->playerController ? l->playerController->GetComponent<FollowersController>() : nullptr;
    }
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(game.hub()->monstersManager); }
    const LevelData* level() const { return game.levels()->activeLevelData; }

    // Taps to start, lets the listed kinds join the crowd one by one and runs to the road's end.
    void RunRoad(const std::vector<FollowerType>& kinds) {
        game.TapCentre();
        game.Run(20);
        ASSERT_EQ(game.State(), GameState::Gameplay);
        // The kinds join with a pause between them, and the order matters: the lost battle test
        // pairs kind i with lane i and so expects the hand to be dealt in the order of joining.
        for (FollowerType k : kinds) {
            crowd()->AddFollower(k);
            game.Run(45);
        }
        // The wait is bounded, so a runner that does not reach the road's end fails here instead
        // of stepping forever.
        ASSERT_TRUE(game.host->RunUntil([&] { return game.runner()->isRoadFinished(); }, 60 * 120));
    }
    // Waits until the hand is dealt and every enemy card has arrived.
    void WaitForPlacement(size_t cards) {
        ASSERT_TRUE(game.host->RunUntil(
            [&] {
                // The predicate is first asked before the hand exists, hence the null checks. A
                // hand larger than `cards` also passes.
                FinishController* f = finish();
                if (!f || !f->deckController() || f->deckController()->cards().size() < cards) return false;
                for (BattleLaneController* lane : f->ActiveLanes())
                    if (!lane->isEnemyPlacementComplete) return false;
                return true;
            },
            60 * 8));
        game.Run(60); // the placement camera settles
    }
    static engine::Vector2 Screen(engine::Vector3 world) {
        // Uses the main camera as it stands now and drops the depth. A point worked out while the
        // camera still moves would be stale by the time the finger gets there, so let the
        // placement camera settle first.
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vector2 CardPoint(const CardController* card) {
        // The offset is in the card's own space, so the point follows the tilt of a card in the
        // fan.
        return Screen(card->transform()->TransformPoint({0.0f, 0.8f, 0.0f}));
    }
    // Drags with finger `id` from a card onto a slot and lets go there.
    void Drag(const CardController* card, const CardBase* slot, int id = 0) {
        // Both ends are fixed on screen when the drag is scripted, starting one frame ahead. The
        // run that follows is longer than the drag's 24, so the card has been let go on return.
        game.host->script().Drag(game.host->frame() + 1, CardPoint(card),
                                 Screen(slot->transform()->position()), 24, id);
        game.Run(30);
    }
    void DragTo(const CardController* card, engine::Vector2 to) {
        game.host->script().Drag(game.host->frame() + 1, CardPoint(card), to, 24);
        game.Run(30);
    }
    // Presses the fight button the way a player does.
    bool PressFight() {
        engine::Button* button = nullptr;
        for (engine::GameObject* go : engine::World::Current()->objects())
            if (go->name() == "FightButton") button = go->GetComponent<engine::Button>();
        // A missing or hidden button gives false, which lets the caller's assertion report that
        // the fight was not on offer.
        if (!button || !button->gameObject()->activeInHierarchy()) return false;
        // The fight becoming possible brings an interstitial; the player closes it first.
        if (auto* ads = game.ads()) ads->CloseOverlay();
        game.Run(2);
        game.Press(button);
        // Asks the finish rather than trusting the press, so true means the fight has really
        // begun.
        return finish()->fightStarted();
    }
    // Kinds whose catalogue power beats `power`, at most one form of each kind (the base form
    // where it is strong enough, else its merged or diamond form), so none merge in the crowd.
    std::vector<FollowerType> Beating(int power, int count) const {
        std::vector<FollowerType> out;
        for (const FollowerCreationData& f : monsters()->monstersData->followers) {
            if (out.size() >= static_cast<size_t>(count)) break;
            // Strictly greater, so a draw does not count as beating. Against power 10, a kind of 6
            // that merges to 14 gives its merged type. The result keeps catalogue order and may be
            // shorter than `count`.
            if (f.power > power)
                out.push_back(f.type);
            else if (f.canMerge && f.mergedPower > power)
                out.push_back(f.mergedType);
            else if (f.canMergeDiamond && f.diamondMergedPower > power)
                out.push_back(f.diamondMergedType);
        }
        return out;
    }
    // The strongest form of each kind (its diamond or merged form where it has one), strongest first.
    std::vector<std::pair<FollowerType, int>> StrongestForms() const {
        std::vector<std::pair<FollowerType, int>> forms;
        for (const FollowerCreationData& f : monsters()->monstersData->followers) {
            // The flags choose the form, diamond before merged; the powers of the forms are not
            // compared.
            if (f.canMergeDiamond)
                forms.emplace_back(f.diamondMergedType, f.diamondMergedPower);
            else if (f.canMerge)
                forms.emplace_back(f.mergedType, f.mergedPower);
            else
                forms.emplace_back(f.type, f.power);
        }
        // The order among equal powers is unspecified, so use the result for its powers and not
        // for one particular kind.
        std::sort(forms.begin(), forms.end(), [](auto& a, auto& b) { return a.second > b.second; });
        return forms;
    }
    // The first level number from `from` on whose level satisfies pred.
    int FindLevel(int from, const std::function<bool(const LevelData&)>& pred) const {
        // Looks at 80 numbers, so from 2 it covers 2 to 81. Numbers without level data are
        // skipped, and -1 means nothing matched; callers check for it before building a game.
        for (int n = from; n < from + 80; ++n)
            if (const LevelData* d = game.levels()->GetLevel(n); d && pred(*d)) return n;
        return -1;
    }

    PanelTest::PanelGame game;
};

// Counts exact matches in the recorded events, with the level number as the name. Comparing the
// count with 1 catches a level reported twice as well as one not reported.
int Progressions(Analytics::ProgressionStatus status, const std::string& level) {
    int n = 0;
    for (const Analytics::Event& e : Analytics::Events())
        n += e.kind == Analytics::Event::Kind::Progression && e.status == status && e.name == level ? 1 : 0;
    return n;
}

int ThreeLaneLevel() {
    // The probe game exists just to read the level list. It is gone on return, before the test
    // builds its own, so two games do not share the GameManager instance.
    FinishGame probe(1);
    return probe.FindLevel(2, [](const LevelData& d) { return !d.isBossLevel && d.finishLaneCount == 3; });
}

TEST(FinishGame, ThreeLaneLevelIsPlacedByDragsAndFoughtToSuccess) {
    const int number = ThreeLaneLevel();
    ASSERT_GT(number, 0);
    FinishGame f(number);
    ASSERT_TRUE(f.game.reachedMenu);
    const LevelData* level = f.level();
    ASSERT_EQ(level->finishLaneCount, 3);
    // Every card has to beat the strongest enemy: against 5, 9 and 7 each needs more than 9. Any
    // card then wins on any lane, whatever order the hand comes in.
    int strongest = 0;
    for (FollowerType e : level->enemyMonsters)
        strongest = std::max(strongest, f.monsters()->GetPowerOfType(e));
    std::vector<int> battles;
    // The event is static while the handler captures a local by reference, so it is unsubscribed
    // before `battles` goes out of scope.
    auto token = FinishController::OnBattleFinished.Subscribe([&](int lanes) { battles.push_back(lanes); });

    f.RunRoad(f.Beating(strongest, 3));
    f.WaitForPlacement(3);
    FinishController* finish = f.finish();
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    ASSERT_EQ(lanes.size(), 3u);
    // A copy, so that hand[i] keeps meaning the same card whatever the drags do to the deck's own
    // list.
    const std::vector<CardController*> hand = finish->deckController()->cards();
    EXPECT_FALSE(finish->canFight());
    for (size_t i = 0; i < 3; ++i) {
        f.Drag(hand[i], lanes[i]->playerCardBase);
        EXPECT_EQ(lanes[i]->playerCardBase->cardHeld, hand[i]) << "lane " << i;
        EXPECT_EQ(lanes[i]->roadColor(), lanes[i]->roadWinColor) << "lane " << i;
        EXPECT_EQ(finish->canFight(), i == 2) << "ready only once every lane holds a card";
    }
    ASSERT_TRUE(f.PressFight());
    // The outcome is settled at the press, ahead of the wait for the success screen below: 1 for
    // each lane won, and one event carrying the three lanes.
    EXPECT_EQ(finish->results(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(battles, std::vector<int>{3});
    // The cards are frozen and the hand is put away.
    EXPECT_FALSE(finish->deckObject()->activeSelf());
    ASSERT_TRUE(f.game.host->RunUntil([&] { return f.game.State() == GameState::FinishSuccess; }, 60 * 7));
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), number + 1);
    EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Complete, std::to_string(number)), 1);
    EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Fail, std::to_string(number)), 0);
    FinishController::OnBattleFinished.Unsubscribe(token);

    f.game.Run(90); // the gems count up
    // The stores began empty, so the whole balance is this level's reward for three won lanes.
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 3 * RemoteConfigValues::gemsEarnedPerLanesWon);

    // Leaving the finish screen builds the next level (for the menu or a factory visit).
    if (auto* ads = f.game.ads()) ads->CloseOverlay();
    f.game.Run(2);
    f.game.Press(f.game.ui()->finishSuccessPanel->passButton);
    f.game.Settle();
    EXPECT_NE(f.game.State(), GameState::FinishSuccess);
    ASSERT_NE(f.finish(), nullptr);
    // The old pointer is compared and not followed, since its finish went with the level just
    // left.
    EXPECT_NE(f.finish(), finish);
}

TEST(FinishGame, BossLevelIsPlacedOnItsThreeSlotsAndWon) {
    int number = -1;
    {
        // The inner scope ends the probe's game before the real one is built.
        FinishGame probe(1);
        number = probe.FindLevel(2, [](const LevelData& d) { return d.isBossLevel; });
    }
    ASSERT_GT(number, 0);
    FinishGame f(number);
    ASSERT_TRUE(f.game.reachedMenu);
    const LevelData* level = f.level();
    ASSERT_TRUE(level->isBossLevel);
    // The three strongest monsters of the catalogue beat the boss together.
    const std::vector<std::pair<FollowerType, int>> forms = f.StrongestForms();
    std::vector<FollowerType> team = {forms[0].first, forms[1].first, forms[2].first};
    // Equality is enough, because a total equal to the boss's power wins on the boss lane: 40 + 30
    // + 20 beats a boss of 90.
    ASSERT_GE(forms[0].second + forms[1].second + forms[2].second, level->bossPower);
    std::vector<int> battles;
    auto token = FinishController::OnBattleFinished.Subscribe([&](int lanes) { battles.push_back(lanes); });

    f.RunRoad(team);
    f.WaitForPlacement(3);
    FinishController* finish = f.finish();
    BattleLaneController* boss = finish->bossBattleLane;
    ASSERT_EQ(finish->ActiveLanes(), std::vector<BattleLaneController*>{boss});
    EXPECT_EQ(boss->enemyMonsterPower(), level->bossPower);
    const std::vector<CardController*> hand = finish->deckController()->cards();
    ASSERT_EQ(hand.size(), 3u);
    f.Drag(hand[0], boss->playerCardBaseLeft);
    f.Drag(hand[1], boss->playerCardBase);
    f.Drag(hand[2], boss->playerCardBaseRight);
    EXPECT_TRUE(boss->CheckIfPlayerPlacementIsComplete());
    ASSERT_TRUE(f.PressFight());
    EXPECT_EQ(finish->results(), std::vector<int>{1});
    // The boss lane gives a single result, yet the event carries 3, and the gems below are paid
    // for three lanes.
    EXPECT_EQ(battles, std::vector<int>{3});
    ASSERT_TRUE(f.game.host->RunUntil([&] { return f.game.State() == GameState::FinishSuccess; }, 60 * 7));
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), number + 1);
    EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Complete, std::to_string(number)), 1);
    f.game.Run(90);
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 3 * RemoteConfigValues::gemsEarnedPerLanesWon);
    FinishController::OnBattleFinished.Unsubscribe(token);
}

TEST(FinishGame, LostBattleAdvancesNothing) {
    const int number = ThreeLaneLevel();
    FinishGame f(number);
    ASSERT_TRUE(f.game.reachedMenu);
    const LevelData* level = f.level();
    // The weakest kinds lose the battle.
    std::vector<const FollowerCreationData*> kinds;
    for (const FollowerCreationData& d : f.monsters()->monstersData->followers)
        kinds.push_back(&d);
    std::sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->power < b->power; });
    std::vector<int> expected;
    int sum = 0;
    for (size_t i = 0; i < 3; ++i) {
        const int p = kinds[i]->power, e = f.monsters()->GetPowerOfType(level->enemyMonsters[i]);
        // Same scale as the finish's results: 3 against 5 gives -1, 5 against 5 gives 0.
        expected.push_back(p > e ? 1 : p == e ? 0 : -1);
        sum += expected.back();
    }
    // Guards the premise. A sum of zero or less is a lost battle, so 1, 0, -1 loses as surely as
    // three defeats.
    ASSERT_LE(sum, 0);
    std::vector<int> battles;
    auto token = FinishController::OnBattleFinished.Subscribe([&](int lanes) { battles.push_back(lanes); });

    f.RunRoad({kinds[0]->type, kinds[1]->type, kinds[2]->type});
    f.WaitForPlacement(3);
    FinishController* finish = f.finish();
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    const std::vector<CardController*> hand = finish->deckController()->cards();
    for (size_t i = 0; i < 3; ++i)
        f.Drag(hand[i], lanes[i]->playerCardBase);
    ASSERT_TRUE(f.PressFight());
    EXPECT_EQ(finish->results(), expected);
    ASSERT_TRUE(f.game.host->RunUntil([&] { return f.game.State() == GameState::FinishFail; }, 60 * 7));
    // The same pause that lets the gems count up after a win, so the zero below is not merely read
    // too early.
    f.game.Run(90);
    // The event belongs to won battles; a loss goes straight to the fail state without raising it.
    EXPECT_TRUE(battles.empty());
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), number);
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 0);
    EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Complete, std::to_string(number)), 0);
    EXPECT_EQ(Progressions(Analytics::ProgressionStatus::Fail, std::to_string(number)), 1);
    FinishController::OnBattleFinished.Unsubscribe(token);
}

} // namespace
