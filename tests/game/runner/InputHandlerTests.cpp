#include <gtest/gtest.h>

#include "game/runner/InputHandler.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"

using namespace Game;

namespace {

class InputHandlerTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    void SetUp() override {
        engine::HeadlessHost::Options o;
        o.dpi = 320.0f;
        host = std::make_unique<engine::HeadlessHost>(o);
        engine::GameObject::Create("Input")->AddComponent<InputHandler>();
        host->Step();
    }
    void TearDown() override { host.reset(); }
    engine::Input& input() { return host->input(); }
};

TEST_F(InputHandlerTest, TouchZeroDragsInPixelsAndInchesAndOtherFingersAreIgnored) {
    EXPECT_FLOAT_EQ(InputHandler::ScreenDPI(), 320.0f);
    input().PointerDown(0, {100, 100});
    host->Step();
    EXPECT_TRUE(InputHandler::GetMouseButtonDown());
    EXPECT_EQ(InputHandler::DeltaMousePosition().x, 0.0f); // a new touch never jumps

    struct Step {
        int id;
        engine::Vector2 to;
        float dx; // expected pixels this frame
    };
    const Step steps[] = {
        {0, {132, 100}, 32.0f},  // 32 px at 320 dpi = 0.1 in
        {0, {132, 100}, 0.0f},   // resting
        {1, {600, 900}, 0.0f},   // a second finger goes down...
        {1, {900, 900}, 0.0f},   // ...and moves: ignored
        {0, {122, 140}, -10.0f}, // touch 0 still counts
    };
    bool secondDown = false;
    for (const Step& s : steps) {
        if (s.id == 1 && !secondDown) {
            input().PointerDown(1, s.to);
            secondDown = true;
        } else {
            input().PointerMove(s.id, s.to);
        }
        host->Step();
        EXPECT_FLOAT_EQ(InputHandler::DeltaMousePosition().x, s.dx) << s.to.x;
    }
    EXPECT_FLOAT_EQ(InputHandler::DeltaMousePosition().y, 40.0f);
    input().PointerUp(0, {132, 140}); // the lifting frame still reports its movement
    host->Step();
    EXPECT_TRUE(InputHandler::GetMouseButtonUp());
    EXPECT_FLOAT_EQ(InputHandler::DeltaMousePosition().x, 10.0f);
    // Touch 0 lifted, the second finger is now the first touch: it starts afresh.
    input().PointerMove(1, {950, 900});
    host->Step();
    EXPECT_FLOAT_EQ(InputHandler::DeltaMousePosition().x, 0.0f);
    input().PointerMove(1, {982, 900});
    host->Step();
    EXPECT_FLOAT_EQ(InputHandler::DeltaMouseInchesPosition().x, 0.1f);
}

TEST_F(InputHandlerTest, KeysSteerAtAFingerRateAndDpiZeroFallsBack) {
    input().SetKeyAxes({1.0f, 0.0f});
    host->Run(60);
    // One second of a held key: the drag of keyboardInchesPerSecond inches.
    float inches = 0.0f;
    for (int i = 0; i < 60; ++i) {
        host->Step();
        inches += InputHandler::DeltaMouseInchesPosition().x;
    }
    EXPECT_NEAR(inches, InputHandler::kKeyboardInchesPerSecond, 1e-3f);
    input().SetKeyAxes({});
    host->Step();
    EXPECT_EQ(InputHandler::DeltaMousePosition().x, 0.0f);

    input().SetScreen(1080, 1920, 0.0f);
    EXPECT_FLOAT_EQ(InputHandler::GetScreenDPI(), InputHandler::kFallbackDpi);
}

} // namespace
