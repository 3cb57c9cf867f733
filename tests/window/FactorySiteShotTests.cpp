// The factory's building sites in a real window: the first site with its board,
// the board grown while the worker pays, and the grown factory with every site
// built. The frames are written to PNGs (kept in MP_PANEL_SHOTS=DIR when set).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShippedContent.h"
#include "WindowTestSupport.h"
#include "content/ContentLoader.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/sites/UnlockSystem.h"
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

using namespace Game;
using engine::Vector3;

namespace {

// Runs the shipped game up to the factory and moves the worker by jumps instead of walking, since
// these pictures are about the sites and not the controls.
class FactorySiteShots : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        wintest::FreshGameState();
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        OpenFactoryOnMenu(host->world().scenes());
        host->world().scenes().LoadSceneNow(kSplashSceneIndex);
    }
    void TearDown() override {
        host.reset();
        // The time scale is set through a static call, so it is put back to 1 for whatever test
        // runs next.
        engine::Time::SetTimeScale(1.0f);
    }
    ArcadeIdleController* arcade() {
        GameManager* gm = GameManager::Instance;
        return gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
    }
    // Looks the site up by name under the factory's own transform; null when the child is missing
    // or has no BuildableArea. Needs arcade() to be non-null.
    BuildableArea* Site(const char* name) {
        engine::Transform* t = arcade()->transform()->Find(name);
        return t ? t->GetComponent<BuildableArea>() : nullptr;
    }
    void Teleport(Vector3 at) {
        engine::Transform* p = arcade()->player;
        auto* mover = p->GetComponent<engine::CharacterController>();
        // The character controller is off while the position is written, so that it cannot resist
        // or correct the jump, and on again afterwards so that the worker can move.
        mover->SetEnabled(false);
        p->SetPosition(at);
        mover->SetEnabled(true);
    }
    void Shot(const std::string& name) {
        host->RequestScreenshot(wintest::ShotDir() + "factory-" + name + ".png");
        host->RequestCapture();
        host->Step();
    }
};

} // namespace

TEST_F(FactorySiteShots, FirstSitePayingAndTheGrownFactory) {
    for (int i = 0; i < 900 && !(arcade() && arcade()->isActive); ++i)
        host->Step();
    ASSERT_TRUE(arcade() && arcade()->isActive);
    // The overlay is closed before the first picture so that it does not cover the factory.
    if (auto* b = dynamic_cast<SimulatedAdsBridge*>(
            &GameManager::Instance->gameplayController->zeltoSDKManager->bridge()))
        b->CloseOverlay();
    BuildableArea* merge = Site("MergeSite");
    ASSERT_TRUE(merge);
    // Stops 3.5 units short of the site along z, near enough to show it with its board but not
    // standing on it.
    Teleport(merge->transform()->position() + Vector3(0.5f, 0, -3.5f));
    host->Run(60);
    Shot("site");
    // Raising the event hands over 20 money without any cards being sold; the worker then stands
    // on the site for 40 frames to pay.
    ArcadePlayerCarrier::OnMoneyCollected.Raise(20);
    Teleport(merge->transform()->position());
    host->Run(40);
    Shot("site-paying");
    Teleport(arcade()->transform()->position() + Vector3(3.0f, 0, 4.0f));
    host->Run(60);
    Shot("truck-board");
    // Less than 30 still needed on the last requested item shows that money went into the site.
    EXPECT_LT(merge->requestedItems().back().needed, 30);
    // Every site built: the merge machine, the second market and the golden machine.
    ArcadePlayerCarrier::OnMoneyCollected.Raise(1000);
    // The sites are built in this order with three frames run before each.
    for (const char* name : {"MergeSite", "MarketSite", "GoldenSite"}) {
        BuildableArea* s = Site(name);
        ASSERT_TRUE(s);
        host->Run(3);
        // Builds the site by a direct call, so the worker does not have to walk there and pay.
        s->CreateBuilding(false);
    }
    Teleport(arcade()->transform()->position() + Vector3(0, 0, -1.0f));
    host->Run(90);
    Shot("grown");
    // One unlock step for each of the three sites built above.
    EXPECT_EQ(UnlockSystem::unlockIndex, 3);
}
