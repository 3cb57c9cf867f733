// The visual helpers on the real level's objects: see-through road objects,
// labels facing the camera, depth-sorted card sprites and the road's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/ColorController.h"
#include "common/LookToCamera.h"
#include "common/SpriteSorter.h"
#include "common/TransparencyController.h"
#include "content/LevelTemplates.h"
#include "game/battle/CardController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/runner/MysteryGateController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/RunnerTestSupport.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/spline/SplineMesh.h"

using namespace Game;
using RunnerTest::RealGame;

namespace {

// A stage template laid down on its own, away from the level.
engine::GameObject* Stage(RealGame& game, const char* name) {
    const engine::Prefab* stage = game.levels()->runtimeLevelCreator->resources->LoadTemplate(name);
    EXPECT_NE(stage, nullptr) << name;
    if (!stage) return nullptr;
    engine::World& w = game.host->world();
    w.BeginBatch();
    engine::GameObject* go = (*stage)(nullptr);
    go->transform()->SetPosition({200, 0, 0});
    w.EndBatch();
    return go;
}

TEST(LevelDressing, RoadObjectsCarryTheirSeeThroughLookAndTheirLabelsFaceTheCamera) {
    RealGame game(32);
    ASSERT_TRUE(game.reachedMenu);
    struct Case {
        const char* stage;
        bool billboard; // carries a world label that faces the camera
    };
    const Case cases[] = {{"Stages/ObstacleWallLeft", false},
                          {"Stages/ObstaclePillars", false},
                          {"Stages/MysteryGate", false},
                          {"Stages/MoneyPlatform", true},
                          {"Stages/UpgradableStand", true}};
    for (const Case& c : cases) {
        engine::GameObject* stage = Stage(game, c.stage);
        ASSERT_NE(stage, nullptr);
        std::vector<TransparencyController*> seeThrough;
        stage->GetComponentsInChildren(seeThrough, true);
        ASSERT_FALSE(seeThrough.empty()) << c.stage;
        for (TransparencyController* t : seeThrough) {
            std::vector<engine::MeshRenderer*> meshes;
            t->gameObject()->GetComponentsInChildren(meshes, true);
            // Every mesh but the blob shadows changes; none has changed yet.
            EXPECT_GE(t->materialChanges.size(), 1u) << c.stage;
            EXPECT_LE(t->materialChanges.size(), meshes.size()) << c.stage;
            for (const auto& change : t->materialChanges) {
                EXPECT_TRUE(change.material->isTransparent()) << c.stage;
                EXPECT_NE(change.renderer->sharedMaterial(), change.material) << c.stage;
            }
            EXPECT_FALSE(t->isTransparent());
        }
        std::vector<LookToCamera*> billboards;
        stage->GetComponentsInChildren(billboards, true);
        EXPECT_EQ(!billboards.empty(), c.billboard) << c.stage;
        for (LookToCamera* b : billboards)
            EXPECT_NE(b->GetComponent<engine::TextLabel>(), nullptr) << c.stage;
        game.Run(2);
        const engine::Vector3 look = engine::Camera::main()->transform()->forward();
        for (LookToCamera* b : billboards)
            EXPECT_NEAR(engine::Vector3::Dot(b->transform()->forward(), look), 1.0f, 1e-4f) << c.stage;
        engine::Object::Destroy(stage);
    }
}

TEST(LevelDressing, NearerRoadCardsDrawOverFartherOnesAndTheRoadHasItsOwnColour) {
    RealGame game(32);
    ASSERT_TRUE(game.reachedMenu);
    std::vector<CardController*> cards;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(cards);
    ASSERT_GE(cards.size(), 2u);
    std::sort(cards.begin(), cards.end(),
              [](CardController* a, CardController* b) { return a->distance < b->distance; });
    CardController* nearer = cards.front();
    CardController* farther = cards.back();
    ASSERT_LT(nearer->distance, farther->distance);
    // The parts that draw (the animated picture of a video card stays hidden on other cards,
    // and sorts itself once shown).
    auto orders = [](CardController* card) {
        std::vector<SpriteSorter*> sorters;
        card->gameObject()->GetComponentsInChildren(sorters, true);
        std::vector<int> out;
        for (SpriteSorter* s : sorters)
            if (s->renderer != card->videoRenderer || card->showsVideo())
                out.push_back(s->renderer->sortingOrder);
        return out;
    };
    const std::vector<int> near = orders(nearer), far = orders(farther);
    ASSERT_FALSE(near.empty());
    // Every part of the nearer card (labels too) draws after every part of the farther one,
    // and within a card the picture stays over its background and the cost under its label.
    EXPECT_GT(*std::min_element(near.begin(), near.end()), *std::max_element(far.begin(), far.end()));
    EXPECT_GT(nearer->characterImage->sortingOrder, nearer->cardBackground->sortingOrder);
    EXPECT_GT(nearer->costText->sortingOrder, nearer->costBackground->sortingOrder);

    // A hand card sorts by its depth in front of the camera, and keeps re-sorting.
    auto* monsters = dynamic_cast<MonstersManager*>(game.hub()->monstersManager);
    CardController* hand = monsters->CreatePlayableCardOfType(FollowerType::Gearbot, nullptr);
    ASSERT_NE(hand, nullptr);
    game.Run(1);
    std::vector<SpriteSorter*> handSorters;
    hand->gameObject()->GetComponentsInChildren(handSorters, true);
    ASSERT_FALSE(handSorters.empty());
    for (SpriteSorter* sorter : handSorters) {
        if (sorter->renderer == hand->videoRenderer) continue;
        EXPECT_TRUE(sorter->isDynamic);
        EXPECT_EQ((sorter->renderer->sortingOrder - SpriteSorter::SPRITESORTINDEX) % 30, 0);
    }

    auto* colors = dynamic_cast<ColorController*>(game.hub()->colorController);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->road, nullptr);
    std::vector<engine::SplineMesh*> roads;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(roads);
    ASSERT_FALSE(roads.empty());
    for (engine::SplineMesh* road : roads) {
        // The surface (submesh 0) shares the road material; kerbs and marks keep the art's.
        const auto& materials = road->GetComponent<engine::MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0], colors->road);
        EXPECT_NE(materials[1], colors->road);
    }
    colors->SetRoadColor(engine::Color(0.8f, 0.7f, 0.9f, 1.0f));
    EXPECT_EQ(colors->road->color(), engine::Color(0.8f, 0.7f, 0.9f, 1.0f));
    // Props keep their own look.
    EXPECT_NE(nearer->renderer->sharedMaterial(), colors->road);
}

// The road surface and the ground take the colours of the level's arena: at the levels that begin an
// arena (the fifth arena number wraps to the first), and on a level between them, which
// keeps the stored arena.
TEST(LevelDressing, TheRoadSurfaceAndTheGroundTakeTheArenaColoursOfTheLevel) {
    struct Case {
        int level;
        int storedArena; // -1: fresh stores
        const char* arena;
    };
    const Case cases[] = {
        {1, -1, "Meadow"},  {10, -1, "Desert"},   {19, -1, "Snowfield"}, {28, -1, "Volcano"},
        {37, -1, "Meadow"}, {22, 2, "Snowfield"}, {33, 1, "Desert"},
    };
    size_t obstaclesChecked = 0;
    const auto& arenas = RunnerTest::Shipped()->environment.arenas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Prefs::UseFreshMemoryStore();
        Save::SaveFile::UseFreshMemoryStore();
        if (c.storedArena >= 0) PlayerPrefKeys::SetArenaIndex(c.storedArena);
        RealGame game(c.level, {}, false);
        ASSERT_TRUE(game.reachedMenu);
        auto arena =
            std::find_if(arenas.begin(), arenas.end(), [&](const auto& a) { return a.name == c.arena; });
        ASSERT_NE(arena, arenas.end());
        auto* colors = dynamic_cast<ColorController*>(game.hub()->colorController);
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->road->color(), arena->road);
        std::vector<engine::SplineMesh*> roads;
        game.levels()->activeLevel->gameObject()->GetComponentsInChildren(roads);
        ASSERT_FALSE(roads.empty());
        EXPECT_EQ(roads.front()->GetComponent<engine::MeshRenderer>()->sharedMaterials().front(),
                  colors->road);
        std::vector<engine::MeshRenderer*> renderers;
        game.levels()->activeLevel->gameObject()->GetComponentsInChildren(renderers);
        auto ground = std::find_if(renderers.begin(), renderers.end(),
                                   [](auto* r) { return r->gameObject()->name() == "Ground"; });
        ASSERT_NE(ground, renderers.end());
        EXPECT_EQ((*ground)->sharedMaterial()->color(), LevelTemplates::GroundColorOf(*arena));
        // Obstacle bodies share one material in the arena's obstacle colour; their trim keeps its own.
        std::vector<ObstacleController*> obstacles;
        game.levels()->activeLevel->gameObject()->GetComponentsInChildren(obstacles);
        obstaclesChecked += obstacles.size();
        for (ObstacleController* o : obstacles) {
            auto* body = o->GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_NE(body, nullptr);
            ASSERT_EQ(body->materialCount(), 2);
            EXPECT_EQ(body->sharedMaterials()[0]->color(), arena->obstacle);
            EXPECT_NE(body->sharedMaterials()[1], body->sharedMaterials()[0]);
        }
    }
    EXPECT_GT(obstaclesChecked, 0u);
}

// Played with the pilot's finger: each wall turns see-through once the runner is past it,
// none before, and the gate turns see-through once its wheel has stopped.
TEST(LevelDressing, WallsAndTheGateTurnSeeThroughOnceTheRunnerIsPast) {
    RealGame game(32);
    ASSERT_TRUE(game.reachedMenu);
    std::vector<ObstacleController*> obstacles;
    std::vector<MysteryGateController*> gates;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(obstacles);
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(gates);
    ASSERT_FALSE(obstacles.empty());
    ASSERT_EQ(gates.size(), 1u);
    ASSERT_NE(gates[0]->transparency, nullptr);
    PlayerController* runner = game.runner();
    game.TapCentre();
    game.Run(3);
    int early = 0; // see-through while still ahead of the runner
    bool gateSeenThrough = false;
    game.Play(
        [&] {
            const engine::Vector3 at = runner->transform()->position(),
                                  ahead = runner->transform()->forward();
            for (ObstacleController* o : obstacles) {
                auto* t = o->GetComponent<TransparencyController>();
                if (t->isTransparent() && engine::Vector3::Dot(o->transform()->position() - at, ahead) > 0.0f)
                    ++early;
            }
            gateSeenThrough = gateSeenThrough || gates[0]->transparency->isTransparent();
            return gateSeenThrough && !gates[0]->gameObject()->activeSelf();
        },
        60 * 120);
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(gateSeenThrough);
    int passed = 0;
    for (ObstacleController* o : obstacles) {
        if (!o->GetComponent<TransparencyController>()->isTransparent()) continue;
        ++passed;
        for (const auto& m : o->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterials())
            EXPECT_TRUE(m->isTransparent()) << "every slot of a passed obstacle is see-through";
    }
    EXPECT_GE(passed, 1);
}

} // namespace
