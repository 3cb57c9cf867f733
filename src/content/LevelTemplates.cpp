#include "content/LevelTemplates.h"

#include <cmath>

#include "common/CollectableController.h"
#include "content/RoadLayers.h"
#include "content/RoadObjectMarker.h"
#include "game/battle/CardController.h"
#include "game/battle/FinishController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Stage.h"
#include "game/runner/RoadMeshController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/spline/SplineMesh.h"

namespace Game {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Transform;
using engine::Vector3;

namespace {

std::shared_ptr<Mesh> Share(Mesh mesh, const char* name) {
    auto m = std::make_shared<Mesh>(std::move(mesh));
    m->SetName(name);
    return m;
}

std::shared_ptr<Material> Paint(const char* name, Color color, bool transparent = false) {
    auto m = Material::Create("Standard");
    m->name = name;
    m->SetColor(color);
    if (transparent) m->SetTransparent(true);
    return m;
}

Color Hex(const char* hex) {
    Color c;
    Color::TryParseHex(hex, c);
    return c;
}

GameObject* Visual(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Vector3 position = {},
                   Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(mesh, material);
    return go;
}

engine::BoxCollider* Trigger(GameObject* go, Vector3 size, Vector3 center = {}) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(size);
    box->SetCenter(center);
    return box;
}

// The road cross-section: a slab whose top is at the path, with optional kerbs.
Mesh RoadSection(const RoadProfile& p) {
    Mesh m = MeshBuilder::Box({p.width, p.thickness, p.pieceLength}, p.color);
    Mesh out;
    MeshBuilder::Append(out, m, Vector3(0, -p.thickness * 0.5f, 0));
    if (p.curbHeight > 0.0f) {
        Mesh curb = MeshBuilder::Box({0.25f, p.curbHeight, p.pieceLength}, Color::white());
        MeshBuilder::Append(out, curb, Vector3(p.width * 0.5f - 0.125f, p.curbHeight * 0.5f, 0));
        MeshBuilder::Append(out, curb, Vector3(-p.width * 0.5f + 0.125f, p.curbHeight * 0.5f, 0));
    }
    out.RecalculateBounds();
    return out;
}

engine::ParticleSystem* MakeEffect(GameObject* go, Color color, int burst, float speed, float size,
                                   float lifetime, bool loop = false) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.loop = loop;
    ps->main.duration = loop ? 1.0f : 0.5f;
    ps->main.startLifetime = {lifetime * 0.7f, lifetime};
    ps->main.startSpeed = {speed * 0.5f, speed};
    ps->main.startSize = {size * 0.6f, size};
    ps->main.startColor = color;
    ps->main.gravityModifier = loop ? 0.0f : 0.6f;
    ps->main.playOnAwake = loop;
    ps->main.maxParticles = loop ? 6 : burst + 4;
    ps->main.simulationSpace = loop ? engine::ParticleSystem::SimulationSpace::Local
                                    : engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = loop ? 3.0f : 0.0f;
    if (!loop) ps->emission.bursts.push_back({0.0f, burst, 1, 0.01f, 1.0f});
    ps->shape.shapeType = engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = loop ? 0.6f : 0.3f;
    ps->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return ps;
}

} // namespace

struct LevelTemplates::Art {
    std::vector<std::shared_ptr<Mesh>> roads;
    std::vector<float> roadPieces;
    std::shared_ptr<Mesh> cube, coins, key, pillar, plate, capsule, cone, sphere, cylinder, cardBody;
    std::shared_ptr<Material> road, obstacle, gold, keyMaterial, speed, gate, platform, stand, attacker, slot,
        finishLine, card, runner;
    float finishLength = 24.0f;
    std::shared_ptr<Mesh> finishRoad; // extruded once, on first use
};

LevelTemplates::LevelTemplates(const GameContent& content)
    : _content(content), _art(std::make_shared<Art>()) {
    Art& a = *_art;
    const EnvironmentContent& env = content.environment;
    std::vector<RoadProfile> profiles = env.roadMeshes;
    if (profiles.empty()) profiles.push_back(RoadProfile{"Flat"});
    for (const RoadProfile& p : profiles) {
        a.roads.push_back(Share(RoadSection(p), "RoadSection"));
        a.roadPieces.push_back(p.pieceLength);
    }
    a.finishLength = env.finishRoadLength;
    a.cube = Share(MeshBuilder::Box(Vector3::one()), "Cube");
    a.coins = std::make_shared<Mesh>("Coins");
    for (int i = 0; i < 3; ++i)
        MeshBuilder::Append(*a.coins, MeshBuilder::Cylinder(0.35f - 0.05f * static_cast<float>(i), 0.12f),
                            Vector3(0.05f * static_cast<float>(i), 0.06f + 0.13f * static_cast<float>(i), 0));
    a.coins->RecalculateBounds();
    a.key = std::make_shared<Mesh>("Key");
    MeshBuilder::Append(*a.key, MeshBuilder::Torus(0.22f, 0.06f), Vector3(0, 0.25f, 0),
                        engine::Quaternion::Euler(90, 0, 0));
    MeshBuilder::Append(*a.key, MeshBuilder::Box({0.08f, 0.5f, 0.08f}), Vector3(0, -0.2f, 0));
    MeshBuilder::Append(*a.key, MeshBuilder::Box({0.18f, 0.06f, 0.08f}), Vector3(0.08f, -0.38f, 0));
    a.key->RecalculateBounds();
    a.pillar = Share(MeshBuilder::Cylinder(0.5f, 1.0f), "Pillar");
    a.plate = Share(MeshBuilder::Plane({1.0f, 1.0f}), "Plate");
    a.capsule = Share(MeshBuilder::Capsule(0.35f, 1.6f), "Capsule");
    a.cone = Share(MeshBuilder::Cone(0.5f, 1.0f), "Cone");
    a.sphere = Share(MeshBuilder::Sphere(0.5f), "Sphere");
    a.cylinder = a.pillar;
    a.cardBody = Share(MeshBuilder::RoundedBox({1.2f, 1.6f, 0.08f}, 0.06f), "CardBody");

    const ArenaRecord* arena = env.arenas.empty() ? nullptr : &env.arenas.front();
    a.road = Paint("Road", arena ? arena->road : profiles.front().color);
    a.obstacle = Paint("Obstacle", arena ? arena->obstacle : Hex("#D9534F"));
    a.gold = Paint("Gold", Hex("#FFC83D"));
    a.keyMaterial = Paint("Key", Hex("#4FC3F7"));
    a.speed = Paint("SpeedArea", Color(0.3f, 0.9f, 1.0f, 0.5f), true);
    a.gate = Paint("MysteryGate", Hex("#8E44AD"));
    a.platform = Paint("MoneyPlatform", Hex("#27AE60"));
    a.stand = Paint("UpgradableStand", Hex("#2980B9"));
    a.attacker = Paint("RoadsideAttacker", Hex("#7F8C8D"));
    a.slot = Paint("CardSlot", Hex("#ECF0F1"));
    a.finishLine = Paint("FinishLine", Hex("#FFFFFF"));
    a.card = Paint("Card", Hex("#FAFAFA"));
    a.runner = Paint("Runner", Hex("#3498DB"));

    for (const StageTemplate& stage : content.stageTemplates)
        BuildStage(stage);

    std::shared_ptr<Art> art = _art;
    _moneyPile = [art](Transform* parent) {
        GameObject* root = GameObject::Create("MoneyPile", parent);
        root->SetLayer(RoadLayers::LayerOf(RoadLayers::Collectable));
        auto* c = root->AddComponent<CollectableController>();
        c->colllider = Trigger(root, {1.2f, 1.0f, 1.2f}, {0, 0.5f, 0});
        c->collectable = Visual("Pile", root->transform(), art->coins, art->gold)->transform();
        GameObject* glow = GameObject::Create("Glow", root->transform());
        glow->transform()->SetLocalPosition({0, 0.4f, 0});
        c->glowParticle = MakeEffect(glow, Color(1.0f, 0.9f, 0.4f, 0.8f), 0, 0.3f, 0.12f, 1.2f, true);
        return root;
    };
    _roadExtruder = [art](Transform* parent) {
        GameObject* root = GameObject::Create("RoadMesh", parent);
        auto* extruder = root->AddComponent<engine::SplineMesh>();
        auto& channel = extruder->AddChannel(art->roads.front().get());
        channel.spacing = art->roadPieces.front();
        auto* renderer = root->AddComponent<engine::MeshRenderer>(extruder->sharedMesh(), art->road);
        renderer->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
        root->AddComponent<RoadMeshController>()->splineMesh = extruder;
        return root;
    };
    _finish = [art](Transform* parent) {
        GameObject* root = GameObject::Create("Finish", parent);
        root->AddComponent<FinishController>();
        auto* spline = root->AddComponent<engine::SplineComputer>();
        spline->SetPoints(
            std::vector<engine::SplinePoint>{Vector3::zero(), Vector3(0, 0, art->finishLength)});
        GameObject* road = GameObject::Create("Road", root->transform());
        if (!art->finishRoad) {
            auto* extruder = road->AddComponent<engine::SplineMesh>();
            extruder->SetEnabled(false);
            extruder->AddChannel(art->roads.front().get()).spacing = art->roadPieces.front();
            extruder->SetSpline(spline);
            extruder->RebuildImmediate();
            art->finishRoad = extruder->sharedMesh();
        }
        road->AddComponent<engine::MeshRenderer>(art->finishRoad, art->road);
        Visual("FinishLine", root->transform(), art->cube, art->finishLine, {0, 0.02f, 1.0f},
               {6.0f, 0.05f, 0.6f});
        return root;
    };
    _sampleLevel = [](Transform* parent) {
        GameObject* root = GameObject::Create("Level", parent);
        root->AddComponent<LevelManager>();
        return root;
    };
    _runner = [art](Transform* parent) {
        GameObject* root = GameObject::Create("PlayerController", parent);
        Visual("Body", root->transform(), art->capsule, art->runner, {0, 0.8f, 0});
        return root;
    };
    _cardFrame = [art](Transform* parent) {
        GameObject* root = GameObject::Create("Card", parent);
        root->SetLayer(RoadLayers::LayerOf(RoadLayers::Card));
        auto* card = root->AddComponent<CardController>();
        Trigger(root, {1.2f, 1.6f, 0.4f}, {0, 0.8f, 0});
        Transform* t = root->transform();
        Visual("Body", t, art->cardBody, art->card, {0, 0.8f, 0});
        GameObject* background = GameObject::Create("Background", t);
        background->transform()->SetLocalPosition({0, 0.8f, -0.05f});
        card->cardBackground = background->AddComponent<engine::SpriteRenderer>();
        GameObject* picture = GameObject::Create("Picture", t);
        picture->transform()->SetLocalPosition({0, 0.95f, -0.06f});
        card->characterImage = picture->AddComponent<engine::SpriteRenderer>();
        auto label = [t](const char* name, Vector3 at, float size) {
            GameObject* go = GameObject::Create(name, t);
            go->transform()->SetLocalPosition(at);
            return go->AddComponent<engine::TextLabel>("", size);
        };
        card->nameText = label("Name", {0, 0.22f, -0.07f}, 0.16f);
        card->costText = label("Cost", {0, 1.75f, -0.07f}, 0.2f);
        card->powerText = label("Power", {0.42f, 0.45f, -0.07f}, 0.2f);
        return root;
    };
}

LevelTemplates::~LevelTemplates() = default;

void LevelTemplates::BuildStage(const StageTemplate& stage) {
    std::shared_ptr<Art> art = _art;
    std::vector<engine::SplinePoint> points(stage.splinePoints.begin(), stage.splinePoints.end());
    auto turnRoad = std::make_shared<std::shared_ptr<Mesh>>();
    const StageTemplate* t = &stage;
    engine::Prefab prefab = [art, t, points = std::move(points), turnRoad](Transform* parent) {
        using Kind = StageObject::Kind;
        GameObject* root = GameObject::Create(t->name, parent);
        auto* spline = root->AddComponent<engine::SplineComputer>();
        spline->SetType(t->splineType);
        spline->SetPoints(points);
        auto* stageComponent = root->AddComponent<Stage>();
        stageComponent->ID = t->id;
        stageComponent->isTurn = t->isTurn;
        stageComponent->collectableData = t->collectables;
        Transform* rt = root->transform();
        if (t->isTurn) {
            // A turn carries its own road, extruded once per template and shared.
            GameObject* road = GameObject::Create("Road", rt);
            if (!*turnRoad) {
                auto* extruder = road->AddComponent<engine::SplineMesh>();
                extruder->SetEnabled(false);
                extruder->AddChannel(art->roads.front().get()).spacing = art->roadPieces.front();
                extruder->SetSpline(spline);
                extruder->RebuildImmediate();
                *turnRoad = extruder->sharedMesh();
            }
            road->AddComponent<engine::MeshRenderer>(*turnRoad, art->road);
        }
        for (const StageObject& o : t->objects) {
            std::string name = o.name;
            if (o.kind == Kind::CardSlot)
                name = o.side == StageObject::Side::Left ? "LeftCardPosition" : "RightCardPosition";
            GameObject* go = GameObject::Create(name, rt);
            go->transform()->SetLocalPosition(o.position);
            go->transform()->SetLocalRotation(engine::Quaternion::Euler(o.rotation));
            Transform* gt = go->transform();
            switch (o.kind) {
            case Kind::Key: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Collectable));
                auto* c = go->AddComponent<CollectableController>();
                c->isKey = true;
                c->colllider = Trigger(go, {1.0f, 1.0f, 1.0f});
                c->collectable = Visual("KeyModel", gt, art->key, art->keyMaterial)->transform();
                continue; // keys carry no marker: the collectable is their behaviour
            }
            case Kind::Obstacle:
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Obstacle));
                Trigger(go, o.size);
                Visual("Body", gt, o.shape == "Pillar" ? art->pillar : art->cube, art->obstacle, {}, o.size);
                break;
            case Kind::SpeedArea:
                go->SetTag(std::string(RoadLayers::SpeedAreaTag));
                Trigger(go, o.size);
                Visual("Arrows", gt, art->plate, art->speed, {0, 0.03f - o.position.y, 0},
                       {o.size.x, 1.0f, o.size.z});
                break;
            case Kind::CardSlot:
                Visual("Stand", gt, art->cylinder, art->slot, {0, 0.05f, 0}, {1.0f, 0.1f, 1.0f});
                break;
            case Kind::Tutorial:
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Tutorial));
                Trigger(go, o.size);
                break;
            case Kind::MysteryGate:
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::MysteryGate));
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                Visual("Box", gt, art->cube, art->gate, {0, o.size.y * 0.5f, 0}, o.size);
                break;
            case Kind::MoneyPlatform:
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Platform));
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                Visual("Platform", gt, art->cylinder, art->platform, {0, o.size.y * 0.5f, 0}, o.size);
                break;
            case Kind::UpgradableStand:
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Upgradable));
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                Visual("Stand", gt, art->cube, art->stand, {0, o.size.y * 0.5f, 0}, o.size);
                break;
            case Kind::RoadsideAttacker:
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                Visual("Attacker", gt, art->capsule, art->attacker, {0, 0.8f, 0});
                break;
            }
            go->AddComponent<RoadObjectMarker>()->data = o;
        }
        return root;
    };
    _stages.emplace_back(std::string(RuntimeLevelCreator::StagesPath) + stage.name, std::move(prefab));
}

const engine::Prefab* LevelTemplates::LoadTemplate(std::string_view path) const {
    for (const auto& [p, prefab] : _stages)
        if (p == path) return &prefab;
    return nullptr;
}

const std::string* LevelTemplates::LoadText(std::string_view name) const {
    return name == "StagesInfo" && !_content.stagesInfoText.empty() ? &_content.stagesInfoText : nullptr;
}

const Mesh* LevelTemplates::RoadMesh(int index) const {
    int n = static_cast<int>(_art->roads.size());
    index = index < 0 ? 0 : (index >= n ? n - 1 : index);
    return _art->roads[static_cast<size_t>(index)].get();
}

int LevelTemplates::roadMeshCount() const {
    return static_cast<int>(_art->roads.size());
}

engine::Prefab LevelTemplates::EffectTemplate(Effect effect) const {
    struct Look {
        const char* name;
        Color color;
        int burst;
        float speed, size, lifetime;
    };
    static const Look kLooks[] = {
        {"CollectEffect", Color(1.0f, 0.85f, 0.2f), 14, 3.0f, 0.22f, 0.6f},
        {"CollectEffectLight", Color(1.0f, 0.85f, 0.2f), 6, 2.5f, 0.22f, 0.5f},
        {"BadCollectEffect", Color(0.9f, 0.2f, 0.2f), 12, 3.0f, 0.22f, 0.6f},
        {"BadCollectDropEffect", Color(0.9f, 0.3f, 0.2f), 8, 1.5f, 0.3f, 0.8f},
        {"ActivationEffect", Color(0.9f, 0.9f, 0.9f), 16, 2.0f, 0.35f, 0.6f},
        {"SpawnEffect", Color(0.6f, 0.9f, 1.0f), 20, 2.5f, 0.3f, 0.7f},
        {"GoldenSpawnEffect", Color(1.0f, 0.8f, 0.2f), 26, 3.0f, 0.3f, 0.8f},
        {"DiamondSpawnEffect", Color(0.5f, 0.95f, 1.0f), 32, 3.5f, 0.32f, 0.9f},
        {"LightHitEffect", Color(1.0f, 1.0f, 0.8f), 10, 3.0f, 0.2f, 0.3f},
        {"MediumHitEffect", Color(1.0f, 0.8f, 0.5f), 14, 3.5f, 0.25f, 0.35f},
        {"HeavyHitEffect", Color(1.0f, 0.5f, 0.3f), 20, 4.0f, 0.3f, 0.4f},
        {"StompEffect", Color(0.6f, 0.5f, 0.4f), 30, 5.0f, 0.45f, 0.7f},
    };
    const Look look = kLooks[static_cast<size_t>(effect)];
    return [look](Transform* parent) {
        GameObject* go = GameObject::Create(look.name, parent);
        MakeEffect(go, look.color, look.burst, look.speed, look.size, look.lifetime);
        return go;
    };
}

engine::Prefab LevelTemplates::ArenaTemplate(int index) const {
    const auto& arenas = _content.environment.arenas;
    if (arenas.empty()) return {};
    int n = static_cast<int>(arenas.size());
    const ArenaRecord* arena = &arenas[static_cast<size_t>(((index % n) + n) % n)];
    std::shared_ptr<Art> art = _art;
    return [art, arena](Transform* parent) {
        GameObject* root = GameObject::Create("Arena " + arena->name, parent);
        for (const ArenaProp& p : arena->props) {
            const std::shared_ptr<Mesh>* mesh = &art->cube;
            if (p.shape == ArenaProp::Shape::Cylinder) mesh = &art->cylinder;
            if (p.shape == ArenaProp::Shape::Cone) mesh = &art->cone;
            if (p.shape == ArenaProp::Shape::Sphere) mesh = &art->sphere;
            Visual("Prop", root->transform(), *mesh, Paint("Prop", p.color), p.position, p.size);
        }
        return root;
    };
}

} // namespace Game
