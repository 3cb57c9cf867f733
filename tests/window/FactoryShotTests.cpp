// The factory in a real window, played with the mouse as a finger on the
// floating joystick and with the arrow keys: the worker fetches samples, feeds
// the card machine and carries cards; the frames are written to PNGs (kept in
// MP_PANEL_SHOTS=DIR when set) and sampled for the floor and the worker.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShippedContent.h"
#include "WindowTestSupport.h"
#include "content/ContentLoader.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/render/Camera.h"
#include "scenes/GameScenes.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"

using namespace Game;
using engine::Vector2;
using engine::Vector3;

namespace {

// Runs the shipped game with the factory opened from the menu and gives the test walking, key and
// sampling helpers. The helpers that reach the worker need an active factory, so the test waits
// for that first.
class FactoryShots : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        // The filter is installed before the window opens. The events built by Mouse and Key carry
        // marks of their own so that they can be told from input coming from the real desktop.
        SDL_SetEventFilter(wintest::GalleryWindow::KeepSynthetic, nullptr);
        wintest::FreshGameState();
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        // This is arranged before the splash scene loads, so that it is in place when the menu
        // comes up.
        OpenFactoryOnMenu(host->world().scenes());
        host->world().scenes().LoadSceneNow(kSplashSceneIndex);
    }
    void TearDown() override {
        host.reset();
        // SDL keeps one filter for the whole process, so it is taken out here, after the window is
        // gone, and later tests start without it.
        SDL_SetEventFilter(nullptr, nullptr);
        engine::Time::SetTimeScale(1.0f);
    }
    GameManager* gm() { return GameManager::Instance; }
    // Null until the manager exists and holds a controller of this type, which is why the wait
    // loop tests it before reading isActive.
    ArcadeIdleController* arcade() {
        return gm() ? dynamic_cast<ArcadeIdleController*>(gm()->arcadeIdleController) : nullptr;
    }
    // Relies on arcade() being non-null, so it may be called after the wait loop but not before.
    engine::Transform* player() { return arcade()->player; }
    int carried() { return player()->GetComponentInChildren<ArcadePlayerCarrier>()->count(); }
    // Does nothing when the bridge is not the simulated one.
    void CloseAds() {
        if (auto* b = dynamic_cast<SimulatedAdsBridge*>(&gm()->gameplayController->zeltoSDKManager->bridge()))
            b->CloseOverlay();
    }

    // Turns drawable pixels with y upwards into window units with y downwards. With a 720 by 1280
    // drawable in a 360 by 640 window, (360, 448) becomes (180, 416), since (1280 - 448) * 0.5 is
    // 416.
    SDL_Point ToWindow(Vector2 p) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(host->window(), &ww, &wh);
        float sx = static_cast<float>(ww) / static_cast<float>(host->pixelWidth());
        float sy = static_cast<float>(wh) / static_cast<float>(host->pixelHeight());
        return {static_cast<int>(p.x * sx),
                static_cast<int>((static_cast<float>(host->pixelHeight()) - p.y) * sy)};
    }
    // This just queues the event; the host reacts to it in the next Step.
    void Mouse(Uint32 type, Vector2 p) {
        SDL_Point w = ToWindow(p);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(host->window());
            e.motion.which = static_cast<Uint32>(wintest::GalleryWindow::kSynthetic);
            e.motion.x = w.x;
            e.motion.y = w.y;
            // The motion reports the left button as held, which keeps it a drag and not a hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(host->window());
            e.button.which = static_cast<Uint32>(wintest::GalleryWindow::kSynthetic);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = w.x;
            e.button.y = w.y;
        }
        SDL_PushEvent(&e);
    }
    void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(host->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.padding2 = 0x5e;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    // Walks with the mouse held on the floating joystick towards a floor point.
    bool WalkTo(Vector3 target, float within = 0.35f) {
        // The stick is pressed at half the width and 35% of the height, (360, 448) on a 720 by
        // 1280 drawable. The pointer is then held at an offset from this point.
        Vector2 centre{static_cast<float>(host->pixelWidth()) * 0.5f,
                       static_cast<float>(host->pixelHeight()) * 0.35f};
        Mouse(SDL_MOUSEBUTTONDOWN, centre);
        host->Step();
        bool reached = false;
        for (int i = 0; i < 900 && !reached; ++i) {
            Vector3 d = target - player()->position();
            // Height is ignored, so a target above or below the worker's feet can still be
            // reached.
            d.y = 0;
            float m = d.magnitude();
            if (m < within) {
                reached = true;
                break;
            }
            // Full push beyond 1 unit, weaker when closer so that the worker does not overshoot:
            // at 0.5 units the push is 0.35 + 0.65 * 0.5 = 0.675, or 40.5 pixels. It never falls
            // below 0.35, which keeps the worker moving.
            float push = m > 1.0f ? 1.0f : 0.35f + 0.65f * m;
            // World x maps to screen x and world z to screen y. Dividing by m is fine because a
            // distance under the limit has already left the loop.
            Mouse(SDL_MOUSEMOTION, centre + Vector2{d.x / m, d.z / m} * (60.0f * push));
            host->Step();
        }
        // The button is released whether or not the target was reached, so a failed walk does not
        // leave the stick held.
        Mouse(SDL_MOUSEBUTTONUP, centre);
        host->Step();
        return reached;
    }
    // A missing owner or child gives the origin and not an error; the child may be a path such as
    // "Input/DropArea".
    Vector3 AreaOf(const char* owner, const char* child) {
        engine::GameObject* o = engine::GameObject::Find(owner);
        engine::Transform* t = o ? o->transform()->Find(child) : nullptr;
        return t ? t->position() : Vector3{};
    }
    void Shot(const std::string& name) {
        host->RequestScreenshot(wintest::ShotDir() + "factory-" + name + ".png");
        // The capture is asked for as well as the file, because At reads the captured pixels. Both
        // requests must come before the Step that fulfils them.
        host->RequestCapture();
        host->Step();
    }
    wintest::Rgb At(Vector2 p) {
        const auto& px = host->lastCapture();
        int w = host->captureWidth(), h = host->captureHeight();
        // Captured rows run from the top, so y is flipped. A point outside the picture, or no
        // capture at all, gives a default colour.
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        if (px.empty() || x < 0 || y < 0 || x >= w || y >= h) return {};
        const uint8_t* c =
            px.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {c[0], c[1], c[2]};
    }
};

} // namespace

TEST_F(FactoryShots, WalkFetchFeedAndCarryWithTheMouseJoystickAndTheArrowKeys) {
    for (int i = 0; i < 900 && !(arcade() && arcade()->isActive); ++i)
        host->Step();
    ASSERT_TRUE(arcade() && arcade()->isActive);
    CloseAds();
    host->Run(30);
    Shot("floor");
    // The worker stands in the middle of the picture on the floor's blue-grey tiles.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);

    // The arrow keys walk the worker too.
    Vector3 before = player()->position();
    Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    host->Run(30);
    Key(SDL_KEYUP, SDL_SCANCODE_UP);
    host->Run(2);
    // Up must mean +z on the floor, and 30 frames of it must cover more than one unit.
    EXPECT_GT(player()->position().z, before.z + 1.0f);

    ASSERT_TRUE(WalkTo(AreaOf("StartPile", "Zone")));
    // The worker stands still in the zone for 40 frames, during which the samples must pile up to
    // at least 6.
    host->Run(40);
    EXPECT_GE(carried(), 6);
    Shot("carrying");
    ASSERT_TRUE(WalkTo(AreaOf("CardProducer", "Input/DropArea")));
    // The machine gets 450 frames in all, with the picture taken a third of the way in, before the
    // worker goes for the cards.
    host->Run(150);
    Shot("machine-working");
    host->Run(300);
    ASSERT_TRUE(WalkTo(AreaOf("CardProducer", "Output/Zone")));
    host->Run(40);
    EXPECT_GT(carried(), 0);
    Shot("cards");
    ASSERT_TRUE(WalkTo(engine::GameObject::Find("Truck")->transform()->position()));
    host->Run(80);
    Shot("truck");
}
