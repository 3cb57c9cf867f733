/*
 * Runs five visual helpers inside a headless engine host and checks the numbers they produce:
 * merged bounds, texture choice, label alpha, sorting order and button scale. Each test builds its
 * own host before creating game objects, and an event that components subscribe to is declared
 * ahead of the host so that it is destroyed after it. The bounds and colour tests call their
 * helper directly. The other three wire components between BeginBatch and EndBatch, then advance
 * frames and raise events or script touches before reading the result.
 */
#include <gtest/gtest.h>

#include "common/BoundCalculator.h"
#include "common/ButtonAnimator.h"
#include "common/ColorController.h"
#include "common/SpriteSorter.h"
#include "common/TransparencyController.h"
#include "platform/core/GameObject.h"
#include "platform/host/HeadlessHost.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Game;

TEST(BoundCalculator, UnitesEveryRendererBelowAndIsEmptyWithoutOne) {
    engine::HeadlessHost host;
    engine::GameObject* root = engine::GameObject::Create("Model");
    engine::Bounds none = BoundCalculator::GetBounds(root);
    // With no renderer below the root the result is a zero-size box at the origin, so callers get
    // finite numbers.
    EXPECT_EQ(none.size(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(none.center, engine::Vector3(0, 0, 0));
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1, 1, 1}, engine::Color::white()));
    for (float x : {-2.0f, 3.0f}) {
        engine::GameObject* part = engine::GameObject::Create("Part", root->transform());
        part->transform()->SetLocalPosition({x, 0.5f, 0});
        part->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    }
    engine::Bounds b = BoundCalculator::GetBounds(root);
    // A unit box reaches half a unit each way from its centre. Parts at x -2 and 3 therefore span
    // -2.5 to 3.5, and a centre height of 0.5 puts the bottom at 0.
    EXPECT_NEAR(b.min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(b.max().x, 3.5f, 1e-4f);
    EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
}

TEST(ColorController, TextureIndicesClampToTheList) {
    engine::HeadlessHost host;
    auto* c = engine::GameObject::Create("Road")->AddComponent<ColorController>();
    c->road = std::make_shared<engine::Material>("Standard");
    for (int i = 0; i < 3; ++i)
        c->roadTextures.push_back(std::make_shared<engine::Texture>(2, 2));
    // Pairs of requested id and expected list index. With three textures the valid indices are 0
    // to 2, so -4 falls back to 0 while 3 and 99 both give 2.
    const std::pair<int, int> cases[] = {{-4, 0}, {1, 1}, {2, 2}, {3, 2}, {99, 2}};
    for (auto [id, expected] : cases) {
        c->SetRoadTexture(id);
        // The field keeps the id as it was asked for; just the lookup is clamped. After
        // SetRoadTexture(99) it reads 99 although texture 2 is shown.
        EXPECT_EQ(c->roadTextureID, id);
        EXPECT_EQ(c->road->GetTexture("_MainTex"), c->roadTextures[static_cast<size_t>(expected)]) << id;
    }
    c->RemoveRoadTexture();
    EXPECT_EQ(c->road->GetTexture("_MainTex"), nullptr);
    c->SetRoadColor(engine::Color::red());
    EXPECT_EQ(c->road->GetColor("_Color"), engine::Color::red());
}

TEST(TransparencyController, SceneryTurnsSeeThroughOnlyWhenPassedClosely) {
    struct Case {
        engine::Vector3 scenery;
        bool transparent;
    };
    // The runner stands at the origin looking along +Z.
    const Case cases[] = {{{1, 0, -3}, true}, {{0, 0, -4.9f}, true}, {{0, 0, -1}, false},
                          {{0, 0, 3}, false}, {{4, 0, -4}, false},   {{0, 0, -6}, false}};
    // The rows fence in the region that triggers the change. Props behind the runner at distances
    // 3.16 and 4.9 turn see-through. One unit behind is too near, three units ahead is the wrong
    // side, and (4, 0, -4), about 5.66 away, and six units behind are too far.
    for (const Case& c : cases) {
        engine::Event<> started; // outlives the host, whose objects unsubscribe from it
        engine::HeadlessHost host;
        engine::GameObject* runner = engine::GameObject::Create("Runner");
        auto mat = std::make_shared<engine::Material>("SeeThrough");
        engine::World& w = host.world();
        w.BeginBatch();
        engine::GameObject* prop = engine::GameObject::Create("Tree");
        prop->transform()->SetPosition(c.scenery);
        auto* r = prop->AddComponent<engine::MeshRenderer>();
        auto* t = prop->AddComponent<TransparencyController>();
        t->materialChanges.push_back({r, mat});
        auto* label =
            engine::GameObject::Create("Sign", prop->transform())->AddComponent<engine::TextLabel>("A");
        t->labels.push_back(label);
        // The event, the runner lookup and both lists are filled in before EndBatch, so no frame
        // runs with the controller half wired.
        t->gameplayStarted = &started;
        t->currentRunner = [runner] { return runner->transform(); };
        w.EndBatch();
        // These frames pass with the prop already in its final place, so position alone must not
        // trigger the change; the event has to be raised first.
        host.Run(6);
        EXPECT_FALSE(t->isTransparent()); // nothing before the run starts
        started.Raise();
        host.Run(6);
        EXPECT_EQ(t->isTransparent(), c.transparent) << c.scenery.z;
        // Comparing the equality with the expected flag checks both directions: the material is
        // swapped in the see-through rows and left alone in the opaque ones.
        EXPECT_EQ(r->sharedMaterial() == mat, c.transparent);
        EXPECT_FLOAT_EQ(label->color.a, c.transparent ? TransparencyController::kLabelAlpha : 1.0f);
        t->MakeObjectTransparent(); // once see-through, asking again changes nothing
        // For the opaque rows the call above is the first change and must dim the label. For the
        // see-through rows it is a repeat, and the alpha must stay at the same value instead of
        // being dimmed twice.
        EXPECT_FLOAT_EQ(label->color.a, TransparencyController::kLabelAlpha);
    }
}

namespace {
// A card whose answers the test sets by hand. RecalculateDistance copies recalculated into dist
// and counts the call, which lets the test tell a distance the sorter asked for from one that was
// already there.
struct FakeCard : SpriteSorter::Card {
    bool playable = false, finish = false;
    float dist = 0.0f, recalculated = 0.0f;
    int recalcs = 0;
    bool isPlayable() const override { return playable; }
    float distance() const override { return dist; }
    void RecalculateDistance() override {
        ++recalcs;
        dist = recalculated;
    }
    bool finishStarted() const override { return finish; }
};
} // namespace

TEST(SpriteSorter, RoadCardsSortByRecalculatedDistanceAndFreezeAtTheFinish) {
    engine::Event<int> loaded; // outlive the host, whose objects unsubscribe from them
    // The sorter keeps a raw pointer to this card, so the card is declared before the host and
    // outlives the sorter.
    FakeCard card;
    engine::HeadlessHost host;
    card.recalculated = 12.5f;
    engine::World& w = host.world();
    w.BeginBatch();
    engine::GameObject* go = engine::GameObject::Create("Card");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sortingOrder = 4;
    auto* sorter = go->AddComponent<SpriteSorter>();
    sorter->renderer = sprite;
    sorter->cardController = &card;
    sorter->levelLoaded = &loaded;
    w.EndBatch();
    host.Step();
    EXPECT_EQ(card.recalcs, 1); // a distance of 0 is worked out first
    // The order is the sprite's own 4 plus 30000, minus 200 for each unit of distance: 12.5 units
    // take off 2500 and give 27504.
    EXPECT_EQ(sprite->sortingOrder, 4 + 30000 - 2500);
    card.dist = 10.0f;
    loaded.Raise(2);
    // Ten units take off 2000. The sum starts again from the sprite's first order of 4, not from
    // the 27504 set by the previous sort.
    EXPECT_EQ(sprite->sortingOrder, 4 + 30000 - 2000);
    // Once the finish has started, neither the event nor a direct Sort may move the sprite. A
    // distance of 1 would otherwise give 29804.
    card.finish = true;
    card.dist = 1.0f;
    loaded.Raise(3);
    sorter->Sort();
    EXPECT_EQ(sprite->sortingOrder, 4 + 30000 - 2000);
}

TEST(ButtonAnimator, PressShrinksAndTicksOnlyAnInteractableButton) {
    for (bool interactable : {true, false}) {
        engine::HeadlessHost host;
        engine::Canvas* canvas = engine::Canvas::Create();
        engine::World& w = host.world();
        w.BeginBatch();
        engine::RectTransform* rt = engine::RectTransform::Create("Button", canvas->transform());
        rt->SetSizeDelta({300, 120});
        rt->gameObject()->AddComponent<engine::Image>();
        auto* button = rt->gameObject()->AddComponent<engine::Button>();
        button->SetInteractable(interactable);
        auto* anim = rt->gameObject()->AddComponent<ButtonAnimator>();
        w.EndBatch();
        anim->CreatePlaceholder();
        // Requests are read through a static call, so they are cleared to make the count below
        // cover this press alone and not the pass before it.
        engine::Haptics::Clear();
        host.script().Add(host.frame() + 1, engine::TouchScript::Kind::Down, 0, {540, 960});
        // The finger stays down for all twenty frames, which gives the shrink time to settle
        // before the scale is read.
        host.Run(20);
        const float pressed = rt->transform()->localScale().x;
        EXPECT_EQ(engine::Haptics::Requests().size(), interactable ? 1u : 0u);
        if (interactable) {
            // At scale 0.8 the placeholder has to be about 375 wide in local units, because 375
            // times 0.8 is the original 300.
            EXPECT_NEAR(pressed, 0.8f, 0.01f);
            // The touch area keeps its on-screen size while the button shrinks.
            EXPECT_NEAR(anim->clickableAreaPlaceholder->sizeDelta().x * pressed, 300.0f, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(pressed, 1.0f);
        }
        // Releasing must bring the scale back to 1. The disabled button never left it, so the same
        // check holds for both passes.
        host.script().Add(host.frame() + 1, engine::TouchScript::Kind::Up, 0, {540, 960});
        host.Run(30);
        EXPECT_NEAR(rt->transform()->localScale().x, 1.0f, 0.01f);
    }
}
