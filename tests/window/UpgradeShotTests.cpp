// The factory's upgrades in a real window: a level area paid to its last level
// (the machine's new look), the scooter ridden, decor grown in, and the upgrade
// panel of both pads; the frames are written to PNGs (kept in MP_PANEL_SHOTS=DIR
// when set).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShippedContent.h"
#include "WindowTestSupport.h"
#include "content/ContentLoader.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/upgrades/DecorUnlockController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/physics/CharacterController.h"
#include "scenes/GameScenes.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "ui/GameUI.h"
#include "ui/arcade/UpgradePanel.h"

using namespace Game;
using engine::Vector3;

namespace {

// Fixture that owns one game window per test and moves the player about by teleporting. Its
// helpers read the live game objects anew on each call, because these exist only once the scenes
// have loaded.
class UpgradeShots : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        // The skip returns from SetUp with host still null. TearDown runs all the same, and
        // resetting a null pointer does nothing.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        wintest::FreshGameState();
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        OpenFactoryOnMenu(host->world().scenes());
        host->world().scenes().LoadSceneNow(kSplashSceneIndex);
    }
    // The time scale is static and outlives the host, so it is put back to 1 to keep a changed
    // speed out of the next test.
    void TearDown() override {
        host.reset();
        engine::Time::SetTimeScale(1.0f);
    }
    // Gives null while there is no GameManager or its controller is not yet set, which lets the
    // test poll it from the first frame.
    ArcadeIdleController* arcade() {
        GameManager* gm = GameManager::Instance;
        return gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
    }
    // Unlike arcade(), this follows the manager's pointers unchecked, so call it only after
    // arcade() has returned non-null.
    SimulatedAdsBridge* ads() {
        return dynamic_cast<SimulatedAdsBridge*>(
            &GameManager::Instance->gameplayController->zeltoSDKManager->bridge());
    }
    // Steps one frame whether or not an overlay was open.
    void CloseAds() {
        if (ads()->overlay() != SimulatedAdsBridge::Overlay::None) ads()->CloseOverlay();
        host->Step();
    }
    engine::Transform* Part(const char* name) { return arcade()->transform()->Find(name); }
    // The character controller is off while the position is written, so the jump is a plain
    // placement and not a move made through the controller.
    void Teleport(Vector3 at) {
        engine::Transform* p = arcade()->player;
        auto* mover = p->GetComponent<engine::CharacterController>();
        mover->SetEnabled(false);
        p->SetPosition(at);
        mover->SetEnabled(true);
    }
    void SetBalance(int amount) {
        engine::GameObject::Find("ArcadeIdleCurrency")
            ->GetComponent<ArcadeIdleCurrency>()
            ->UpdateMoneyHeld(amount);
    }
    void Shot(const std::string& name) {
        host->RequestScreenshot(wintest::ShotDir() + "upgrades-" + name + ".png");
        host->Step();
    }
};

TEST_F(UpgradeShots, LevelAreaScooterDecorAndThePanel) {
    // The window runs at a fixed 1/60 s per frame, so 900 frames allow at most 15 seconds of game
    // time for the arcade to become active.
    for (int i = 0; i < 900 && !(arcade() && arcade()->isActive); ++i)
        host->Step();
    ASSERT_TRUE(arcade() && arcade()->isActive);
    host->Run(70); // every pad has announced its rows
    CloseAds();
    // Set once: this balance has to cover the level area, the scooter and the garden, as nothing
    // tops it up later.
    SetBalance(1000);

    // The card machine's level area, paid to the last level.
    Teleport(Part("CardLevelArea")->position() + Vector3(0, 0, -0.3f));
    // Payment happens over time while the player stands on the area, here 360 frames or 6 seconds.
    host->Run(60 * 6);
    CloseAds();
    // Levels count from 0, so level 2 is the third one, matching the picture's name.
    EXPECT_EQ(Part("CardProducer")->GetComponent<CardProducer>()->level, 2);
    Teleport(Part("CardProducer")->position() + Vector3(0, 0, -3.6f));
    host->Run(40);
    Shot("card-machine-level3");

    // The scooter.
    Teleport(Part("ScooterArea")->position());
    host->Run(60 * 3);
    EXPECT_TRUE(arcade()->arcadePlayerController->isRiding());
    Teleport(Part("ScooterArea")->position() + Vector3(-1.5f, 0, -1.5f));
    host->Run(40);
    Shot("scooter");

    // The garden grows in as it is paid.
    Teleport(Part("GardenArea")->position());
    host->Run(60 * 5);
    // The area is looked up again after paying, and a missing object turns into a null garden that
    // the next assertion reports.
    auto* garden = Part("GardenArea") ? Part("GardenArea")->GetComponent<DecorUnlockController>() : nullptr;
    ASSERT_NE(garden, nullptr);
    EXPECT_FLOAT_EQ(garden->FractionOf(2), 1.0f);
    Teleport(Part("GardenArea")->position() + Vector3(0.8f, 0, -1.5f));
    host->Run(90);
    Shot("garden");

    // Both pads' panels.
    UI::UpgradePanel* panel = nullptr;
    // The loop has no break, so if several objects carried a GameUI the last one's panel would be
    // used.
    for (engine::GameObject* go : engine::World::Current()->objects())
        if (auto* ui = go->GetComponent<UI::GameUI>()) panel = ui->upgradePanel;
    ASSERT_NE(panel, nullptr);
    Teleport(Part("MachineUpgradePad")->position());
    host->Run(30);
    // An ad overlay may have opened while the frames ran, so it is closed before the panel is
    // checked and photographed.
    CloseAds();
    EXPECT_TRUE(panel->IsShown());
    host->Run(10);
    Shot("panel-machines");
    Teleport(Part("PlayerUpgradePad")->position());
    host->Run(30);
    CloseAds();
    EXPECT_TRUE(panel->IsShown());
    host->Run(10);
    Shot("panel-player");
}

} // namespace
