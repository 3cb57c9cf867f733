// Every panel of the game in a real window: the game is played to each state
// and the frame is written to a PNG, then sampled for the panel's colours.
// With MP_PANEL_SHOTS=DIR the pictures are kept there for people to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShippedContent.h"
#include "content/ContentLoader.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/sdl/DesktopHost.h"
#include "scenes/GameScenes.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/GameUI.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/MissionsPanel.h"
#include "ui/panels/MonsterListPanel.h"
#include "ui/panels/SettingsPanel.h"

using namespace Game;

namespace {

// Each test starts the shipped game from the splash scene with fresh state at level 3, then drives
// it by stepping the host and calling the game's own panels and controllers. The usual round is to
// open a panel, step, close any advertisement over it, step until it settles, and take a Shot.
// Shot writes the PNG and hands back one colour, which is checked for some panels and ignored for
// the rest. The helpers look up the live objects on each call, so the scene that owns them must be
// loaded first.
class PanelShots : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        wintest::FreshGameState();
        // The saved level is set after the state is cleared and before the scene loads, so that
        // the game starts up with it.
        Save::LevelSaveData::SetLevel(3);
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        host->world().scenes().LoadSceneNow(kSplashSceneIndex);
    }
    void TearDown() override {
        // Teardown also runs after a skipped setup, when host is still null; resetting it is then
        // harmless. The time scale is static and would otherwise carry over into the next test.
        host.reset();
        engine::Time::SetTimeScale(1.0f);
    }
    GameManager* gm() { return GameManager::Instance; }
    GameplayController* hub() { return gm()->gameplayController; }
    // The cast gives null when the bridge is not the simulated one, and CloseAds then does
    // nothing.
    SimulatedAdsBridge* ads() { return dynamic_cast<SimulatedAdsBridge*>(&hub()->zeltoSDKManager->bridge()); }
    UI::GameUI* ui() {
        // Searches the whole world on each call and returns null if no object carries the UI. The
        // tests use the result directly, so they call it only after waiting for the menu.
        for (engine::GameObject* go : host->world().objects())
            if (auto* u = go->GetComponent<UI::GameUI>()) return u;
        return nullptr;
    }
    void RunUntil(GameState s, int max = 900) {
        // The manager may not exist during the first steps, hence the null check. Running out of
        // steps is not reported, so a caller that depends on the state has to check it.
        for (int i = 0; i < max && !(gm() && gm()->CurrentGameState() == s); ++i)
            host->Step();
    }
    // Closes the full-screen advertisement a panel opened, as a player would; the banner
    // and the native panels stay in their strip, so the pictures show them too.
    void CloseAds() {
        if (SimulatedAdsBridge* b = ads()) b->CloseOverlay();
    }
    // Writes the next frame and returns the average colour of a small square around a point
    // given as fractions of the width and height from the top.
    SDL_Color Shot(const std::string& name, float fx, float fy) {
        std::string path = wintest::ShotDir() + "panel-" + name + ".png";
        // Both requests come before the one step, so the PNG and the sampled pixels show the same
        // frame.
        host->RequestScreenshot(path);
        host->RequestCapture();
        host->Step();
        const auto& px = host->lastCapture();
        int w = host->captureWidth(), h = host->captureHeight();
        EXPECT_FALSE(px.empty()) << name;
        // ASSERT macros cannot be used in a function that returns a value, so an empty capture is
        // recorded as a failure and then left by hand with a zero colour, before any indexing.
        if (px.empty()) return {};
        // Scaling by the size minus one keeps a fraction of 1.0 on the last pixel. In a 720 by
        // 1280 frame, (0.5, 0.9) gives column 359 and row 1151, and the colour returned is that
        // single pixel's.
        int cx = static_cast<int>(fx * static_cast<float>(w - 1)),
            cy = static_cast<int>(fy * static_cast<float>(h - 1));
        size_t i = (static_cast<size_t>(cy) * static_cast<size_t>(w) + static_cast<size_t>(cx)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

bool Bluish(SDL_Color c) {
    // Blue must be bright and also lead red by more than 40: (100, 150, 200) passes, while the
    // pale (180, 200, 210) does not.
    return c.b > c.r + 40 && c.b > 150;
}

} // namespace

TEST_F(PanelShots, EveryPanelOfARunInPortrait) {
    for (int i = 0; i < 140; ++i) // splash, then the loading screen's first frames
        host->Step();
    EXPECT_EQ(gm()->CurrentGameState(), GameState::Loading);
    EXPECT_TRUE(Bluish(Shot("loading", 0.5f, 0.9f)));

    RunUntil(GameState::Menu);
    for (int i = 0; i < 60; ++i)
        host->Step();
    ui()->menuPanel->ShowSettingsPanel();
    // CloseAds acts on whatever overlay is up when it is called, so the panel gets a step first.
    host->Step();
    CloseAds();
    for (int i = 0; i < 20; ++i)
        host->Step();
    Shot("settings", 0.5f, 0.3f);
    ui()->menuPanel->ShowSettingsPanel();
    CloseAds();
    for (int i = 0; i < 10; ++i)
        host->Step();
    Shot("menu", 0.5f, 0.5f);
    ui()->missionsPanel->AnimateOpen();
    host->Step();
    CloseAds();
    for (int i = 0; i < 10; ++i)
        host->Step();
    Shot("missions", 0.5f, 0.5f);
    ui()->missionsPanel->AnimateClose();
    ui()->monsterListPanel->OpenMonsterList();
    host->Step();
    CloseAds();
    for (int i = 0; i < 90; ++i)
        host->Step();
    Shot("monster-list", 0.5f, 0.5f);
    ui()->monsterListPanel->CloseMonsterList();
    CloseAds();
    for (int i = 0; i < 5; ++i)
        host->Step();

    gm()->CheckConnectionAndStartGameplay();
    for (int i = 0; i < 90; ++i)
        host->Step();
    Shot("gameplay", 0.5f, 0.5f);

    // The road's end with a crowd of three: the versus banner over the arena, then the fight buttons.
    if (auto* levels = dynamic_cast<LevelController*>(hub()->levelController);
        levels && levels->playerController)
        if (auto* crowd = levels->playerController->GetComponent<FollowersController>())
            if (auto* monsters = dynamic_cast<MonstersManager*>(hub()->monstersManager))
                for (size_t i = 0; i < 3 && i < monsters->monstersData->followers.size(); ++i) {
                    // Followers are taken from the end of the list: with five entries, indexes 4,
                    // 3 and 2. The loop's check against the size keeps this subtraction from
                    // wrapping below zero when there are fewer than three. The steps after each
                    // one let it join before the next.
                    crowd->AddFollower(
                        monsters->monstersData->followers[monsters->monstersData->followers.size() - 1 - i]
                            .type);
                    for (int k = 0; k < 20; ++k)
                        host->Step();
                }
    bool ended = false;
    // The handler writes to a local variable by reference, so it must be unsubscribed before this
    // test returns.
    auto roadToken = PlayerController::OnRoadFinished.Subscribe([&] { ended = true; });
    // The wait ends when the road does, when the game leaves Gameplay or after 3600 steps. A road
    // that never ends fails the check below but does not stop the remaining panels from being
    // drawn.
    for (int i = 0; i < 60 * 60 && !ended && gm()->CurrentGameState() == GameState::Gameplay; ++i)
        host->Step();
    PlayerController::OnRoadFinished.Unsubscribe(roadToken);
    EXPECT_TRUE(ended) << "state " << ToString(gm()->CurrentGameState());
    for (int i = 0; i < 150; ++i)
        host->Step();
    if (gm()->CurrentGameState() == GameState::Gameplay) {
        // The battle events are raised by hand, so the pictures do not depend on a fight being
        // played out; the status is set back to false after the shot.
        FinishController::OnBattleStatusChanged.Raise(true);
        host->Step();
        CloseAds();
        for (int i = 0; i < 5; ++i)
            host->Step();
        Shot("battle", 0.5f, 0.5f);
        FinishController::OnBattleStatusChanged.Raise(false);
    }

    FinishController::OnBattleFinished.Raise(3);
    hub()->FinishGameplay(true);
    for (int i = 0; i < 4; ++i)
        host->Step();
    CloseAds();
    for (int i = 0; i < 100; ++i)
        host->Step();
    Shot("finish-success", 0.5f, 0.5f);

    gm()->ReturnMenu();
    for (int i = 0; i < 60; ++i)
        host->Step();
    // The failure panel needs a run of its own, since the one before it ended in success.
    gm()->CheckConnectionAndStartGameplay();
    for (int i = 0; i < 30; ++i)
        host->Step();
    hub()->FinishGameplay(false, 0.0f, nullptr, true);
    for (int i = 0; i < 4; ++i)
        host->Step();
    CloseAds();
    for (int i = 0; i < 30; ++i)
        host->Step();
    Shot("finish-fail", 0.5f, 0.5f);

    // The state is forced directly, so the panel appears whatever the real connection is.
    gm()->ChangeCurrentGameState(GameState::NoConnection);
    for (int i = 0; i < 10; ++i)
        host->Step();
    EXPECT_TRUE(Bluish(Shot("no-connection", 0.5f, 0.05f)));
}

TEST_F(PanelShots, MenuAndSettingsInALandscapeWindow) {
    RunUntil(GameState::Menu);
    SDL_SetWindowSize(host->window(), 1280, 720);
    for (int i = 0; i < 60; ++i)
        host->Step();
    // Confirms that the resize has reached the drawing surface; otherwise the pictures below would
    // be portrait ones under landscape names.
    EXPECT_GT(host->pixelWidth(), host->pixelHeight());
    Shot("menu-landscape", 0.5f, 0.5f);
    ui()->menuPanel->ShowSettingsPanel();
    host->Step();
    CloseAds();
    for (int i = 0; i < 20; ++i)
        host->Step();
    Shot("settings-landscape", 0.5f, 0.3f);
}
