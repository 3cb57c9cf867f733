/*
 * Plays simulated advertisements in a headless host and checks what the overlay view shows, which
 * callback fires and how the time scale changes. Requests go through the manager or straight to
 * the simulated bridge, whose answer decides between a video and a toast. The view is judged after
 * the host has stepped, since a request needs a frame to show. Taps are scripted at the centre of
 * a real widget, so its placement is tested along with its reaction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsOverlayView.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"

using namespace Game;

namespace {
class AdsOverlayViewTest : public ::testing::Test {
protected:
    engine::HeadlessHost host; // 1080x1920, the canvas reference size
    SimulatedAdsBridge* bridge = nullptr;
    ZeltoSDKManager* ads = nullptr;
    AdsOverlayView* view = nullptr;
    int reward = 0, noReward = 0;

    // The bridge goes in before the manager and the view are created. Install takes ownership, so
    // the fixture keeps only a plain pointer for setting answers. The closing step gives the new
    // components a frame before a test looks at them.
    void SetUp() override {
        bridge = &AdsBridge::Install(host.world(), std::make_unique<SimulatedAdsBridge>());
        ads = engine::GameObject::Create("Ads")->AddComponent<ZeltoSDKManager>();
        view = engine::GameObject::Create("AdsOverlay")->AddComponent<AdsOverlayView>();
        host.Step();
    }
    void ShowRewarded() {
        // The second callback counts a reward earned and the third a reward withheld, so a test
        // can tell the two outcomes apart.
        ads->ShowRewarded([] {}, [this] { ++reward; }, [this] { ++noReward; });
        host.Step();
    }
    // Centre of a widget in screen pixels.
    engine::Vector2 CentreOf(engine::Component* c) {
        engine::Vector3 corners[4];
        c->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
};
} // namespace

TEST_F(AdsOverlayViewTest, RewardedVideoShowsACountdownWhileTheGamePauses) {
    EXPECT_TRUE(view->bannerObject()->activeSelf()); // the facade shows the banner at start
    ShowRewarded();
    EXPECT_TRUE(view->overlayObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_NE(view->countdownText()->text().find("Reward in"), std::string::npos);
    // Six seconds at 60 frames a second outlast the countdown. It has to run on unscaled time,
    // because the scale is 0 until the overlay closes.
    host.Run(60 * 6);
    EXPECT_FALSE(view->overlayObject()->activeSelf());
    EXPECT_EQ(reward, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsOverlayViewTest, TappingCloseWithholdsTheReward) {
    ShowRewarded();
    // The tap is queued for the current frame and takes effect only as the host runs, hence the
    // frames that follow.
    host.script().Tap(host.frame(), CentreOf(view->closeButton()));
    host.Run(5);
    EXPECT_FALSE(view->overlayObject()->activeSelf());
    EXPECT_EQ(reward, 0);
    EXPECT_EQ(noReward, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsOverlayViewTest, ToastsShowTheBridgeTextAndExpire) {
    // The answer must be set before the request it applies to; with no network or no fill a toast
    // appears.
    bridge->answer = SimulatedAdsBridge::Answer::NoNetwork;
    ShowRewarded();
    EXPECT_TRUE(view->toastObject()->activeSelf());
    EXPECT_EQ(view->toastText()->text(), "请连接网络！");
    host.Run(60 * 3);
    EXPECT_FALSE(view->toastObject()->activeSelf());
    bridge->answer = SimulatedAdsBridge::Answer::NoFill;
    ShowRewarded();
    EXPECT_EQ(view->toastText()->text(), "暂时没有广告！");
}

// The banner, the big native panel and the translucent tile wherever it is asked for stay
// inside the reserved strip along the bottom edge, whole on screen.
TEST_F(AdsOverlayViewTest, PersistentAdvertisementsStayInTheBottomStrip) {
    auto inStrip = [](engine::GameObject* go) {
        engine::Vector3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corner 0 is the lower left and corner 2 the upper right; half a pixel of slack absorbs
        // rounding.
        EXPECT_GE(c[0].y, -0.5f);
        EXPECT_LE(c[2].y, AdsOverlayView::kReservedStrip + 0.5f);
        EXPECT_GE(c[0].x, -0.5f);
        EXPECT_LE(c[2].x, 1080.5f);
    };
    inStrip(view->bannerObject());
    ads->ShowBigNative();
    host.Step();
    ASSERT_TRUE(view->bigNativeObject()->activeSelf());
    inStrip(view->bigNativeObject());
    inStrip(view->bigNativeCloseButton()->gameObject());
    // Includes positions at the far corner and left of the screen, which the view must pull back
    // into the strip instead of following them.
    const engine::Vector2 asked[] = {{0.16f, 0.01f}, {0.8f, 0.32f}, {1.0f, 1.0f}, {-0.2f, 0.5f}};
    for (engine::Vector2 at : asked) {
        SCOPED_TRACE(at.x);
        bridge->ShowNativeLucency(at.x, at.y, {});
        host.Step();
        ASSERT_TRUE(view->lucencyObject()->activeSelf());
        inStrip(view->lucencyObject());
        bridge->HideNativeLucency();
    }
    // A full-screen advertisement draws over the strip.
    EXPECT_GT(view->overlayObject()->transform()->GetSiblingIndex(),
              view->bannerObject()->transform()->GetSiblingIndex());
    // The big native's close button still closes it.
    host.script().Tap(host.frame(), CentreOf(view->bigNativeCloseButton()));
    host.Run(4);
    EXPECT_FALSE(view->bigNativeObject()->activeSelf());
}
