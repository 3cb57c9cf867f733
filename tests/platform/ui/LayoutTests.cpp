/*
 * Checks where rectangles end up after layout: anchors, pivots and offsets under several screen
 * sizes, moves and re-parenting made through the plain transform, and the three layout groups. The
 * tests describe a scene in canvas units, let the host step or force a canvas update, and then
 * read world corners, which are canvas units times the scale factor. Corners read before that
 * update would not yet show the new layout. Two helpers turn corners into comparable rectangles,
 * one against the screen and one against a parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiWorld;

namespace {

struct ScreenCase {
    int width, height;
    float match;
    // Pixels per canvas unit that the canvas should settle on for this screen and match value.
    float expectedScale;
};

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Expected rectangle in canvas units from the canvas's bottom-left, given the canvas size.
    std::function<Rect(Vector2)> expected;
};

// In the first row the width is c.x - 40 and the centre is shifted by -10, so the left edge is 20
// - 10 = 10; vertically it is 30 - 10 = 20. In the second, the pivot is the top-right corner, so
// the left edge is c.x - 50 - 200 = c.x - 250.
const AnchorCase kAnchorCases[] = {
    {"stretch with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-10, -10},
     {-40, -60},
     [](Vector2 c) { return Rect(10, 20, c.x - 40, c.y - 60); }},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-50, -60},
     {200, 100},
     [](Vector2 c) { return Rect(c.x - 250, c.y - 160, 200, 100); }},
    {"bottom-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {30, 40},
     {120, 80},
     [](Vector2) { return Rect(30, 40, 120, 80); }},
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {15, -25},
     {300, 200},
     [](Vector2 c) { return Rect(c.x / 2 + 15 - 150, c.y / 2 - 25 - 100, 300, 200); }},
    {"top edge, stretched across",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -100},
     {-100, 150},
     [](Vector2 c) { return Rect(50, c.y - 250, c.x - 100, 150); }},
};

void ExpectScreenRect(const RectTransform* rt, Rect units, float scale, const char* name) {
    // Corner 0 is bottom-left and corner 2 top-right, enough to fix an unrotated rectangle. The
    // expected values are multiplied by the scale because the corners are in world units, here
    // screen pixels.
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, units.x * scale, 0.01f) << name;
    EXPECT_NEAR(c[0].y, units.y * scale, 0.01f) << name;
    EXPECT_NEAR(c[2].x, (units.x + units.width) * scale, 0.01f) << name;
    EXPECT_NEAR(c[2].y, (units.y + units.height) * scale, 0.01f) << name;
}

// Offset of child's top-left corner from parent's top-left corner (y down) and child size, in world units.
Rect FromTopLeft(const RectTransform* parent, const RectTransform* child) {
    Vector3 p[4], c[4];
    parent->GetWorldCorners(p);
    child->GetWorldCorners(c);
    // World y points up, so the vertical offset is parent minus child to come out positive
    // downwards. Results compare directly with canvas units only while the canvas scale is 1.
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

} // namespace

TEST(RectTransformLayout, AnchorsAndPivotAtTwoScreenSizes) {
    const ScreenCase screens[] = {
        {1080, 1920, 0.0f, 1.0f},
        // Log-space blend of 720/1080 and 1600/1920 at 0.5 is their geometric mean.
        {720, 1600, 0.5f, std::sqrt((720.0f / 1080.0f) * (1600.0f / 1920.0f))},
    };
    for (const ScreenCase& sc : screens) {
        UiWorld ui(uitest::Screen(sc.width, sc.height));
        ui.canvas->SetMatchWidthOrHeight(sc.match);
        // Filled in the order of kAnchorCases, as the checking loop pairs both by index.
        std::vector<RectTransform*> rects;
        for (const AnchorCase& ac : kAnchorCases) {
            RectTransform* rt = RectTransform::Create(ac.name, ui.canvas->transform());
            rt->SetAnchors(ac.anchorMin, ac.anchorMax);
            rt->SetPivot(ac.pivot);
            rt->SetAnchoredPosition(ac.anchoredPosition);
            rt->SetSizeDelta(ac.sizeDelta);
            rects.push_back(rt);
        }
        ui.host->Step();
        float s = ui.canvas->scaleFactor();
        // For the second screen this is the square root of 0.6667 * 0.8333, about 0.745. A wrong
        // scale stops the test here, since the rectangle checks below would all fail with it.
        ASSERT_NEAR(s, sc.expectedScale, 1e-5f);
        Vector2 size = ui.canvas->size();
        EXPECT_NEAR(size.x * s, static_cast<float>(sc.width), 1e-2f);
        EXPECT_NEAR(size.y * s, static_cast<float>(sc.height), 1e-2f);
        for (size_t i = 0; i < rects.size(); ++i)
            ExpectScreenRect(rects[i], kAnchorCases[i].expected(size), s, kAnchorCases[i].name);
    }
}

TEST(RectTransformLayout, FollowsScreenResizeAndNestedParents) {
    UiWorld ui(uitest::Screen(1080, 1920));
    RectTransform* panel = ui.Box("Panel", nullptr, {1, 1}, {0, 0}, {400, 300});
    // With the pivot in its top-right corner and no offset, the panel fills x 680 to 1080 and y
    // 1620 to 1920.
    panel->SetPivot({1, 1});
    RectTransform* inner = RectTransform::Create("Inner", panel->transform());
    // Anchored to the lower half of the panel, 400x150, and inset by 10 on each side, which leaves
    // 380x130 at (690, 1630).
    inner->SetStretch({0, 0}, {1, 0.5f}, {10, 10}, {-10, -10});
    ui.host->Step();
    ExpectScreenRect(inner, Rect(1080 - 400 + 10, 1920 - 300 + 10, 380, 130), 1.0f, "inner");

    // Half the screen: the same layout in canvas units, half the pixels.
    ui.host->input().SetScreen(540, 960, 326.0f);
    ui.host->Step();
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
    ExpectScreenRect(inner, Rect(1080 - 400 + 10, 1920 - 300 + 10, 380, 130), 0.5f, "inner after resize");
    // Offsets are kept in canvas units, so the smaller screen does not change them.
    EXPECT_EQ(inner->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(inner->offsetMax(), Vector2(-10, -10));
}

TEST(RectTransformLayout, MovingTheTransformShiftsAnchoredPosition) {
    UiWorld ui;
    RectTransform* rt = ui.Box("Moved", nullptr, {0.5f, 0.5f}, {20, 30}, {100, 100});
    ui.host->Step();
    Vector3 lp = rt->transform()->localPosition();
    rt->transform()->SetLocalPosition(lp + Vector3(5, -7, 0)); // as a tween would
    // (20, 30) moved by (5, -7). It is read without a step in between, so the new position must
    // show at once.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(25, 23));
    // A later parent resize keeps the moved offset from the anchor.
    ui.host->input().SetScreen(540, 960, 326.0f);
    ui.host->Step();
    Vector2 c = UiWorld::Center(rt);
    // The anchor is the canvas centre (540, 960), and the moved offset is added before scaling:
    // 565 * 0.5 = 282.5 and 983 * 0.5 = 491.5.
    EXPECT_NEAR(c.x, (540 + 25) * 0.5f, 1e-3f);
    EXPECT_NEAR(c.y, (960 + 23) * 0.5f, 1e-3f);

    // Re-parenting with the world pose kept leaves it in place, whatever the new parent's anchors.
    RectTransform* corner = ui.Box("Corner", nullptr, {1, 0}, {-100, 100}, {50, 50});
    rt->transform()->SetParent(corner->transform(), true);
    Vector2 after = UiWorld::Center(rt);
    EXPECT_NEAR(after.x, c.x, 1e-3f);
    EXPECT_NEAR(after.y, c.y, 1e-3f);
    // The position is checked both before and after this step, because a layout pass working from
    // stale offsets would only move the box now.
    ui.host->Step();
    after = UiWorld::Center(rt);
    EXPECT_NEAR(after.x, c.x, 1e-3f);
    EXPECT_NEAR(after.y, c.y, 1e-3f);
}

TEST(LayoutGroups, PlaceAndSizeChildren) {
    UiWorld ui;
    // Column: padding l10 r20 t30 b40, spacing 5, widths stretched, heights kept.
    RectTransform* column = ui.Box("Column", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 1000});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({10, 20, 30, 40});
    v->SetSpacing(5);
    v->SetChildControlSize(true, false);
    v->SetChildForceExpand(true, false);
    const float heights[] = {100, 50, 80};
    std::vector<RectTransform*> rows;
    for (float h : heights)
        rows.push_back(ui.Box("Row", column->transform(), {0.5f, 0.5f}, {0, 0}, {10, h}));
    // This box and the next are 999 tall, so counting either by mistake would be plain in the
    // column height.
    RectTransform* hidden = ui.Box("Hidden", column->transform(), {0.5f, 0.5f}, {0, 0}, {10, 999});
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored = ui.Box("Ignored", column->transform(), {0.5f, 0.5f}, {0, 0}, {10, 999});
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // The column starts 1000 tall and must shrink to its content, which is why the height is
    // checked and not just the rows.
    column->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);

    // Row: three children share 330 with spacing 15, centred vertically.
    RectTransform* row = ui.Box("Row", nullptr, {0, 0}, {200, 200}, {330, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(15);
    h->SetChildControlSize(true, false);
    h->SetChildForceExpand(true, false);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(ui.Box("Cell", row->transform(), {0.5f, 0.5f}, {0, 0}, {1, 40}));

    // Grid: two columns of 100x50 cells, spacing (10, 20).
    RectTransform* gridRect = ui.Box("Grid", nullptr, {0, 0}, {600, 300}, {500, 500});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 20});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(ui.Box("Item", gridRect->transform(), {0.5f, 0.5f}, {0, 0}, {1, 1}));

    // Lays out all three groups at once without running a frame.
    Canvas::ForceUpdateCanvases();

    EXPECT_FLOAT_EQ(column->rect().height, 30 + 100 + 5 + 50 + 5 + 80 + 40);
    // Each top is the previous top plus that row's height and the spacing: 30, then 30 + 100 + 5 =
    // 135, then 135 + 50 + 5 = 190. The width is 400 - 10 - 20 = 370.
    const float tops[] = {30, 135, 190};
    for (size_t i = 0; i < rows.size(); ++i) {
        Rect r = FromTopLeft(column, rows[i]);
        EXPECT_NEAR(r.x, 10, 1e-3f);
        EXPECT_NEAR(r.y, tops[i], 1e-3f);
        EXPECT_NEAR(r.width, 370, 1e-3f);
        EXPECT_NEAR(r.height, heights[i], 1e-3f);
    }
    // An inactive child is left alone, even its width, which the column controls for active rows.
    EXPECT_EQ(hidden->sizeDelta(), Vector2(10, 999));

    for (int i = 0; i < 3; ++i) {
        Rect r = FromTopLeft(row, cells[static_cast<size_t>(i)]);
        // Two gaps of 15 leave 300 of the 330 for three cells, so each is 100 wide and starts 115
        // after the last.
        EXPECT_NEAR(r.x, 115.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(r.width, 100, 1e-3f);
        EXPECT_NEAR(r.y, 30, 1e-3f); // (100 - 40) / 2
    }

    // Five items in two columns fill row by row and leave the last one alone in a third line.
    // Steps are cell plus spacing: 100 + 10 across and 50 + 20 down.
    const int cols[] = {0, 1, 0, 1, 0}, lines[] = {0, 0, 1, 1, 2};
    for (size_t i = 0; i < items.size(); ++i) {
        Rect r = FromTopLeft(gridRect, items[i]);
        EXPECT_NEAR(r.x, 110.0f * static_cast<float>(cols[i]), 1e-3f) << i;
        EXPECT_NEAR(r.y, 70.0f * static_cast<float>(lines[i]), 1e-3f) << i;
        EXPECT_NEAR(r.width, 100, 1e-3f);
        EXPECT_NEAR(r.height, 50, 1e-3f);
    }
    // Axis 1 is vertical.
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 3 * 50 + 2 * 20);

    // Adding a row re-runs the layout on the next canvas update.
    rows.push_back(ui.Box("Row", column->transform(), {0.5f, 0.5f}, {0, 0}, {10, 20}));
    ui.host->Step();
    EXPECT_FLOAT_EQ(column->rect().height, 310 + 5 + 20);
    // The new row follows the third one: 190 + 80 + 5 = 275.
    EXPECT_NEAR(FromTopLeft(column, rows.back()).y, 275, 1e-3f);
}
