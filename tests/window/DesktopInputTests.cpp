// Input through the desktop host: SDL mouse, touch, key and window events
// reach the engine's pointers, widgets and 3D colliders exactly once.
#include "WindowTestSupport.h"
#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

using namespace engine;
using wintest::GalleryWindow;

namespace {

// Gives each test its own gallery window, so click and press counts start afresh and no pointer or
// key stays held from the test before.
class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.host->error();
        // Three frames pass before a test reads widget positions or sends input.
        w.Run(3);
    }
    GalleryWindow w;
};

} // namespace

TEST_F(DesktopInput, AClickOnAButtonFiresItOnce) {
    ArtGallery& g = *w.gallery;
    w.Click(GalleryWindow::Center(g.playButton->rectTransform()));
    EXPECT_EQ(g.playClicks, 1);
    EXPECT_EQ(g.shopClicks, 0);
    // A press on the button released far away is no click.
    w.PushMouse(SDL_MOUSEBUTTONDOWN, GalleryWindow::Center(g.playButton->rectTransform()));
    // Stepping between press, move and release puts them in separate frames, as a real drag would
    // be. The count must stay at the 1 left by the first click.
    w.host->Step();
    w.PushMouse(SDL_MOUSEMOTION, {360, 1200});
    w.host->Step();
    w.PushMouse(SDL_MOUSEBUTTONUP, {360, 1200});
    w.Run(2);
    EXPECT_EQ(g.playClicks, 1);
}

TEST_F(DesktopInput, ATouchIsOnePointerAndClicksOnce) {
    ArtGallery& g = *w.gallery;
    Vector2 c = GalleryWindow::Center(g.shopButton->rectTransform());
    // The down and up events carry the same finger id, 77, which makes them one touch.
    w.PushFinger(SDL_FINGERDOWN, 77, c);
    w.host->Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_NE(Input::GetTouch(0).fingerId, 0) << "touches are not the mouse pointer";
    EXPECT_NEAR(Input::GetTouch(0).position.x, c.x, 1.0f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, c.y, 1.0f);
    // If a touch also pressed the mouse button, one tap would act as two pointers and could click
    // twice.
    EXPECT_FALSE(Input::GetMouseButton(0));
    w.PushFinger(SDL_FINGERUP, 77, c);
    w.Run(2);
    EXPECT_EQ(g.shopClicks, 1);
    EXPECT_EQ(g.playClicks, 0);
}

TEST_F(DesktopInput, TheMouseIsTouchZeroWithBottomLeftOrigin) {
    w.PushMouse(SDL_MOUSEBUTTONDOWN, {100, 200});
    w.host->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_NEAR(t.position.x, 100, 1.0f);
    EXPECT_NEAR(t.position.y, 200, 1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    w.PushMouse(SDL_MOUSEMOTION, {130, 260});
    w.host->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The pointer went from y 200 to y 260, so the delta is +60. SDL counts y downwards, and a
    // missing flip would show up here as -60.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, 60, 1.0f);
    w.PushMouse(SDL_MOUSEBUTTONUP, {130, 260});
    w.host->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The Ended phase lasts one frame: the step after the release still reports the touch, and the
    // next one reports none.
    w.host->Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopInput, DraggingOverTheSliderMovesIt) {
    ArtGallery& g = *w.gallery;
    int changes = 0;
    g.slider->onValueChanged.Subscribe([&changes](float) { ++changes; });
    const RectTransform* rt = g.slider->rectTransform();
    // The value follows where the pointer is along the track, not how far it travelled: ending at
    // 0.8 of the width gives about 80, and the second drag, ending at 0.25, gives about 25. The
    // tolerance of 2 leaves room for rounding to whole pixels.
    w.Drag(GalleryWindow::Within(rt, 0.1f, 0.5f), GalleryWindow::Within(rt, 0.8f, 0.5f));
    EXPECT_NEAR(g.slider->value(), 80.0f, 2.0f);
    // At least two notifications show that the value moves during the drag and not just on
    // release.
    EXPECT_GE(changes, 2);
    w.Drag(GalleryWindow::Within(rt, 0.8f, 0.5f), GalleryWindow::Within(rt, 0.25f, 0.5f));
    EXPECT_NEAR(g.slider->value(), 25.0f, 2.0f);
}

TEST_F(DesktopInput, APressOnACharacterReachesItsColliderComponent) {
    ArtGallery& g = *w.gallery;
    // The aim point is lifted 0.45 above the object's position and then projected, so the click
    // follows the camera instead of relying on fixed pixels.
    Vector3 p = g.camera->WorldToScreenPoint(g.pressTarget->transform()->position() + Vector3(0, 0.45f, 0));
    w.Click({p.x, p.y});
    EXPECT_EQ(g.pressTarget->presses, 1);
    // UI over the scene takes the press first: the tray covers the lower screen.
    Vector2 overTray = GalleryWindow::Center(g.playButton->rectTransform());
    w.Click(overTray);
    EXPECT_EQ(g.pressTarget->presses, 1);
    // Pressing the sky reaches nothing.
    w.Click({360, 1000});
    EXPECT_EQ(g.pressTarget->presses, 1);
}

TEST_F(DesktopInput, ArrowsAndWasdDriveTheJoystickAxes) {
    w.PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    w.host->Step();
    EXPECT_EQ(Input::keyAxes().x, 1.0f);
    EXPECT_EQ(Input::keyAxes().y, 0.0f);
    w.PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    w.host->Step();
    // Two keys at right angles give a vector of length 1, not 1.41: each axis becomes 1 / sqrt(2),
    // about 0.7071, so diagonal movement is no faster than straight movement.
    EXPECT_NEAR(Input::keyAxes().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(Input::keyAxes().y, 0.7071f, 1e-3f);
    w.PushKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
    // Right is released and A pressed within one frame while W stays down, so x swaps sign and
    // keeps its diagonal size.
    w.PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    w.host->Step();
    EXPECT_NEAR(Input::keyAxes().x, -0.7071f, 1e-3f);
    w.PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    w.PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    w.host->Step();
    EXPECT_EQ(Input::keyAxes().x, 0.0f);
    EXPECT_EQ(Input::keyAxes().y, 0.0f);
}

TEST(DesktopHostWindow, ScreenFollowsTheDrawableWithADpi) {
    DesktopHost host(wintest::TestOptions());
    ASSERT_TRUE(host.ok()) << host.error();
    host.Step();
    EXPECT_EQ(Screen::width(), host.pixelWidth());
    EXPECT_EQ(Screen::height(), host.pixelHeight());
    // The expected 720 by 1280 comes from the test options, so the check also fails if the window
    // opens at another size.
    EXPECT_EQ(host.pixelWidth(), 720);
    EXPECT_EQ(host.pixelHeight(), 1280);
    EXPECT_GE(Screen::dpi(), 50.0f);
    SDL_SetWindowSize(host.window(), 600, 900);
    // A resize reaches the window some time after the request, so this polls up to ten times, 20
    // ms apart, and stops as soon as the new width is seen.
    for (int i = 0; i < 10 && Screen::width() != 600; ++i) {
        SDL_Delay(20);
        host.Step();
    }
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 900);
}

TEST(DesktopHostWindow, FocusLossPausesAndCallsTheHooks) {
    DesktopOptions o = wintest::TestOptions();
    o.pauseOnFocusLoss = true;
    GalleryWindow w(o);
    ASSERT_TRUE(w.ok());
    int pauses = 0, resumes = 0;
    w.host->onPause = [&] { ++pauses; };
    w.host->onResume = [&] { ++resumes; };
    // Let the X server's own focus events for the new window arrive first.
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(30);
        w.host->Step();
    }
    // Drops whatever the window's own focus events counted, so the checks below see just the
    // events pushed by the test.
    pauses = resumes = 0;
    int frames = w.host->world().time().frameCount;
    // The button stays down across the focus loss; no release is ever pushed, so the last check
    // shows that the host let it go.
    w.PushMouse(SDL_MOUSEBUTTONDOWN, {100, 100});
    w.host->Step();
    w.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    w.Run(3);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(w.host->paused());
    // The step after the press gives the one extra frame. The three steps after the focus loss add
    // none, and the two after the focus gain bring the total to frames + 3.
    EXPECT_EQ(w.host->world().time().frameCount, frames + 1) << "no world frames while away";
    w.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.Run(2);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(w.host->paused());
    EXPECT_EQ(w.host->world().time().frameCount, frames + 3);
    // The pointer held when focus went was let go.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(DesktopHostWindow, QuitRunsTheQuitHookAndStops) {
    GalleryWindow w;
    ASSERT_TRUE(w.ok());
    int quits = 0;
    w.host->onQuit = [&] { ++quits; };
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // Fifty frames are asked for, but the quit event must end the run early, hence the check that
    // fewer were counted.
    w.host->Run(50);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(w.host->quitting());
    EXPECT_LT(w.host->frame(), 50);
}

TEST(HeadlessHostWindowless, RunsTheGalleryWithoutTouchingVideo) {
    // SDL's state is shared by the whole process, so a window left open by an earlier test would
    // make the final check meaningless.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "no window is open in this test";
    {
        // The host is created before the gallery, and the scope destroys it before SDL is asked
        // again.
        HeadlessHost host;
        ArtGallery* g = ArtGallery::Create();
        host.Run(30);
        EXPECT_NE(g->pressTarget, nullptr);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

#if __has_include(<imgui.h>)
#include <imgui.h>

TEST(DesktopHostWindow, DrawsTheDebugPanelWhenAsked) {
    GalleryWindow w;
    ASSERT_TRUE(w.ok());
    int drawn = 0;
    w.host->onImGui = [&] {
        ImGui::SetNextWindowPos({20, 20});
        ImGui::SetNextWindowSize({300, 200});
        ImGui::Begin("Debug options");
        ImGui::Text("frame %d", ++drawn);
        ImGui::End();
    };
    w.Run(2);
    w.Capture();
    // The counter goes up inside the panel callback: two frames from Run and one from Capture make
    // 3.
    EXPECT_EQ(drawn, 3);
    // The panel's dark background covers the sky in the top-left corner.
    wintest::Rgb inside = w.Average({150, 1280 - 150}, 3);
    // Sample points count y from the bottom, the panel from the top. The panel covers x 20 to 320
    // and y 20 to 220 from the top, so the point 150 across and 150 down is inside it, and the one
    // 600 across and 300 down is outside.
    wintest::Rgb outside = w.Average({600, 1280 - 300}, 3);
    EXPECT_LT(inside.luma(), 90);
    EXPECT_GT(outside.luma(), 150);
    // Clicks on the panel stay with it.
    int presses = w.gallery->pressTarget->presses;
    w.Click({150, 1280 - 150});
    EXPECT_EQ(w.gallery->pressTarget->presses, presses);
}
#endif
