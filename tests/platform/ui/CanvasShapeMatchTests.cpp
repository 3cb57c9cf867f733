/*
 * Checks that a canvas matches width on screens no wider in shape than its reference, and height
 * on wider ones. The rule is tested first as plain arithmetic, then through a canvas stepped once
 * in a headless host.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasShapeMatch.h"

using engine::CanvasShapeMatch;

TEST(CanvasShapeMatch, NarrowScreensMatchWidthAndWideOnesHeight) {
    struct Case {
        float w, h, expected;
    };
    // A 1000x1000 screen counts as wide beside 1080x1920, and zero width gives 0.
    const Case cases[] = {{720, 1280, 0}, {1080, 1920, 0}, {600, 1400, 0},
                          {1280, 720, 1}, {1000, 1000, 1}, {0, 720, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CanvasShapeMatch::MatchFor(c.w, c.h, 1080, 1920), c.expected) << c.w << "x" << c.h;
}

TEST(CanvasShapeMatch, ALandscapeScreenKeepsTheReferenceHeightOnScreen) {
    engine::HeadlessHost::Options o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    engine::HeadlessHost host(o);
    engine::Canvas* canvas = engine::Canvas::Create();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->gameObject()->AddComponent<CanvasShapeMatch>();
    host.Step();
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 1.0f);
    // The scale is 720 / 1920 = 0.375, so the width becomes 1280 / 0.375, about 3413 units.
    EXPECT_NEAR(canvas->size().y, 1920.0f, 0.5f);
    EXPECT_GT(canvas->size().x, 1920.0f);
}
