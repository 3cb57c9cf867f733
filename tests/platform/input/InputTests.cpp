/*
 * Feeds scripted and direct pointer events to a headless host and checks what a component sees of
 * them frame by frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
// Adds one entry to both lists per touch and frame, so the same index in each means the same
// sample.
struct TouchLog : Component {
    std::vector<TouchPhase> phases;
    std::vector<Vector2> deltas;
    void Update() override {
        for (int i = 0; i < Input::touchCount(); ++i) {
            phases.push_back(Input::GetTouch(i).phase);
            deltas.push_back(Input::GetTouch(i).deltaPosition);
        }
    }
};
} // namespace

TEST(Input, ScriptedDragReportsPhasesAndDeltas) {
    HeadlessHost host;
    auto* log = GameObject::Create("L")->AddComponent<TouchLog>();
    host.script().Drag(1, {100, 100}, {160, 100}, 3);
    host.Run(7);
    std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                        TouchPhase::Moved, TouchPhase::Ended};
    EXPECT_EQ(log->phases, expected);
    // Entry 1 is the first Moved: 60 pixels in three moves make 20 each.
    EXPECT_FLOAT_EQ(log->deltas[1].x, 20.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, TapWithinOneFrameStillBeginsAndEnds) {
    HeadlessHost host;
    auto* log = GameObject::Create("L")->AddComponent<TouchLog>();
    host.Step(); // start the logger
    host.input().PointerDown(0, {5, 5});
    // Both events arrive before the next step, yet Began and Ended must show in separate frames,
    // or a quick tap would be lost.
    host.input().PointerUp(0, {5, 5});
    host.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    host.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(log->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(Input, ScreenDpiIsNeverZero) {
    HeadlessHost host;
    // A reported dpi of 0 is replaced by a positive value, while the width passes through.
    host.input().SetScreen(720, 1280, 0.0f);
    EXPECT_GT(Screen::dpi(), 0.0f);
    EXPECT_EQ(Screen::width(), 720);
}
