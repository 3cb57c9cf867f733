/*
 * Builds the battle ground past the end of a level's road and hands its parts to a
 * FinishController. The constructor makes the meshes that the lanes share; Build then lays the
 * floor, adds three regular lanes and one boss lane through BuildLane, and stores the templates
 * for the arenas and the deck. BuildLane creates one BattleLaneController and fills its pointers
 * to the road, slots, fight points and labels, then registers the lane with the finish. Lane parts
 * are placed in the lane's own frame, whose z = 0 is the road's end.
 */
#include "content/FinishStage.h"

#include "content/EnvironmentContent.h"
#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Mesh> Share(engine::Mesh mesh, const char* name) {
    auto m = std::make_shared<engine::Mesh>(std::move(mesh));
    m->SetName(name);
    return m;
}

// Makes an empty object whose position and rotation (Euler angles in degrees) are relative to the
// parent, so the point moves along with its lane or slot.
Transform* Point(const char* name, Transform* parent, Vector3 position, Vector3 euler = {}) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(position);
    t->SetLocalRotation(Quaternion::Euler(euler));
    return t;
}

engine::MeshRenderer* Surface(const char* name, Transform* parent, const std::shared_ptr<engine::Mesh>& mesh,
                              const std::shared_ptr<engine::Material>& material, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* r = go->AddComponent<engine::MeshRenderer>(mesh, material);
    r->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return r;
}

// Labels lean back toward the placement camera above and behind the slots.
engine::TextLabel* Label(const char* name, Transform* parent, Vector3 position, float size, Color color) {
    Transform* t = Point(name, parent, position, {55.0f, 0.0f, 0.0f});
    auto* label = t->gameObject()->AddComponent<engine::TextLabel>("", size);
    label->color = color;
    label->outlineColor = Color(0.1f, 0.1f, 0.2f, 1.0f);
    label->outlineWidth = 0.12f;
    label->SetAlignment(engine::TextLabel::Alignment::Center);
    return label;
}

} // namespace

// The environment is kept by reference and read again in Build, so it must outlive this stage. The
// road length is copied here, so changing it in the environment afterwards does not move the
// lanes.
FinishStage::FinishStage(const EnvironmentContent& environment, std::vector<engine::Prefab> arenas,
                         std::shared_ptr<engine::Material> material)
    : _environment(environment), _arenas(std::move(arenas)), _material(std::move(material)) {
    _roadLength = environment.finishRoadLength;
    // The slots are 14 - 5 = 9 apart and the extra 5 lets the road run on past them, which makes
    // it 14 long.
    const float length = kEnemySlotDepth - kPlayerSlotDepth + 5.0f;
    _laneRoad = Share(MeshBuilder::Box({2.1f, 0.06f, length}), "LaneRoad");
    // With a spacing of 2.7 this is 7.5 wide, the same span as three 2.1 wide roads side by side,
    // so the boss road covers the ground of all the regular ones.
    _bossRoad = Share(MeshBuilder::Box({kLaneSpacing * 2.0f + 2.1f, 0.06f, length}), "BossLaneRoad");
    _slot = Share(MeshBuilder::RoundedBox({1.1f, 0.08f, 1.35f}, 0.04f), "CardSlot");
    _floor = Share(
        MeshBuilder::Box({kLaneSpacing * 3.0f + 4.0f, 0.1f, length + 6.0f}, Color(0.86f, 0.76f, 0.56f, 1.0f)),
        "ArenaFloor");
}

// Both kinds of lane come from here. The boss lane differs in its wider road, two extra player
// slots with their fight points, a deeper enemy slot and more room between the fighters.
GameObject* FinishStage::BuildLane(Transform* root, FinishController* finish, float x, bool boss) const {
    GameObject* go = GameObject::Create(boss ? "BossLane" : "Lane", root);
    go->transform()->SetLocalPosition({x, 0.0f, _roadLength});
    Transform* t = go->transform();
    auto* lane = go->AddComponent<BattleLaneController>();
    lane->isBossLane = boss;
    // Near is 5 and far is 14, so the middle, where the road and the VS label are centred, is 9.5
    // past the road's end.
    const float near = kPlayerSlotDepth, far = kEnemySlotDepth, middle = (near + far) * 0.5f;
    // Each lane gets a road material of its own, so recolouring one road leaves the others as they
    // are. It starts in the lane's inactive colour.
    auto roadMaterial = engine::Material::Create("Standard");
    roadMaterial->SetColor(lane->roadDeActiveColor);
    lane->roadRenderer = Surface("Road", t, boss ? _bossRoad : _laneRoad, roadMaterial, {0, 0.06f, middle});

    // Builds one slot and links it to its lane. Each slot also has its own material, so one can be
    // tinted alone, and the card position is a child of the slot. The pointer flag decides whether
    // it gets a trigger box.
    auto slot = [&](const char* name, float sx, float z, bool pointer) {
        auto material = engine::Material::Create("Standard");
        material->SetColor(Color(0.96f, 0.96f, 1.0f, 1.0f));
        engine::MeshRenderer* r = Surface(name, t, _slot, material, {sx, 0.12f, z});
        auto* base = r->gameObject()->AddComponent<CardBase>();
        base->laneController = lane;
        base->slotRenderer = r;
        // A placed card (0.6 of a card) lies centred on the slot; its pivot is its near edge.
        base->cardPosition = Point("CardPosition", r->transform(), {0, 0.06f, -0.48f});
        if (pointer) {
            // The drop target is a little larger than the slot, so a quick drag still lands.
            auto* box = r->gameObject()->AddComponent<engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({1.5f, 0.4f, 1.8f});
        }
        return base;
    };
    // The side slots sit 2.7 * 0.85 = 2.295 from the centre, slightly inside the centres of the
    // outer regular lanes.
    const float side = kLaneSpacing * 0.85f;
    lane->playerCardBase = slot("PlayerSlot", 0.0f, near, true);
    if (boss) {
        lane->playerCardBaseLeft = slot("PlayerSlotLeft", -side, near, true);
        lane->playerCardBaseRight = slot("PlayerSlotRight", side, near, true);
    }
    // The enemy's slot takes no pointer: no player card can be dropped there.
    lane->enemyCardBase = slot("EnemySlot", 0.0f, far + (boss ? 0.6f : 0.0f), false);
    // The enemy card's end point lies this far beyond its slot's centre: 14 + 0.48 = 14.48 on a
    // regular lane, 14 + 0.6 + 1.2 = 15.8 on the boss lane.
    const float cardHalf = boss ? 1.2f : 0.48f;
    lane->enemyCardSpawnPoint = Point("EnemyCardSpawn", t, {0, 7.0f, far + 8.0f});
    lane->enemyCardEndPoint = Point("EnemyCardEnd", t, {0, 0.2f, far + (boss ? 0.6f : 0.0f) + cardHalf});
    // The fighters meet around the middle: at 8.8 and 10.2 on a regular lane, at 8.3 and 10.9 on
    // the boss lane.
    lane->playerMonsterFightPoint = Point("PlayerFight", t, {0, 0.1f, middle - (boss ? 1.2f : 0.7f)});
    lane->enemyMonsterFightPoint = Point("EnemyFight", t, {0, 0.1f, middle + (boss ? 1.4f : 0.7f)});
    if (boss) {
        // The side fighters stand at x = 2.295 * 0.6, about 1.38 either way, and 0.6 ahead of the
        // central one (8.9 against 8.3).
        lane->playerMonsterFightPointLeft = Point("PlayerFightLeft", t, {-side * 0.6f, 0.1f, middle - 0.6f});
        lane->playerMonsterFightPointRight = Point("PlayerFightRight", t, {side * 0.6f, 0.1f, middle - 0.6f});
    }
    const Color white = Color::white();
    lane->playerPowerText = Label("PlayerPower", t, {0, 0.9f, near + 1.4f}, 0.75f, white);
    lane->playerPowerText->SetText(BattleLaneController::PowerLabel(0));
    lane->VSText = Label("VS", t, {0, 0.9f, middle}, 0.6f, Color(1.0f, 0.85f, 0.25f, 1.0f));
    lane->VSText->SetText("VS");
    lane->enemyPowerText =
        Label("EnemyPower", t, {0, 0.9f, far - 1.6f}, 0.75f, Color(1.0f, 0.6f, 0.6f, 1.0f));
    lane->enemyPowerText->SetText(BattleLaneController::PowerLabel(0));
    if (boss)
        finish->bossBattleLane = lane;
    else
        finish->regularBattleLanes.push_back(lane);
    return go;
}

// Lanes and arenas are appended to the finish's lists, so a second call on the same finish would
// add them again.
void FinishStage::Build(Transform* root, FinishController* finish) const {
    Surface("ArenaFloor", root, _floor, _material,
            {0.0f, -0.02f, _roadLength + (kPlayerSlotDepth + kEnemySlotDepth) * 0.5f});
    // Gives x = -2.7, 0 and 2.7, so the regular lanes are registered in order of rising x. The
    // boss lane shares the ground of the middle one.
    for (int i = 0; i < 3; ++i)
        BuildLane(root, finish, (static_cast<float>(i) - 1.0f) * kLaneSpacing, false);
    BuildLane(root, finish, 0.0f, true);

    finish->levelsToUnlockArenas = _environment.levelsToUnlockArenas;
    for (size_t i = 0; i < _arenas.size(); ++i) {
        FinishController::Arena arena;
        // Scenery and environment records are paired by index; scenery without a record still
        // becomes an arena, with its boss sprite left at the default.
        if (i < _environment.arenas.size()) arena.enemyBossSprite = _environment.arenas[i].bossSprite;
        const engine::Prefab& scenery = _arenas[i];
        const float depth = _roadLength;
        // The scenery stands around the arena, its origin at the road's end.
        arena.arenaTemplate = [scenery, depth](Transform* parent) -> GameObject* {
            GameObject* go = scenery ? scenery(parent) : nullptr;
            if (go) go->transform()->SetLocalPosition({0.0f, 0.0f, depth});
            return go;
        };
        finish->arenas.push_back(std::move(arena));
    }
    finish->deck = [](Transform* parent) {
        GameObject* go = GameObject::Create("Deck", parent);
        go->AddComponent<DeckController>();
        return go;
    };
}

} // namespace Game
