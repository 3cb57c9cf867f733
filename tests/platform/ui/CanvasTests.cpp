/*
 * Checks what a canvas hands to the renderer and to pointer hit tests: group state inherited down
 * the hierarchy, the list of draw commands, point conversions and the triangles built from one
 * command. Most tests build a small scene in a UiWorld, step the host once so that layout and
 * state settle, then read the draw list or raycast at a point. Later changes are followed by
 * another step or another drawList() call before the next check. The geometry test needs no scene,
 * as it fills in a UIDrawCommand by hand.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiWorld;

namespace {
// Matches on the game object, so any component of the drawn object can be passed, such as a Button
// beside its Image. A null result means that nothing is drawn for that object. The pointer refers
// into the given vector and is good only while that vector stays unchanged.
const UIDrawCommand* Find(const std::vector<UIDrawCommand>& list, const Component* c) {
    for (const UIDrawCommand& cmd : list)
        if (cmd.graphic->gameObject() == c->gameObject()) return &cmd;
    return nullptr;
}
} // namespace

TEST(CanvasGroups, CombineDownTheHierarchy) {
    UiWorld ui;
    Image* root = ui.Panel("Root", {0, 0}, {800, 800});
    auto* rootGroup = root->gameObject()->AddComponent<CanvasGroup>();
    rootGroup->SetAlpha(0.5f);
    Image* child = ui.Panel("Child", {0, 0}, {600, 600}, root->transform());
    auto* childGroup = child->gameObject()->AddComponent<CanvasGroup>();
    childGroup->SetAlpha(0.5f);
    childGroup->SetInteractable(false);
    Image* leaf = ui.Panel("Leaf", {0, 0}, {100, 100}, child->transform());
    leaf->SetColor(Color(1, 1, 1, 0.8f));
    auto* leafButton = leaf->gameObject()->AddComponent<Button>();
    Image* island = ui.Panel("Island", {250, 250}, {100, 100}, child->transform());
    auto* islandGroup = island->gameObject()->AddComponent<CanvasGroup>();
    // The island sits under both groups but ignores them, so it is the counterexample for alpha,
    // interactability and raycasts. It covers 200 to 300 units from the centre on each axis, clear
    // of the leaf's -50 to 50.
    islandGroup->SetIgnoreParentGroups(true);
    ui.host->Step();

    CanvasGroup::State s = CanvasGroup::Evaluate(leaf->transform());
    // The two group alphas multiply, 0.5 * 0.5, while the leaf's own colour alpha of 0.8 stays out
    // of the group state.
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
    CanvasGroup::State i = CanvasGroup::Evaluate(island->transform());
    EXPECT_FLOAT_EQ(i.alpha, 1.0f);
    EXPECT_TRUE(i.interactable);

    const auto& list = ui.canvas->drawList();
    // Colour x disabled tint (the button cannot be used) x group alpha.
    EXPECT_FLOAT_EQ(Find(list, leaf)->color.a, 0.8f * leafButton->colors.disabledColor.a * 0.25f);
    EXPECT_FLOAT_EQ(Find(list, leaf)->alpha, 0.25f);
    EXPECT_FLOAT_EQ(Find(list, island)->color.a, 1.0f);
    // The button's own flag was never cleared. The child group's flag alone disables it.
    EXPECT_FALSE(leafButton->IsInteractable());
    EXPECT_EQ(leafButton->currentState(), Selectable::State::Disabled);

    // Not blocking raycasts: the whole subtree is transparent to the pointer, except the island.
    EventSystem* es = EventSystem::current();
    // The point is taken once and reused below, which works because the leaf does not move during
    // the test.
    Vector2 leafAt = UiWorld::Center(leaf->rectTransform());
    EXPECT_EQ(es->RaycastUI(leafAt), leaf);
    rootGroup->SetBlocksRaycasts(false);
    ui.host->Step();
    // Only the root group was changed, so this also shows the flag passing through the child
    // group, which still blocks raycasts itself.
    EXPECT_EQ(es->RaycastUI(leafAt), nullptr);
    EXPECT_EQ(es->RaycastUI(UiWorld::Center(island->rectTransform())), island);

    // Interactable again once every group allows it.
    childGroup->SetInteractable(true);
    ui.host->Step();
    EXPECT_TRUE(leafButton->IsInteractable());
    ui.host->Run(10); // the tint fades back
    EXPECT_EQ(leafButton->currentState(), Selectable::State::Normal);
    EXPECT_EQ(leaf->tintColor(), Color::white());

    // Fully transparent: not drawn, still a raycast target.
    rootGroup->SetBlocksRaycasts(true);
    rootGroup->SetAlpha(0.0f);
    ui.host->Step();
    EXPECT_EQ(Find(ui.canvas->drawList(), leaf), nullptr);
    EXPECT_EQ(es->RaycastUI(leafAt), leaf);
}

TEST(CanvasDrawList, RebuildsOnlyWhenSomethingChanged) {
    UiWorld ui;
    Image* a = ui.Panel("A", {-200, 0}, {100, 100});
    Image* b = ui.Panel("B", {200, 0}, {100, 100});
    ui.host->Step();
    // The canvas is 1080x1920 units here with its centre at (540, 960), and command bounds count
    // from the bottom-left corner. Panel B therefore starts at 540 + 200 - 50 = 690.
    const auto& list = ui.canvas->drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].graphic, a);
    EXPECT_EQ(list[1].graphic, b);
    EXPECT_NEAR(list[1].bounds.x, 540 + 200 - 50, 1e-3f);

    // The baseline is read after the first build. Each later step makes one change, asks for the
    // list and expects the count to rise by exactly one, so an extra change between two checks
    // would break the totals.
    int rebuilds = ui.canvas->rebuildCount();
    ui.host->Run(5);
    ui.canvas->drawList();
    EXPECT_EQ(ui.canvas->rebuildCount(), rebuilds) << "nothing changed";

    b->SetColor(Color::red());
    EXPECT_EQ(ui.canvas->drawList()[1].color, Color::red());
    EXPECT_EQ(ui.canvas->rebuildCount(), rebuilds + 1);

    b->transform()->SetLocalScale({2, 2, 1}); // as a tween would
    // Bounds include the local scale: a 100 unit panel scaled by 2 is 200 wide.
    EXPECT_NEAR(ui.canvas->drawList()[1].bounds.width, 200, 1e-3f);
    EXPECT_EQ(ui.canvas->rebuildCount(), rebuilds + 2);

    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(ui.canvas->drawList()[0].graphic, b);
    EXPECT_EQ(ui.canvas->rebuildCount(), rebuilds + 3);

    b->gameObject()->SetActive(false);
    EXPECT_EQ(ui.canvas->drawList().size(), 1u);

    // A label outside any layout changes only the draw data; under a layout group it re-runs the layout.
    RectTransform* free = ui.Box("Free", nullptr, {0.5f, 0.5f}, {0, -300}, {200, 50});
    auto* label = free->gameObject()->AddComponent<Text>();
    // Asking for the list here settles the work caused by adding the label, so the layout count
    // read next holds nothing pending.
    ui.canvas->drawList();
    int layouts = ui.canvas->layoutCount();
    label->SetText("12");
    ui.canvas->drawList();
    EXPECT_EQ(ui.canvas->layoutCount(), layouts);
    free->transform()->SetParent(a->transform(), true);
    a->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Again flushes pending layout, this time from the new parent and the new group, so that the
    // last text change accounts for the single extra run.
    ui.canvas->drawList();
    layouts = ui.canvas->layoutCount();
    label->SetText("13");
    ui.canvas->drawList();
    EXPECT_EQ(ui.canvas->layoutCount(), layouts + 1);
}

TEST(CanvasDrawList, CarriesClippingAndImageGeometry) {
    UiWorld ui;
    // The mask spans 340 to 740 in x. The first child spans 590 to 790 and is cut by the right
    // edge, while the second starts at 1090 and lies wholly beyond it.
    Image* mask = ui.Panel("Mask", {0, 0}, {400, 400});
    mask->gameObject()->AddComponent<RectMask>();
    Image* inside = ui.Panel("Inside", {150, 0}, {200, 100}, mask->transform());
    Image* outside = ui.Panel("Outside", {600, 0}, {100, 100}, mask->transform());
    auto texture = std::make_shared<Texture>(200, 100);
    Image* aspect = ui.Panel("Aspect", {0, 600}, {300, 300});
    aspect->SetSprite(Sprite::Create(texture));
    aspect->SetPreserveAspect(true);
    Image* sliced = ui.Panel("Sliced", {0, -600}, {300, 300});
    sliced->SetSprite(Sprite::Create(texture));
    sliced->SetType(Image::Type::Sliced);
    sliced->SetBorder({20, 20, 10, 10});
    sliced->SetPixelsPerUnitMultiplier(2);
    sliced->SetCornerRadius(16);
    Image* timer = ui.Panel("Timer", {-400, -600}, {100, 100});
    timer->SetType(Image::Type::Filled);
    timer->SetFillAmount(0.0f);
    ui.host->Step();

    const auto& list = ui.canvas->drawList();
    const UIDrawCommand* in = Find(list, inside);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->clipped);
    EXPECT_EQ(in->clipRect, Rect(540 - 200, 960 - 200, 400, 400));
    EXPECT_FALSE(Find(list, mask)->clipped) << "a mask clips what is below it";
    EXPECT_EQ(Find(list, outside), nullptr) << "fully clipped";
    // Hits outside the mask are clipped too.
    EXPECT_EQ(EventSystem::current()->RaycastUI({540 + 190, 960}), inside);
    EXPECT_EQ(EventSystem::current()->RaycastUI({540 + 230, 960}), nullptr);
    EXPECT_EQ(EventSystem::current()->RaycastUI({540 + 600, 960}), nullptr);

    const UIDrawCommand* a = Find(list, aspect);
    // A 200x100 sprite fitted into 300x300 keeps its 2:1 shape: full width, height 150, centred on
    // the local origin.
    EXPECT_EQ(a->localRect, Rect(-150, -75, 300, 150));
    EXPECT_EQ(a->texture, texture.get());
    const UIDrawCommand* s = Find(list, sliced);
    EXPECT_EQ(s->imageType, Image::Type::Sliced);
    // The pixels per unit multiplier of 2 halves the drawn border, from 20 and 10 to 10 and 5. The
    // uv border still comes from the unscaled values over the texture size: 20 / 200 and 10 / 100,
    // both 0.1.
    EXPECT_EQ(s->border, RectOffset(10, 10, 5, 5));
    EXPECT_FLOAT_EQ(s->uvBorder.left, 0.1f);
    EXPECT_FLOAT_EQ(s->uvBorder.top, 0.1f);
    EXPECT_FLOAT_EQ(s->cornerRadius, 16);
    EXPECT_EQ(Find(list, timer), nullptr) << "an empty fill draws nothing";
    timer->SetFillAmount(0.25f);
    // The list is fetched again because the fill change adds a command. Pointers found in the
    // earlier list are not used past this point.
    const UIDrawCommand* t = Find(ui.canvas->drawList(), timer);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fillMethod, Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(t->fillAmount, 0.25f);
}

TEST(CanvasConversions, ScreenCanvasAndLocalPoints) {
    UiWorld ui(uitest::Screen(540, 960));
    RectTransform* rt = ui.Box("Box", nullptr, {0, 0}, {100, 200}, {100, 100});
    ui.host->Step();
    // Half the reference size gives a scale of 0.5, so one screen pixel is two canvas units in the
    // checks below.
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
    Vector2 local;
    // The box centre (100, 200) lands on pixel (50, 100). The point is 10 pixels away on each
    // axis, which is 20 local units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {60, 110}, nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    // The half width of 50 units is 25 pixels, which puts the right edge at x = 75, between the
    // two probes.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {74, 124}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {76, 124}));
    Vector2 canvasPoint = ui.canvas->ScreenToCanvasPoint({270, 480});
    EXPECT_NEAR(canvasPoint.x, 0, 1e-3f);
    EXPECT_NEAR(canvasPoint.y, 0, 1e-3f);
    // Canvas points count from the centre: 270 + 100 * 0.5 = 320 and 480 - 200 * 0.5 = 380.
    Vector2 back = ui.canvas->CanvasToScreenPoint({100, -200});
    EXPECT_NEAR(back.x, 320, 1e-3f);
    EXPECT_NEAR(back.y, 380, 1e-3f);
    Vector3 world{12, 34, 5};
    // With no camera, world x and y pass through as screen pixels and z is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, world), Vector2(12, 34));
}

namespace {
// Adds up the areas of a triangle list, three vertices at a time. Taking the absolute value makes
// winding irrelevant, but overlapping triangles would count twice. Writing the bound as i + 2 <
// size keeps an empty list from wrapping the unsigned size below zero.
float Area(const std::vector<UIVertex>& v) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += Mathf::Abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
} // namespace

TEST(UIGeometryBuild, CoversTheFilledPartOfAnImage) {
    UIDrawCommand cmd;
    cmd.localRect = Rect(-50, -50, 100, 100);
    cmd.origin = {500, 500};
    cmd.imageType = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        // The full image is 100 x 100 = 10000, so each expected area is the fill amount times
        // 10000, whatever the method or origin.
        float area;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, 3000},  {Image::FillMethod::Vertical, 1, 0.5f, 5000},
        {Image::FillMethod::Radial360, 0, 0.125f, 1250}, {Image::FillMethod::Radial360, 2, 0.75f, 7500},
        {Image::FillMethod::Radial180, 0, 0.5f, 5000},   {Image::FillMethod::Radial90, 0, 1.0f, 10000},
    };
    for (const Case& c : cases) {
        cmd.fillMethod = c.method;
        cmd.fillOrigin = c.origin;
        cmd.fillAmount = c.amount;
        std::vector<UIVertex> v;
        UIGeometry::Build(cmd, v);
        EXPECT_NEAR(Area(v), c.area, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        for (const UIVertex& x : v) {
            EXPECT_GE(x.position.x, 450 - 1e-3f);
            EXPECT_LE(x.position.x, 550 + 1e-3f);
        }
    }
    // Clockwise from the bottom, an eighth covers the bottom-left half quadrant.
    cmd.fillMethod = Image::FillMethod::Radial360;
    cmd.fillOrigin = 0;
    cmd.fillAmount = 0.125f;
    std::vector<UIVertex> v;
    UIGeometry::Build(cmd, v);
    // These bounds only prove the quadrant. That half of it is filled follows from the 1250 area
    // of the same case in the table above.
    for (const UIVertex& x : v) {
        EXPECT_LE(x.position.x, 500 + 1e-3f);
        EXPECT_LE(x.position.y, 500 + 1e-3f);
    }

    // Sliced: nine quads, uv insets at the borders.
    cmd.imageType = Image::Type::Sliced;
    cmd.border = {10, 10, 10, 10};
    cmd.uvBorder = {0.1f, 0.1f, 0.1f, 0.1f};
    // Emptied first so that the count below covers the sliced quads alone. The fill amount is
    // still 0.125, yet a sliced image covers its whole 10000.
    v.clear();
    UIGeometry::Build(cmd, v);
    EXPECT_EQ(v.size(), 9u * 6u);
    EXPECT_NEAR(Area(v), 10000, 1e-2f);
    EXPECT_EQ(v[0].uv, Vector2(0, 0));
    // Vertex 2 is the far side of the first corner quad: 450 + 10 = 460 in position and 0.1 in uv.
    EXPECT_NEAR(v[2].uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(v[2].position.x, 460, 1e-3f);
}
