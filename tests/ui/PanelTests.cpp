/*
 * Drives the game's screens on the headless host and checks what a player would see, what is
 * stored and which advertisements open. A test builds a game at a level, makes sure it reached the
 * menu, lets the transition settle, then taps buttons or raises the game's own events and runs
 * frames before reading the panels. Waits are counted in frames at 60 a second, so they have to
 * stay on the right side of the delays they test. Many screens open with an advertisement over
 * them, which has to be closed before the next tap. Remote settings, event subscribers and the
 * configuration fetcher are static and outlive a game, so changes to them matter to later cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/CollectPoint.h"
#include "game/battle/BossUI.h"
#include "game/battle/BossUIItem.h"
#include "game/battle/FinishController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/progression/MissionsController.h"
#include "game/progression/MonsterUnlocker.h"
#include "game/runner/PlayerController.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/Http.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsOverlayView.h"
#include "services/audio/AudioController.h"
#include "ui/PanelTestSupport.h"
#include "ui/UIManager.h"
#include "ui/panels/ArcadeIdlePanel.h"
#include "ui/panels/FinishFailPanel.h"
#include "ui/panels/FinishSuccessPanel.h"
#include "ui/panels/GameplayPanel.h"
#include "ui/panels/LoadingPanel.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/MissionsPanel.h"
#include "ui/panels/MonsterListPanel.h"
#include "ui/panels/NoConnectionPanel.h"
#include "ui/panels/SettingsPanel.h"

using namespace Game;
using PanelTest::PanelGame;
using Answer = SimulatedAdsBridge::Answer;

namespace {
// Starts the run from the menu with a tap, as a player does.
void StartRun(PanelGame& game) {
    game.TapCentre();
    game.Run(4);
    // A fatal failure here leaves just this helper; the calling test carries on with its next
    // line.
    ASSERT_EQ(game.State(), GameState::Gameplay);
}
// Ends the run as the finish does: the battle reports its lanes, the hub finishes.
void FinishRun(PanelGame& game, bool won, int lanes = 0) {
    // A lost run raises no battle event, so `lanes` has no effect when `won` is false.
    if (won) FinishController::OnBattleFinished.Raise(lanes);
    game.hub()->FinishGameplay(won);
    game.Run(2);
}
} // namespace

TEST(Panels, StartUpShowsLoadingThenTheMenuWithTheLevelNumber) {
    PanelGame game(2);
    ASSERT_TRUE(game.reachedMenu);
    UI::GameUI* ui = game.ui();
    ASSERT_NE(ui, nullptr);
    game.Settle();
    EXPECT_TRUE(ui->menuPanel->IsShown());
    EXPECT_FALSE(ui->loadingPanel->IsShown());
    EXPECT_FALSE(ui->loadingPanel->isFirstLoad());
    EXPECT_EQ(ui->menuPanel->levelText->text(), "2");
    StartRun(game);
    EXPECT_TRUE(ui->gameplayPanel->IsShown());
    // The menu's object itself must be off once the run has begun, which is stricter than the
    // panel no longer counting as shown.
    EXPECT_FALSE(ui->menuPanel->gameObject()->activeSelf());
}

TEST(Panels, MenuButtonsFollowTheLevelNumber) {
    PanelGame game;
    ASSERT_TRUE(game.reachedMenu);
    UI::Panels::MenuPanel* menu = game.ui()->menuPanel;
    engine::GameObject* buttons[5];
    // Bare objects take the place of the five buttons, so the checks below read nothing but the
    // active flag that CheckButtons sets.
    for (auto*& b : buttons)
        b = engine::GameObject::Create("Feature");
    menu->monsterButton = buttons[0];
    menu->skinButton = buttons[1];
    menu->cardFrameButton = buttons[2];
    menu->badgeButton = buttons[3];
    menu->missionsButton = buttons[4];
    struct Case {
        int level;
        bool monster, skin, frame, badge, missions;
    };
    // Monsters and missions open at level 3, skins at 4, card frames at 5 and badges at 8. Each
    // threshold has a case at the level just below it, such as 7 for the badges.
    const Case cases[] = {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 1}, {4, 1, 1, 0, 0, 1},
                          {5, 1, 1, 1, 0, 1}, {7, 1, 1, 1, 0, 1}, {8, 1, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        // The level goes straight into the save and CheckButtons is called by hand, so one game
        // serves all the cases without playing or reloading.
        Save::LevelSaveData::SetLevel(c.level);
        menu->CheckButtons();
        EXPECT_EQ(buttons[0]->activeSelf(), c.monster) << "level " << c.level;
        EXPECT_EQ(buttons[1]->activeSelf(), c.skin) << "level " << c.level;
        EXPECT_EQ(buttons[2]->activeSelf(), c.frame) << "level " << c.level;
        EXPECT_EQ(buttons[3]->activeSelf(), c.badge) << "level " << c.level;
        EXPECT_EQ(buttons[4]->activeSelf(), c.missions) << "level " << c.level;
    }
}

TEST(Panels, SettingsSwitchesAreStoredAndSoundOffSilencesAPlayingLoopAtOnce) {
    PanelGame game;
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    UI::GameUI* ui = game.ui();
    game.Press(ui->menuPanel->settingsButton);
    ASSERT_TRUE(ui->settingsPanel->IsShown());
    // Opening the settings also requests an interstitial, which has to go before the panel's own
    // buttons are tapped.
    EXPECT_EQ(game.ads()->overlay(), SimulatedAdsBridge::Overlay::Interstitial);
    game.ads()->CloseOverlay();
    game.Run(2);
    EXPECT_EQ(game.State(), GameState::Menu); // the press did not start a run

    AudioController* audio = game.hub()->audioController;
    ASSERT_TRUE(audio->enabled);
    // A looping sound does not run out by itself, so the silence checked below can come only from
    // the switch.
    audio->audioSource->SetLoop(true);
    audio->RequestAudio(AudioType::Win);
    ASSERT_TRUE(audio->audioSource->IsPlaying());
    // The click lands on the release, two frames after the press.
    game.host->script().Tap(game.host->frame(), PanelTest::CentreOf(ui->settingsPanel->audioButton), 2);
    // Press would run four frames; three are enough to take in the release and show that the sound
    // stops at once.
    game.Run(3);
    EXPECT_FALSE(PlayerPrefKeys::GetIsAudioEnabled());
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(Prefs::GetInt("IsAudioEnabled", -1), 0);
    EXPECT_FALSE(audio->enabled);
    EXPECT_FALSE(audio->audioSource->IsPlaying());
    EXPECT_EQ(ui->settingsPanel->audioIcon->sprite(), ui->settingsPanel->audioOffSprite);
    game.Press(ui->settingsPanel->audioButton);
    EXPECT_TRUE(audio->enabled); // back on without a restart

    // Switching vibration off must give no pulse and switching it on exactly one. Clearing first
    // keeps earlier requests out of that count.
    engine::Haptics::Clear();
    game.Press(ui->settingsPanel->vibrationButton);
    EXPECT_EQ(Prefs::GetInt("IsVibrationEnabled", -1), 0);
    EXPECT_TRUE(engine::Haptics::Requests().empty());
    game.Press(ui->settingsPanel->vibrationButton);
    EXPECT_EQ(Prefs::GetInt("IsVibrationEnabled", -1), 1);
    ASSERT_EQ(engine::Haptics::Requests().size(), 1u);
    EXPECT_EQ(engine::Haptics::Requests()[0], engine::HapticType::LightImpact);

    // Addresses are recorded and read back through LastOpened.
    engine::UrlOpener::SetRecordOnly(true);
    game.Press(ui->settingsPanel->privacyPolicyButton);
    EXPECT_EQ(engine::UrlOpener::LastOpened(), ui->settingsPanel->privacyPolicyUrl);
    // A plain http address must be turned down, so pressing the button again must not make it the
    // last one opened.
    ui->settingsPanel->privacyPolicyUrl = "http://plain.example/privacy";
    game.Press(ui->settingsPanel->privacyPolicyButton);
    EXPECT_NE(engine::UrlOpener::LastOpened(), "http://plain.example/privacy");

    game.Press(ui->settingsPanel->backButton);
    EXPECT_FALSE(ui->settingsPanel->IsShown());
    EXPECT_EQ(game.State(), GameState::Menu);
}

TEST(Panels, WonLevelPaysGemsPerLaneWonWithACountingLabel) {
    // Each pass builds a new game that starts at level 1, which is why the level afterwards is 2
    // every time.
    for (int lanes : {0, 1, 3}) {
        PanelGame game;
        ASSERT_TRUE(game.reachedMenu);
        game.Settle();
        const int before = game.hub()->gemCurrencyController->GetGemHeld();
        StartRun(game);
        FinishRun(game, true, lanes);
        UI::Panels::FinishSuccessPanel* panel = game.ui()->finishSuccessPanel;
        ASSERT_TRUE(panel->IsShown());
        // The payment is linear in lanes: none for 0, and for 3 lanes three times the per-lane
        // setting.
        const int gems = lanes * RemoteConfigValues::gemsEarnedPerLanesWon;
        // The gems are credited and stored as the level finishes, two frames in, and do not wait
        // for the label to count up.
        EXPECT_EQ(game.hub()->gemCurrencyController->GetGemHeld(), before + gems) << lanes;
        EXPECT_EQ(Prefs::GetInt("GemHeld", -1), before + gems);
        EXPECT_EQ(panel->gemRow->activeSelf(), lanes > 0);
        // 90 frames are 1.5 s, enough for the count to reach its final figure.
        game.Run(90); // the 1.3 s count
        // Without lanes the row is hidden, so its text is not checked.
        if (lanes > 0) {
            EXPECT_EQ(panel->gemEarnedText->text(), "+" + std::to_string(gems));
        }
        // No advertisement needs closing first: this is level 1, and the tutorial levels request
        // no interstitial on a win.
        game.Press(panel->passButton);
        game.Settle();
        EXPECT_EQ(game.State(), GameState::Menu);
        EXPECT_TRUE(game.ui()->menuPanel->IsShown());
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    }
}

TEST(Panels, WonLevelRequestsAnInterstitialByTheRemoteSettings) {
    struct Case {
        int level;
        bool showOnFinish;
        int afterLevel;
        bool expected;
    };
    // Levels 1 and 2 are the tutorial levels.
    const Case cases[] = {{3, true, 0, true},
                          {3, true, 2, true},
                          {3, true, 3, false},
                          {3, false, 0, false},
                          {1, true, 0, false}};
    for (Case c : cases) {
        PanelGame game(c.level);
        ASSERT_TRUE(game.reachedMenu);
        game.Settle();
        // Both settings are static values and must be in place before the win that reads them.
        UI::Panels::FinishSuccessPanel::OnFinishStartInter = c.showOnFinish;
        RemoteConfigValues::showSuccessInterAfterLevel = c.afterLevel;
        StartRun(game);
        // The count is taken just before the finish, so interstitials from start-up or from the
        // run itself are left out.
        const int before = game.ads()->counts().interstitials;
        FinishRun(game, true, 2);
        EXPECT_EQ(game.ads()->counts().interstitials - before, c.expected ? 1 : 0)
            << "level " << c.level << " " << c.showOnFinish << " " << c.afterLevel;
        // The switch outlives this game, so it goes back on for whatever runs next.
        UI::Panels::FinishSuccessPanel::OnFinishStartInter = true;
    }
}

TEST(Panels, LostLevelRetriesOrPassesForARewardedVideo) {
    struct Case {
        const char* name;
        bool pass;
        Answer answer;
        int levelAfter;
    };
    // The game starts at level 1. A retry stays there, a watched video moves on to 2, and a video
    // closed early earns nothing and stays at 1.
    const Case cases[] = {{"retry", false, Answer::Reward, 1},
                          {"pass watched", true, Answer::Reward, 2},
                          {"pass closed early", true, Answer::NoReward, 1}};
    for (const Case& c : cases) {
        PanelGame game;
        ASSERT_TRUE(game.reachedMenu);
        game.Settle();
        // The answer must be set before the button asks for the video.
        game.ads()->answer = c.answer;
        StartRun(game);
        game.hub()->FinishGameplay(false, 0.0f, nullptr, true); // too few cards
        game.Run(3);
        UI::Panels::FinishFailPanel* panel = game.ui()->finishFailPanel;
        ASSERT_TRUE(panel->IsShown()) << c.name;
        EXPECT_TRUE(panel->notEnoughCardsText->activeSelf()) << c.name;
        // The panel opens with an interstitial over it; the player closes it first.
        ASSERT_EQ(game.ads()->overlay(), SimulatedAdsBridge::Overlay::Interstitial);
        game.ads()->CloseOverlay();
        game.Run(2);
        game.Press(c.pass ? panel->passButton : panel->retryButton);
        // A video plays to its end (5 s) before the answer arrives.
        if (c.pass) game.host->RunUntil([&] { return game.State() != GameState::FinishFail; }, 600);
        // All three cases end in the menu, even the video closed early, so the level number is
        // what tells them apart.
        game.Settle();
        EXPECT_EQ(game.State(), GameState::Menu) << c.name;
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), c.levelAfter) << c.name;
        // The note about too few cards must not linger, or a later loss for another reason would
        // show it too.
        EXPECT_FALSE(panel->notEnoughCardsText->activeSelf()) << c.name;
        bool rewarded = false;
        // The watched case logs this event and the case after it expects none, so the check relies
        // on the event list starting empty with each new game.
        for (const Analytics::Event& e : Analytics::Events())
            rewarded = rewarded || e.name == "FailRewarded";
        EXPECT_EQ(rewarded, c.levelAfter == 2) << c.name;
    }
}

namespace {
// A configuration service that never answers.
struct SilentFetcher : RemoteConfigFetcher {
    // The reply is dropped without being called, so loading can end only by its own time limit.
    void Fetch(const ConfigMap&, Reply) override {}
};
} // namespace

TEST(Panels, MissingConfigurationOffersARetryWhenTheGameNeedsAConnection) {
    SilentFetcher silent;
    // The fetcher has to be set before the game is built, because loading already runs in the
    // constructor. `silent` is declared first and so is destroyed after the game that may use it.
    RemoteConfig::SetFetcher(&silent);
    PanelGame game; // loading times out after 3 s
    EXPECT_FALSE(game.reachedMenu);
    EXPECT_EQ(game.State(), GameState::NoConnection);
    UI::GameUI* ui = game.ui();
    EXPECT_TRUE(ui->noConnectionPanel->IsShown());
    game.Press(ui->noConnectionPanel->retryConnectionButton);
    EXPECT_EQ(game.State(), GameState::Loading);
    // The fetcher is still silent, yet a retry must get through to the menu. 300 frames are 5 s,
    // which leaves room for the 3 s time limit to pass again.
    EXPECT_TRUE(game.host->RunUntil([&] { return game.State() == GameState::Menu; }, 300));
    // `silent` is a local, so the static pointer must be cleared before it goes out of scope.
    RemoteConfig::SetFetcher(nullptr);
}

TEST(Panels, ADueArcadeVisitOpensTheFactoryAndItsPassLevelButtonReturnsToTheMenu) {
    // A win at this level makes a factory visit due.
    PanelGame game(RemoteConfigValues::arcadeStart);
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    StartRun(game);
    FinishRun(game, true, 2);
    // The factory is loaded while the success panel is still up, before the player passes on to
    // it.
    ASSERT_TRUE(game.gm()->isArcadeLoaded());
    game.ads()->CloseOverlay(); // the won level's interstitial
    game.Run(2);
    game.Press(game.ui()->finishSuccessPanel->passButton);
    game.Settle();
    EXPECT_EQ(game.State(), GameState::ArcadeIdle);
    auto* arcade = dynamic_cast<ArcadeIdleController*>(game.gm()->arcadeIdleController);
    ASSERT_NE(arcade, nullptr);
    EXPECT_TRUE(arcade->isActive);
    // Each lane won brings `winLaneMultiplier` items to the start point, and this run was won with
    // 2 lanes.
    EXPECT_EQ(arcade->startCollection->CollectableCount(), 2 * CurrentArcadeSettings().winLaneMultiplier);
    UI::Panels::ArcadeIdlePanel* panel = game.ui()->arcadeIdlePanel;
    EXPECT_TRUE(panel->IsShown());
    // Only the settling frames have passed since the tap, 45 of them or 0.75 s.
    EXPECT_FALSE(panel->passLevelVisible()); // not in the first 3 seconds
    // 190 frames are about 3.2 s, which takes the visit past the button's delay even without the
    // settling time.
    game.Run(190);
    ASSERT_TRUE(panel->passLevelVisible());
    game.Press(panel->passLevel);
    game.Settle();
    EXPECT_EQ(game.State(), GameState::Menu);
    EXPECT_FALSE(game.gm()->isArcadeLoaded());
    EXPECT_FALSE(arcade->isActive);
    EXPECT_TRUE(game.ui()->menuPanel->IsShown());
    // The win counts as one level; the factory visit adds none of its own.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), RemoteConfigValues::arcadeStart + 1);
}

TEST(Panels, FightButtonsFollowBattleReadinessAndTheUpgradeNeedsAWatchedVideo) {
    struct Case {
        const char* name;
        bool upgrade;
        Answer answer;
        bool fightStarts;
    };
    const Case cases[] = {{"fight", false, Answer::Reward, true},
                          {"upgrade watched", true, Answer::Reward, true},
                          {"upgrade closed early", true, Answer::NoReward, false}};
    for (const Case& c : cases) {
        PanelGame game(3);
        ASSERT_TRUE(game.reachedMenu);
        game.Settle();
        StartRun(game);
        UI::Panels::GameplayPanel* panel = game.ui()->gameplayPanel;
        int fights = 0;
        // The handler holds a reference to the local `fights`, so it must be unsubscribed before
        // this case ends.
        auto token = FinishController::OnFightStarted.Subscribe([&] { ++fights; });
        const int inters = game.ads()->counts().interstitials;
        // Raising the event stands for lanes that are ready to fight. It brings up both buttons
        // and an interstitial as well.
        FinishController::OnBattleStatusChanged.Raise(true);
        EXPECT_EQ(game.ads()->counts().interstitials, inters + 1) << c.name;
        game.ads()->CloseOverlay();
        game.ads()->answer = c.answer;
        game.Run(2);
        ASSERT_TRUE(panel->fightButton->gameObject()->activeSelf()) << c.name;
        ASSERT_TRUE(panel->upgradeAndFightButton->gameObject()->activeSelf()) << c.name;
        game.Press(c.upgrade ? panel->upgradeAndFightButton : panel->fightButton);
        // An upgrade has to sit through the video first; the limit of 600 frames is 10 s.
        if (c.upgrade)
            game.host->RunUntil([&] { return game.ads()->overlay() == SimulatedAdsBridge::Overlay::None; },
                                600);
        // A plain fight has begun by the time Press returns. After a video the count is still 0
        // whether or not it was watched to the end.
        EXPECT_EQ(fights, c.upgrade ? 0 : 1) << c.name; // the upgraded fight waits 0.6 s
        // The delay of 0.6 s is 36 frames, so 40 take a granted upgrade past it.
        game.Run(40);
        EXPECT_EQ(fights, c.fightStarts ? 1 : 0) << c.name;
        // A video closed early leaves both buttons up, so the player can choose again; a started
        // fight hides them.
        EXPECT_EQ(panel->fightButton->gameObject()->activeSelf(), !c.fightStarts) << c.name;
        EXPECT_EQ(panel->upgradeAndFightButton->gameObject()->activeSelf(), !c.fightStarts) << c.name;
        FinishController::OnFightStarted.Unsubscribe(token);
    }
}

TEST(Panels, TutorialLevelTeachesCardPlacementUntilTheNextTouch) {
    for (int level : {1, 3}) { // level 1 is a tutorial level, level 3 is not
        PanelGame game(level);
        ASSERT_TRUE(game.reachedMenu);
        game.Settle();
        StartRun(game);
        UI::Panels::GameplayPanel* panel = game.ui()->gameplayPanel;
        // At normal speed throughout: the road's own tutorial may slow time at the start of the road.
        auto runNormal = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                // The scale is set again before each frame, because the road may change it during
                // any of them and the frame counts below would no longer match seconds.
                engine::Time::SetTimeScale(1.0f);
                game.Run(1);
            }
        };
        // The end of the road is announced directly instead of being run to, and the banner must
        // be up before another frame passes.
        PlayerController::OnRoadFinished.Raise();
        EXPECT_TRUE(panel->VSImage->activeSelf());
        // The banner's enemy is the portrait of the arena's boss (Golden Gearbot in the first arena).
        const auto& arena = RunnerTest::Shipped()->environment.arenas.front();
        // Two missing sprites would compare equal, so the portrait has to exist for the next check
        // to mean anything.
        ASSERT_NE(arena.bossSprite, nullptr);
        EXPECT_EQ(panel->VSEnemyImage->sprite(), arena.bossSprite);
        // 120 frames are 2 s, still short of the delay. The 40 that follow make 160, or about 2.7
        // s, which is past it.
        runNormal(60 * 2);
        EXPECT_FALSE(panel->tutorialTip->activeSelf()); // 2.5 s after the road's end
        runNormal(40);
        EXPECT_EQ(panel->tutorialTip->activeSelf(), level == 1);
        EXPECT_EQ(panel->cardPlacementTutorial->activeSelf(), level == 1);
        if (level == 1) {
            EXPECT_EQ(panel->tutorialTipText->text(), "填满位置，开始战斗!");
        }
        // One touch takes away both the tip and the card tutorial. On level 3 they were not up,
        // and the touch must not bring them up.
        game.Tap({540, 700});
        game.Run(3);
        EXPECT_FALSE(panel->tutorialTip->activeSelf());
        EXPECT_FALSE(panel->cardPlacementTutorial->activeSelf());
        EXPECT_FALSE(panel->isTutorialActive());
    }
}

TEST(Panels, MissionsScreenClaimsAMissionThenItsRewardByTaps) {
    // Level 3 is the first at which the menu shows the missions button.
    PanelGame game(3);
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    UI::GameUI* ui = game.ui();
    UI::Panels::MenuPanel* menu = ui->menuPanel;
    ASSERT_TRUE(menu->missionsButton->activeSelf());
    game.Press(menu->missionsButton->GetComponent<engine::Button>());
    UI::Panels::MissionsPanel* screen = ui->missionsPanel;
    ASSERT_TRUE(screen->IsShown());
    game.ads()->CloseOverlay();
    game.Run(2);
    MissionsController* missions = game.hub()->missionsController;
    const Mission& first = *missions->activeMissions()[0];
    EXPECT_EQ(screen->missionItems[0].titleText->text(), first.title);
    EXPECT_TRUE(screen->missionItems[0].goButton->gameObject()->activeSelf());
    // A reward cannot be claimed until its mission has been.
    EXPECT_FALSE(screen->rewardItems[0].claimButton->gameObject()->activeSelf());

    // Adding the full amount completes the mission in one step, and the open screen must follow
    // without a frame being run.
    missions->ProgressOnMission(first.missionType, first.amount);
    EXPECT_EQ(screen->missionItems[0].descriptionText->text(), "Mission Completed");
    ASSERT_TRUE(screen->missionItems[0].claimButton->gameObject()->activeSelf());
    game.Press(screen->missionItems[0].claimButton);
    EXPECT_TRUE(screen->missionItems[0].claimedImage->activeSelf());
    ASSERT_TRUE(screen->rewardItems[0].claimButton->gameObject()->activeSelf());
    // The gems are read after the mission is claimed and before its reward is, so the rise belongs
    // to the reward alone.
    const int gems = game.hub()->gemCurrencyController->GetGemHeld();
    game.Press(screen->rewardItems[0].claimButton);
    EXPECT_EQ(game.hub()->gemCurrencyController->GetGemHeld(), gems + missions->RewardAt(0)->amount);
    EXPECT_TRUE(screen->rewardItems[0].claimedImage->activeSelf());

    // The second mission's go button closes the screen and leaves the player in the menu; it does
    // not start a run.
    game.Press(screen->missionItems[1].goButton);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(game.State(), GameState::Menu);
}

TEST(Panels, MonsterListShowsEveryKindWeakestFirstAndOpensUnlockedOnes) {
    PanelGame game(3);
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    UI::GameUI* ui = game.ui();
    game.Press(ui->menuPanel->monsterButton->GetComponent<engine::Button>());
    UI::Panels::MonsterListPanel* list = ui->monsterListPanel;
    ASSERT_TRUE(list->IsShown());
    const auto& items = list->items();
    ASSERT_FALSE(items.empty());
    // Neighbours are compared from the second item on, and kinds of equal power may stand in
    // either order.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].power, items[i].power);
    ASSERT_FALSE(MonsterUnlocker::unlockableMonsters.empty());
    const UnlockableMonster& firstLocked = MonsterUnlocker::unlockableMonsters.front();
    // The item is looked up afresh on each call, so no pointer is kept across the unlock. The cast
    // on the last return gives both returns the same type, which the lambda's deduced result
    // needs.
    auto item = [&](FollowerType t) {
        for (const auto& it : list->items())
            if (it.followerType == t) return &it;
        return static_cast<const UI::Panels::MonsterListPanel::MonsterUnlockItem*>(nullptr);
    };
    ASSERT_NE(item(firstLocked.type), nullptr);
    EXPECT_FALSE(item(firstLocked.type)->unlocked); // level 3 opens no kind of the order yet
    EXPECT_TRUE(item(firstLocked.type)->lockImage->activeSelf());
    // The list is open when the event is raised and must update in place, without being reopened.
    MonsterUnlocker::OnMonsterUnlock.Raise(firstLocked);
    EXPECT_TRUE(item(firstLocked.type)->unlocked);
    EXPECT_FALSE(item(firstLocked.type)->lockImage->activeSelf());
    // Two advertisements come with this screen, an interstitial and a big native one, and both are
    // closed before the tap on the list's own button.
    game.ads()->CloseOverlay();
    game.ads()->CloseBigNative();
    game.Run(2);
    game.Press(list->turnOffButton);
    EXPECT_FALSE(list->IsShown());
}

TEST(Panels, MenuShowsTheLevelsUpToTheNextBoss) {
    PanelGame game(6);
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    BossUI* strip = game.ui()->menuPanel->bossUI;
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isStripShown());
    int pinned = 0;
    // Items that are switched off are passed over; among the rest exactly one may be pinned, the
    // one for the current level.
    for (BossUIItem* item : strip->bossUIItems)
        if (item->gameObject()->activeSelf() && item->pinned()) {
            ++pinned;
            EXPECT_EQ(item->level(), 6);
        }
    EXPECT_EQ(pinned, 1);
    // The strip runs up to the next boss, so the boss has to be its last item.
    EXPECT_EQ(strip->bossUIItems.back()->kind(), BossUIItem::Kind::Boss);
}

namespace {
// Every button a player can see on the game's panels (full-screen tap areas and the
// advertisements' own buttons aside) stands clear of the advertising strip along the
// bottom edge; a button inside a scrolled list counts by the part its mask shows.
void ExpectClearOfTheAdvertisingStrip(const char* where) {
    // Corners are read straight from the layout, so it must be brought up to date first.
    engine::Canvas::ForceUpdateCanvases();
    const float stripTop = AdsOverlayView::kReservedStrip; // the headless screen is the reference size
    // Without this count a screen that showed no buttons at all would pass.
    int checked = 0;
    for (engine::GameObject* go : engine::World::Current()->objects()) {
        auto* button = go->GetComponent<engine::Button>();
        // A button can be active itself while its panel is hidden, so the whole chain of parents
        // has to be active.
        if (!button || !go->activeInHierarchy() || !button->enabled()) continue;
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        if (!canvas || canvas->gameObject()->name() == "AdsCanvas") continue;
        engine::Vector3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corner 0 is the bottom left and corner 2 the top right.
        float bottom = c[0].y, top = c[2].y;
        // Anything taller than 1728 of the 1920 units is taken for a full-screen tap area.
        if (top - bottom > 0.9f * 1920.0f) continue;
        // The walk goes on to the root, so nested masks each narrow the visible part. A button
        // from 100 to 200 under a mask that begins at 150 counts as 150 to 200.
        for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
            if (t->GetComponent<engine::RectMask>()) {
                engine::Vector3 m[4];
                t->GetComponent<engine::RectTransform>()->GetWorldCorners(m);
                bottom = std::max(bottom, m[0].y);
                top = std::min(top, m[2].y);
            }
        if (top <= bottom) continue; // scrolled out of its list
        ++checked;
        EXPECT_GE(bottom, stripTop) << where << ": " << go->name() << " under "
                                    << go->transform()->parent()->name();
    }
    EXPECT_GT(checked, 0) << where;
}
} // namespace

TEST(Panels, NoButtonOfAnyScreenSitsUnderTheAdvertisingStrip) {
    // This level lets one game reach every screen below, the factory included, because its win
    // opens a visit.
    PanelGame game(RemoteConfigValues::arcadeStart);
    ASSERT_TRUE(game.reachedMenu);
    game.Settle();
    UI::GameUI* ui = game.ui();
    ExpectClearOfTheAdvertisingStrip("menu");
    ui->menuPanel->ShowSettingsPanel();
    game.Settle();
    // The interstitial may still be open during the check; its buttons are on the advertisements'
    // canvas, which the check skips.
    ExpectClearOfTheAdvertisingStrip("settings");
    ui->menuPanel->ShowSettingsPanel();
    game.ads()->CloseOverlay();
    game.Settle();
    ui->missionsPanel->AnimateOpen();
    game.Settle();
    ExpectClearOfTheAdvertisingStrip("missions");
    ui->missionsPanel->AnimateClose();
    game.ads()->CloseOverlay();
    game.Settle();
    ui->monsterListPanel->OpenMonsterList();
    game.Run(90);
    ExpectClearOfTheAdvertisingStrip("monster list");
    ui->monsterListPanel->CloseMonsterList();
    game.ads()->CloseOverlay();
    game.Settle();

    StartRun(game);
    // The loss comes before the win because a retry keeps the level, so the later win still falls
    // on the level that opens the factory.
    game.hub()->FinishGameplay(false, 0.0f, nullptr, true);
    game.Run(3);
    game.ads()->CloseOverlay();
    game.Settle();
    ExpectClearOfTheAdvertisingStrip("lost level");
    game.Press(ui->finishFailPanel->retryButton);
    game.Settle();

    StartRun(game);
    FinishRun(game, true, 2);
    game.ads()->CloseOverlay();
    game.Settle();
    ExpectClearOfTheAdvertisingStrip("won level");
    game.Press(ui->finishSuccessPanel->passButton);
    game.Settle();
    ASSERT_EQ(game.State(), GameState::ArcadeIdle);
    // The pass button appears only after 3 s, and it has to be visible to be among the buttons
    // checked.
    game.Run(190);
    ASSERT_TRUE(ui->arcadeIdlePanel->passLevelVisible());
    ExpectClearOfTheAdvertisingStrip("factory");
}
