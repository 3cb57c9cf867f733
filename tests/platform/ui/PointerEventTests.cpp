/*
 * Drives taps, presses, moves and drags through the event system and checks which object reacts,
 * in what order and how often. UiWorld supplies the pointer and the frames, and the tests aim at
 * points computed from laid-out rectangles, so the host is stepped before a centre is read. UI
 * controls are checked through their own state and callbacks, and other objects through small
 * components that append each event to a shared log. Those logs are compared as whole sequences,
 * so an extra, lost or reordered event fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiWorld;

namespace {

Button* MakeButton(UiWorld& ui, const char* name, Vector2 position, Vector2 size, int* clicks) {
    Image* img = ui.Panel(name, position, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    // The counter is held by pointer, so the caller's variable must outlive the clicks sent to the
    // button.
    b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
}

// Works for objects that have a RectTransform. Colliders in the 3D tests go through
// Scene3D::ScreenOf instead.
Vector2 CenterOf(const Component* c) {
    return UiWorld::Center(c->gameObject()->GetComponent<RectTransform>());
}

} // namespace

TEST(PointerEvents, ButtonClicksOnlyOnPressAndReleaseInsideWhileInteractable) {
    UiWorld ui;
    int clicks = 0;
    Button* button = MakeButton(ui, "Button", {0, 0}, {300, 120}, &clicks);
    ui.host->Step();
    Vector2 c = CenterOf(button);
    // The button reaches 150 units from its centre, so 400 is well clear of it.
    Vector2 outside = c + Vector2(400, 0);

    ui.Tap(c);
    EXPECT_EQ(clicks, 1);

    ui.Press(c);
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    ui.Release(outside);
    // The extra frames give a wrongly delayed click time to appear before the count is checked.
    ui.host->Run(2);
    EXPECT_EQ(clicks, 1) << "released outside";
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);

    // The reverse case: the release is over the button but the press was not, so both ends must
    // hit it.
    ui.Press(outside);
    ui.Move(c);
    ui.Release(c);
    ui.host->Run(2);
    EXPECT_EQ(clicks, 1) << "pressed outside";

    button->SetInteractable(false);
    ui.Tap(c);
    EXPECT_EQ(clicks, 1) << "not interactable";
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);

    // The button's own flag is restored first, so the next refusal can only come from the group.
    button->SetInteractable(true);
    auto* group = button->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    ui.Tap(c);
    EXPECT_EQ(clicks, 1) << "group not interactable";
    group->SetInteractable(true);
    ui.Tap(c);
    EXPECT_EQ(clicks, 2);
}

TEST(PointerEvents, TopmostTargetTakesTheClick) {
    UiWorld ui;
    int under = 0, over = 0, other = 0;
    Button* a = MakeButton(ui, "Under", {0, 0}, {300, 300}, &under);
    Button* b = MakeButton(ui, "Over", {100, 0}, {300, 300}, &over); // later sibling draws on top
    ui.host->Step();
    // Under spans -150 to 150 around the centre and Over spans -50 to 250. An offset of 100 hits
    // both, and -120 hits only the lower one.
    Vector2 overlap = CenterOf(a) + Vector2(100, 0);
    Vector2 underOnly = CenterOf(a) - Vector2(120, 0);

    ui.Tap(overlap);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    ui.Tap(underOnly);
    EXPECT_EQ(under, 1);

    b->targetGraphic()->SetRaycastTarget(false);
    // The counters are never reset, so each later expectation builds on the taps before it.
    ui.Tap(overlap);
    EXPECT_EQ(under, 2) << "a graphic that is no raycast target lets the pointer through";
    b->targetGraphic()->SetRaycastTarget(true);
    // Over is a raycast target again but now draws first, so the lower button wins by order alone.
    b->transform()->SetAsFirstSibling();
    ui.Tap(overlap);
    EXPECT_EQ(under, 3) << "sibling order decides";

    // A second canvas covers everything: it wins only when sorted above.
    Canvas* top = Canvas::Create("Top");
    Image* cover = ui.Panel("Cover", {0, 0}, {2000, 3000}, top->transform());
    auto* coverButton = cover->gameObject()->AddComponent<Button>();
    coverButton->onClick.Subscribe([&other] { ++other; });
    // The order goes below the first canvas and then above it, so the same tap at the same point
    // changes hands through sorting alone.
    top->SetSortingOrder(-1);
    ui.Tap(overlap);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(under, 4);
    top->SetSortingOrder(1);
    ui.Tap(overlap);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(under, 4);
}

TEST(PointerEvents, DraggingOverASliderMovesItsValue) {
    UiWorld ui;
    RectTransform* rt = ui.Box("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 60});
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = RectTransform::Create("Fill Area", rt->transform());
    // Both areas stretch over the whole slider, so the track is the full 600 units and the
    // percentages below need no inset.
    fillArea->SetStretch({0, 0}, {1, 1});
    RectTransform* fill = RectTransform::Create("Fill", fillArea->transform());
    fill->SetStretch({0, 0}, {1, 1});
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handleArea = RectTransform::Create("Handle Area", rt->transform());
    handleArea->SetStretch({0, 0}, {1, 1});
    RectTransform* handle = RectTransform::Create("Handle", handleArea->transform());
    handle->SetSizeDelta({40, 0});
    handle->gameObject()->AddComponent<Image>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // With a range of 0 to 10, a track fraction times 10 is the value.
    slider->SetRange(0, 10);
    std::vector<float> changes;
    slider->onValueChanged.Subscribe([&changes](float v) { changes.push_back(v); });
    ui.host->Step();

    Vector2 c = UiWorld::Center(rt);
    // The fractions are (300 - 180) / 600 = 0.2 and (300 + 150) / 600 = 0.75.
    ui.Drag(c + Vector2(-180, 0), c + Vector2(150, 0)); // 20% -> 75% of the track
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    // The press and the drag must each report a change. The number of changes in between is left
    // open, as it depends on how many moves the drag makes.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes.front(), 2.0f, 1e-3f) << "a press on the track jumps there";
    // The slider places its parts through anchors: the fill ends and the handle sits at the
    // value's fraction of the track.
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-5f);
    EXPECT_NEAR(handle->anchorMin().x, 0.75f, 1e-5f);
    EXPECT_NEAR(UiWorld::Center(handle).x, c.x + 150, 1e-2f);

    size_t before = changes.size();
    slider->SetValueWithoutNotify(3);
    // No callback runs, yet the fill must still follow the value, as the next check shows.
    EXPECT_EQ(changes.size(), before);
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-5f);
    slider->SetWholeNumbers(true);
    // The end point is (300 - 141) / 600 = 0.265 of the track, so 2.65, which rounds to 3. Cutting
    // off the fraction would give 2.
    ui.Drag(c + Vector2(60, 0), c + Vector2(-141, 0)); // ends at 26.5%
    EXPECT_EQ(slider->value(), 3.0f);
}

TEST(PointerEvents, ScrollRectDragMovesLaidOutContent) {
    UiWorld ui;
    RectTransform* view = ui.Box("Scroll View", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia the content stays where the drag left it, so positions can be compared right
    // after the release.
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* content = RectTransform::Create("Content", view->transform());
    // Anchored along the top edge with a top pivot, the content sits at y = 0 when scrolled to the
    // start, and y grows as it moves up to show later items.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({0, 0, 10, 10});
    layout->SetSpacing(10);
    layout->SetChildControlSize(true, false);
    layout->SetChildForceExpand(true, false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    int clicks = 0;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 10; ++i) {
        RectTransform* item = ui.Box("Item", content->transform(), {0.5f, 0.5f}, {0, 0}, {0, 100});
        item->gameObject()->AddComponent<Image>();
        item->gameObject()->AddComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; });
        items.push_back(item);
    }
    ui.host->Step();

    Vector3 vc[4];
    view->GetWorldCorners(vc);
    const float viewTop = vc[1].y;
    // Ten items of 100, nine gaps of 10 and padding of 10 at both ends make 1110. The view shows
    // 400 of that, so the scroll range is 710.
    EXPECT_FLOAT_EQ(content->rect().height, 10 + 1000 + 90 + 10);
    Vector3 ic[4];
    items[2]->GetWorldCorners(ic);
    // Item 2 lies below the top padding and two steps of 100 + 10.
    EXPECT_NEAR(ic[1].y, viewTop - 10 - 2 * 110, 1e-3f);
    EXPECT_NEAR(ic[2].x - ic[1].x, 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    // Items below the viewport are clipped away.
    int drawnItems = 0;
    for (const UIDrawCommand& cmd : ui.canvas->drawList())
        for (RectTransform* item : items)
            drawnItems += cmd.graphic->gameObject() == item->gameObject() ? 1 : 0;
    // Item tops lie 10, 120, 230 and 340 below the view's top, and the next at 450 is past its
    // height of 400. The fourth is cut but still drawn.
    EXPECT_EQ(drawnItems, 4);
    // A tap just below the viewport, over a clipped item, reaches nothing.
    ui.Tap({UiWorld::Center(view).x, vc[0].y - 30});
    EXPECT_EQ(clicks, 0);

    // A drag starting on an item scrolls; the item does not get a click.
    Vector2 c = UiWorld::Center(view);
    // The view centre is 200 below its top, on the second item, so the press starts on a button
    // and the drag must pass up to the scroll view.
    ui.Drag(c, c + Vector2(0, 300));
    float y = content->anchoredPosition().y;
    float threshold = EventSystem::current()->dragThreshold();
    // The content may lag the pointer by the drag threshold plus an allowance of 30, but may not
    // overshoot the 300 dragged.
    EXPECT_GT(y, 300 - threshold - 30.0f - 1e-3f);
    EXPECT_LE(y, 300.0f);
    EXPECT_EQ(clicks, 0);
    // 1 is the start and 0 the end, so the position falls by the scrolled share of the 710 range.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - y / (1110 - 400), 1e-4f);

    // Clamped at the end of the content.
    ui.Drag(c, c + Vector2(0, 900));
    EXPECT_NEAR(content->anchoredPosition().y, 710, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);

    // Elastic: pulled past the start, it springs back after release.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    // Returns to the start, since the last drag left the content at its far end.
    scroll->SetVerticalNormalizedPosition(1.0f);
    ui.host->Step();
    ui.Press(c);
    for (int i = 1; i <= 10; ++i)
        ui.Move(c - Vector2(0, 30.0f * static_cast<float>(i)));
    // Negative y means pulled below the start. Only 50 of the 300 is demanded, which leaves room
    // for the resistance of an elastic pull.
    EXPECT_LT(content->anchoredPosition().y, -50.0f);
    ui.Release(c - Vector2(0, 300));
    // The spring needs time after the release. 90 frames must bring it back to within one unit.
    ui.host->Run(90);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1.0f);
}

TEST(PointerEvents, DropdownSelectionRaisesButSetValueWithoutNotifyDoesNot) {
    UiWorld ui;
    RectTransform* rt = ui.Box("Quality", nullptr, {0.5f, 0.5f}, {0, 200}, {400, 90});
    rt->gameObject()->AddComponent<Image>();
    auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
    RectTransform* caption = RectTransform::Create("Label", rt->transform());
    caption->SetStretch({0, 0}, {1, 1});
    auto* label = caption->gameObject()->AddComponent<Text>();
    // The label covers the whole control, so it is taken out of raycasts and the tap meets the
    // Image beneath.
    label->SetRaycastTarget(false);
    dropdown->SetCaptionText(label);
    dropdown->AddOptions({"Low", "Mid", "High"});
    std::vector<int> raised;
    dropdown->onValueChanged.Subscribe([&raised](int v) { raised.push_back(v); });
    ui.host->Step();

    // Starting from the last option makes the later choice of option 0 a real change that has to
    // be reported.
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(label->text(), "High");
    EXPECT_TRUE(raised.empty());

    ui.Tap(UiWorld::Center(rt));
    // Stops here if the list did not open, as the item lookup below depends on it.
    ASSERT_TRUE(dropdown->IsExpanded());
    RectTransform* first = dropdown->listItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(UiWorld::Center(first).y, UiWorld::Center(rt).y) << "the list opens below";
    ui.Tap(UiWorld::Center(first));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(label->text(), "Low");
    EXPECT_EQ(raised, std::vector<int>{0});

    // A tap outside the open list closes it without a change.
    ui.Tap(UiWorld::Center(rt));
    ASSERT_TRUE(dropdown->IsExpanded());
    // Near the bottom-left corner, far from both the control and its list.
    ui.Tap({50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(raised.size(), 1u);
}

namespace {

// Logs the pointer events its object receives.
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler {
    // Not owned, and used without a null check, so it must be set before the first event arrives.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Lets a test take the pressed object out of later raycasts while the press is still held. It
    // needs a BoxCollider on the same object.
    bool disableColliderOnDown = false;
    void Add(const char* what) { log->push_back(tag + " " + what); }
    void OnPointerDown(PointerEventData& d) override {
        Add("down");
        // The press must have come from a physics hit and not from the canvas.
        EXPECT_FALSE(d.pointerCurrentRaycast.isUI);
        if (disableColliderOnDown) GetComponent<BoxCollider>()->SetEnabled(false);
    }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
};

struct Scene3D {
    explicit Scene3D(UiWorld& ui) {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->gameObject()->SetTag("MainCamera");
        // The frame runs after the tag is set, so the main camera is in place before cubes are
        // added and projected.
        ui.host->Step();
    }
    // Sets the log and tag before any frame runs, so no event can reach a probe without them. The
    // caller keeps the log alive as long as the cube.
    Probe* Cube(const char* tag, Vector3 at, std::vector<std::string>* log) {
        GameObject* go = GameObject::Create(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto* p = go->AddComponent<Probe>();
        p->log = log;
        p->tag = tag;
        return p;
    }
    // Gives the pixel of the object's centre, dropping the depth, so a tap there hits the collider
    // through the camera.
    Vector2 ScreenOf(const Component* c) const {
        Vector3 s = camera->WorldToScreenPoint(c->transform()->position());
        return {s.x, s.y};
    }
    Camera* camera = nullptr;
};

} // namespace

TEST(PointerEvents, PressOnAColliderReachesItUnlessUiCoversIt) {
    UiWorld ui;
    Scene3D scene(ui);
    std::vector<std::string> log;
    Probe* cube = scene.Cube("cube", {0, 0, 10}, &log);
    ui.host->Step();
    Vector2 at = scene.ScreenOf(cube);

    ui.Tap(at);
    EXPECT_EQ(log,
              (std::vector<std::string>{"cube enter", "cube down", "cube up", "cube click", "cube exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));

    log.clear();
    // Centred on the screen like the cube's projection, so the same point now meets the panel
    // first.
    Image* cover = ui.Panel("Cover", {0, 0}, {300, 300});
    ui.Press(at);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    ui.Release(at);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0)) << "still readable in the release frame";
    // The pointer counts as gone only some frames after its release, so the check needs these
    // frames.
    ui.host->Run(2);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_TRUE(log.empty()) << "the UI took the press";

    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    ui.Tap(at);
    // The five events of the first tap come back, because the log was empty until now.
    EXPECT_EQ(log.size(), 5u) << "a group that does not block raycasts lets the press through";
}

TEST(PointerEvents, DraggingFromOneColliderOntoAnotherEntersItAndReleasesToThePressed) {
    UiWorld ui;
    Scene3D scene(ui);
    std::vector<std::string> log;
    Probe* card = scene.Cube("card", {-3, 0, 10}, &log);
    // The pressed card no longer takes hits while the pointer is still down, which is why its exit
    // is logged before the slot is entered.
    card->disableColliderOnDown = true; // so the pointer reaches what lies behind
    Probe* slot = scene.Cube("slot", {3, 0, 10}, &log);
    ui.host->Step();
    Vector2 from = scene.ScreenOf(card), to = scene.ScreenOf(slot);

    ui.Press(from);
    // Moves in five equal steps so that the pointer travels across the gap instead of jumping onto
    // the slot.
    for (int i = 1; i <= 5; ++i)
        ui.Move(Vector2::Lerp(from, to, static_cast<float>(i) / 5.0f));
    ui.Release(to);
    ui.host->Run(2);
    // The release goes to the card, which took the press, and not to the slot under the pointer.
    // No click follows, since press and release hit different objects. The slot's exit comes last,
    // when the pointer is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"card enter", "card down", "card exit", "slot enter", "card up",
                                             "slot exit"}));
}

namespace {

struct DragLog : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IDropHandler {
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(PointerEventData& d) override {
        log->push_back("begin");
        EXPECT_TRUE(d.pointerDrag == gameObject());
    }
    void OnDrag(PointerEventData& d) override {
        // Repeated drags collapse into one entry, so the log does not depend on the number of
        // moves. The empty test comes first because back() needs an element.
        if (log->empty() || log->back() != "drag") log->push_back("drag");
        EXPECT_TRUE(d.dragging);
    }
    void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
    void OnDrop(PointerEventData& d) override {
        // Names both the target and the dragged object, so a drop sent to the wrong side shows in
        // the text.
        log->push_back("drop on " + gameObject()->name() + " from " + d.pointerDrag.Get()->name());
    }
};

} // namespace

TEST(PointerEvents, DragBeginsPastTheDpiScaledThresholdAndDropsOnTheTarget) {
    UiWorld ui(uitest::Screen(1080, 1920, 320.0f)); // threshold 10 px at 160 dpi -> 20 px
    std::vector<std::string> log;
    Image* item = ui.Panel("Item", {-200, 0}, {100, 100});
    // Item and target share one log, which makes the order between drop and end visible.
    item->gameObject()->AddComponent<DragLog>()->log = &log;
    Image* target = ui.Panel("Target", {200, 0}, {100, 100});
    target->gameObject()->AddComponent<DragLog>()->log = &log;
    ui.host->Step();
    EXPECT_FLOAT_EQ(EventSystem::current()->dragThreshold(), 20.0f);
    Vector2 from = CenterOf(item), to = CenterOf(target);

    ui.Press(from);
    // 19 and 21 pixels lie on either side of the threshold of 20.
    ui.Move(from + Vector2(19, 0));
    EXPECT_TRUE(log.empty()) << "still within the threshold";
    ui.Move(from + Vector2(21, 0));
    ui.Move(to);
    ui.Release(to);
    // The target hears of the drop before the dragged item hears of the end. The target also has
    // drag handlers but logs no begin, as only the pressed item is dragged.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "drop on Target from Item", "end"}));
}

TEST(PointerEvents, TogglesInAGroupAreExclusive) {
    UiWorld ui;
    auto* group = ui.canvas->gameObject()->AddComponent<ToggleGroup>();
    Toggle* toggles[2];
    Image* checks[2];
    std::vector<std::string> log;
    for (int i = 0; i < 2; ++i) {
        Image* bg = ui.Panel("Toggle", {-150.0f + 300.0f * static_cast<float>(i), 0}, {100, 100});
        toggles[i] = bg->gameObject()->AddComponent<Toggle>();
        checks[i] = ui.Panel("Check", {0, 0}, {60, 60}, bg->transform());
        toggles[i]->SetGraphic(checks[i]);
        toggles[i]->SetGroup(group);
        // The index is captured by value, as the loop variable is gone by the time the callback
        // runs.
        toggles[i]->onValueChanged.Subscribe(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    // Turned on silently, so the log holds only what the taps cause.
    toggles[0]->SetIsOnWithoutNotify(true);
    ui.host->Step();
    EXPECT_TRUE(log.empty());
    // The check graphic shows the state through its tint alpha: 1 for on, 0 for off.
    EXPECT_FLOAT_EQ(checks[0]->tintColor().a, 1.0f);
    EXPECT_FLOAT_EQ(checks[1]->tintColor().a, 0.0f);

    ui.Tap(CenterOf(toggles[1]));
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0 off", "1 on"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);

    ui.Tap(CenterOf(toggles[1]));
    EXPECT_TRUE(toggles[1]->isOn()) << "the group keeps one toggle on";
    // With this set, a tap on the active toggle may leave the group with none on, which it refused
    // just above.
    group->allowSwitchOff = true;
    ui.Tap(CenterOf(toggles[1]));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log.back(), "1 off");
}
