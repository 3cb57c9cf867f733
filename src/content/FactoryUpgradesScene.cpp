/*
 * Adds the upgrade objects to a factory scene whose floor already stands: owners that apply
 * upgrades to the player and the machines, and the floor areas and pads where they are bought.
 * Owners are registered by upgrade type in the controller's list, and the truck's price board then
 * takes its machine owners from that list, so the machines have to be handled before the sellers.
 * A level area and its machine's owner share one saved record, which the area helper hands back
 * for wiring. The helpers above the builder make the meshes, labels, particles and materials, and
 * hold no state between calls.
 */
#include "content/FactoryUpgradesScene.h"

#include <memory>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/PropBuilder.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadePlayerAnimationController.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/ModelProducer.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/upgrades/CardProducerUpgrade.h"
#include "game/arcade/upgrades/DecorTransitionController.h"
#include "game/arcade/upgrades/DecorUnlockController.h"
#include "game/arcade/upgrades/MergeCardUpgrade.h"
#include "game/arcade/upgrades/ModelProducerUpgrade.h"
#include "game/arcade/upgrades/PlayerUpgrade.h"
#include "game/arcade/upgrades/PlayerUpgradeArea.h"
#include "game/arcade/upgrades/ScooterUnlocker.h"
#include "game/arcade/upgrades/SellAreaUpdate.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "persistence/records/UpgradableSaveData.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Starts from white so the colour is defined even if parsing writes nothing.
Color Hex(const char* hex) {
    Color c = Color::white();
    Color::TryParseHex(hex, c);
    return c;
}

// The colours of the card and figure levels (the items' own looks use the same).
const Color kCardLevels[] = {Hex("#3FA7FF"), Hex("#6BD66B"), Hex("#FF6B8A")};
// The index is the level. The icon builders make one mesh per entry and LevelMaterials takes its
// glow from entry 1 on. A machine's top level comes from the settings' price lists, not from the
// length of these arrays.
const Color kFigureLevels[] = {Hex("#FF9A3C"), Hex("#9B6BFF"), Hex("#3CD2C8")};

// Call this once all parts have been added: the bounds are computed here from the finished
// geometry, and the mesh is moved into shared ownership.
std::shared_ptr<Mesh> Share(Mesh m, const char* name) {
    m.SetName(name);
    m.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(m));
}

// The position is relative to the parent, so a child of an area is placed from the area's centre.
GameObject* Object(const std::string& name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// Turned 90 degrees about x so the text lies on the floor and reads from above.
engine::TextLabel* FlatLabel(ArtKit& kit, Transform* parent, const std::string& text, float size, Vector3 at,
                             Color color = Color::white()) {
    engine::TextLabel* l = kit.AddLabel("Label", parent, text, size, at, color);
    l->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    return l;
}

// Tilted 40 degrees back instead of upright, which keeps the text readable for a camera looking
// down.
engine::TextLabel* StandingLabel(ArtKit& kit, Transform* parent, const std::string& name,
                                 const std::string& text, float size, Vector3 at,
                                 Color color = Color::white()) {
    engine::TextLabel* l = kit.AddLabel(name, parent, text, size, at, color);
    l->transform()->SetLocalRotation(Quaternion::Euler(40.0f, 0.0f, 0.0f));
    return l;
}

// A round pad on the floor with a coloured rim.
void DrawPad(ArtKit& kit, Transform* parent, float size, Color fill, Color rim) {
    // Pads with the same colours and size share one mesh. The rim's colour is shifted into the
    // upper 32 bits, so swapping fill and rim gives a different key. Size counts in whole
    // hundredths: 1.5 becomes 150, and 1.501 would reuse the same mesh.
    auto mesh = kit.Cached(
        ArtKit::Key("UpgradePad", fill.ToRGBA8() ^ (static_cast<uint64_t>(rim.ToRGBA8()) << 32),
                    static_cast<uint64_t>(size * 100)),
        [&] {
            Mesh m("UpgradePad");
            ArtKit::Add(m, MeshBuilder::RoundedBox({size, 0.04f, size}, 0.02f, rim), {0, 0.02f, 0});
            // The fill is 0.18 narrower, which leaves 0.09 of rim on each side. With both boxes
            // centred on their offsets, its top is at 0.055 against the rim's 0.04, so the two
            // surfaces do not flicker through each other. The flat labels lie at 0.07, just above
            // both.
            ArtKit::Add(m, MeshBuilder::RoundedBox({size - 0.18f, 0.05f, size - 0.18f}, 0.02f, fill),
                        {0, 0.03f, 0});
            return m;
        });
    kit.AddPart("Pad", parent, mesh)->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
}

// Keeps swaying an object about its vertical axis, so it faces the camera most of the time.
void Spin(GameObject* go, float seconds) {
    // The tween repeats without end and could outlive the object, so it holds a Ref and does
    // nothing once that no longer resolves.
    engine::Ref<GameObject> ref(go);
    // One pass takes half the time and the yoyo loop plays it backwards for the other half. With 3
    // seconds, the object turns from -35 to 35 degrees in 1.5 seconds and back in the next 1.5.
    // The callback overwrites the whole local rotation, so any other rotation belongs on a child.
    engine::Tweens::Value(-1.0f, 1.0f, seconds * 0.5f,
                          [ref](float t) {
                              if (GameObject* g = ref.Get())
                                  g->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 35.0f * t, 0.0f));
                          })
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(go->transform());
}

// Builds a one-shot effect that stays idle until other code plays it, because both looping and
// playing on awake are off.
engine::ParticleSystem* Burst(GameObject* go, Color color, int count, float radius) {
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->main.startColor = color;
    p->main.startSize = {0.08f, 0.16f};
    p->main.startLifetime = {0.4f, 0.8f};
    p->main.startSpeed = {1.5f, 3.0f};
    p->main.loop = false;
    p->main.duration = 0.4f;
    p->main.playOnAwake = false;
    p->main.maxParticles = count;
    // Particles live in world space, so those already released stay behind when their object
    // moves, as the player's sparkle does.
    p->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    // With no continuous rate, the burst on the next line is the only source. Its size equals
    // maxParticles, so one burst can be shown in full.
    p->emission.rateOverTime = 0.0f;
    p->emission.bursts.push_back({0.0f, count, 1, 0.01f, 1.0f});
    p->shape.shapeType = engine::ParticleSystem::ShapeType::Sphere;
    p->shape.radius = radius;
    p->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return p;
}

// One mesh per card colour, in level order, because the area picks its icon from this list.
std::vector<std::shared_ptr<Mesh>> CardIcons() {
    std::vector<std::shared_ptr<Mesh>> out;
    for (Color c : kCardLevels) {
        Mesh m("CardIcon");
        ArtKit::Add(m, MeshBuilder::RoundedBox({0.5f, 0.7f, 0.06f}, 0.03f, Hex("#FAFAFA")), {});
        // Slightly deeper than the white card and moved by -0.005: its front lies at z = -0.04
        // against the card's -0.03, while the backs are level at 0.03. The colour therefore shows
        // on the front only, with the white left as a border.
        ArtKit::Add(m, MeshBuilder::Box({0.4f, 0.56f, 0.07f}, c), {0, 0, -0.005f});
        ArtKit::Add(m, MeshBuilder::Sphere(0.1f, ArtKit::Tone(c, 0.45f), 10, 6), {0, 0.04f, -0.04f}, {},
                    {1, 1, 0.3f});
        out.push_back(Share(std::move(m), "CardIcon"));
    }
    return out;
}

std::vector<std::shared_ptr<Mesh>> FigureIcons() {
    std::vector<std::shared_ptr<Mesh>> out;
    for (Color c : kFigureLevels) {
        Mesh m("FigureIcon");
        ArtKit::Add(m, MeshBuilder::Cylinder(0.22f, 0.06f, Hex("#4A4E69"), 14), {0, -0.24f, 0});
        ArtKit::Add(m, MeshBuilder::Sphere(0.2f, c, 14, 10), {0, -0.02f, 0}, {}, {1, 1.1f, 1});
        for (float x : {-0.07f, 0.07f}) {
            ArtKit::Add(m, MeshBuilder::Sphere(0.055f, Color::white(), 8, 6), {x, 0.04f, -0.16f});
            // The pupil is centred 0.04 further forward than the white of the eye and reaches z =
            // -0.227 against -0.215, so it shows in front of it.
            ArtKit::Add(m, MeshBuilder::Sphere(0.027f, Hex("#202030"), 6, 4), {x, 0.04f, -0.2f});
        }
        out.push_back(Share(std::move(m), "FigureIcon"));
    }
    return out;
}

std::shared_ptr<Mesh> ScooterMesh() {
    // A kick scooter under the worker: a long deck reaching out in front, big wheels, the
    // stem and handlebar ahead of the worker so the camera behind sees them.
    Mesh m("Scooter");
    const Color body = Hex("#FF4D6A"), stripe = Hex("#FFFFFF"), dark = Hex("#2B2D3A"),
                chrome = Hex("#D8DEE9");
    ArtKit::Add(m, MeshBuilder::RoundedBox({0.5f, 0.08f, 1.45f}, 0.04f, body), {0, 0.16f, 0.15f});
    // The stripe's top is at 0.2075 and the deck's at 0.2, so it stays visible along the deck.
    ArtKit::Add(m, MeshBuilder::Box({0.12f, 0.085f, 1.2f}, stripe), {0, 0.165f, 0.15f});
    for (float z : {-0.5f, 0.78f}) {
        // Rotated 90 degrees about z so the axle runs sideways. The wheel's radius equals its
        // height of 0.15, so it just touches the floor at y = 0. The hub is 0.01 wider than the
        // tyre and shows on both sides.
        ArtKit::Add(m, MeshBuilder::Cylinder(0.15f, 0.12f, dark, 16), {0, 0.15f, z}, {0, 0, 90});
        ArtKit::Add(m, MeshBuilder::Cylinder(0.07f, 0.13f, chrome, 12), {0, 0.15f, z}, {0, 0, 90});
    }
    // Leans with the same tilt for its full length of 1, reaching roughly from the deck up to the
    // handlebar at 1.16; a change of length or angle has to move the bar, the grips and the lamp
    // too.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.045f, 1.0f, chrome, 10), {0, 0.68f, 0.82f}, {-10, 0, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.04f, 0.72f, dark, 10), {0, 1.16f, 0.9f}, {0, 0, 90});
    for (float x : {-0.33f, 0.33f})
        ArtKit::Add(m, MeshBuilder::Cylinder(0.055f, 0.14f, body, 10), {x, 1.16f, 0.9f}, {0, 0, 90});
    ArtKit::Add(m, MeshBuilder::Sphere(0.08f, Hex("#FFE08A"), 10, 8), {0, 0.95f, 0.9f});
    return Share(std::move(m), "Scooter");
}

std::shared_ptr<Mesh> ArrowMesh(Color c) {
    Mesh m("UpArrow");
    ArtKit::Add(m, MeshBuilder::Box({0.16f, 0.32f, 0.16f}, c), {0, -0.1f, 0});
    // Four sides make the cone a pyramid, matching the square shaft below it.
    ArtKit::Add(m, MeshBuilder::Cone(0.24f, 0.3f, c, 4), {0, 0.2f, 0});
    return Share(std::move(m), "UpArrow");
}

// A level area's floor: its pad, the amount owed, what it buys floating above.
UpgradeArea* MakeArea(ArtKit& kit, Transform* root, const std::string& name, Vector3 at, float size,
                      const std::string& title, Color rim, UpgradeSave*& record) {
    // The object carries the area's name from the layout, which also identifies its saved record;
    // renaming an area in the layout therefore detaches it from what was saved.
    GameObject* go = Object(name, root, at);
    // Handed back through the reference parameter, so the caller can give the same record to the
    // component that applies the purchase.
    record = go->AddComponent<UpgradeSave>();
    DrawPad(kit, go->transform(), size, Hex("#FFF6DA"), rim);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // 1.2 high with its centre at 0.6, so the volume stands on the floor. As a trigger it detects
    // the player without blocking the way.
    box->SetSize({size, 1.2f, size});
    box->SetCenter({0, 0.6f, 0});
    box->SetTrigger(true);
    auto* area = go->AddComponent<UpgradeArea>();
    area->upgradeSave = record;
    area->sellPoint = Object("SellPoint", go->transform(), {0, 0.1f, 0})->transform();
    // The height curve is a hop: it starts at 0, peaks at 0.9 halfway and lands at 0. The scale
    // curve stays small, 0.2 at 60 percent, and grows to full size only at the end.
    area->collectYCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.9f}, {1.0f, 0.0f}});
    area->collectScaleCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.6f, 0.2f}, {1.0f, 1.0f}});
    // Created empty, since the amount is not known here. It sits on the negative z side of the
    // centre and the title on the other, both scaled by the area's size so they stay on the pad.
    area->moneyText = FlatLabel(kit, go->transform(), "", 0.46f, {0, 0.07f, -size * 0.16f});
    area->moneyText->gameObject()->SetName("Money");
    FlatLabel(kit, go->transform(), title, 0.25f, {0, 0.07f, size * 0.27f}, Hex("#3B3F7A"))
        ->gameObject()
        ->SetName("Title");
    return area;
}

// The list must not be empty, as its first mesh is shown from the start.
void AddIcon(ArtKit& kit, UpgradeArea* area, std::vector<std::shared_ptr<Mesh>> icons) {
    GameObject* holder = Object("Icon", area->transform(), {0, 1.3f, 0});
    area->icon = kit.AddPart("Model", holder->transform(), icons.front());
    // The list is moved only after its front mesh has been used above; swapping these two lines
    // would read from an emptied vector.
    area->icons = std::move(icons);
    // The holder sways while the mesh part below it keeps its own transform.
    Spin(holder, 3.0f);
}

// Materials of a machine's levels: level 0 its own look, then a glow of each level's colour.
std::vector<std::shared_ptr<engine::Material>> LevelMaterials(const std::shared_ptr<engine::Material>& base,
                                                              const Color* colors, size_t count) {
    std::vector<std::shared_ptr<engine::Material>> mats;
    // A machine with no matching body part has no base, and gets an empty list instead of copies
    // of nothing.
    if (!base) return mats;
    mats.push_back(base);
    // Starts at 1 because level 0 is the base itself; the first colour is not used here.
    for (size_t i = 1; i < count; ++i) {
        // A copy, because the base is shared with other objects and a glow set on it would show on
        // all of them.
        auto m = std::make_shared<engine::Material>(*base);
        Color c = colors[i];
        // Only 16 percent of the colour is emitted, a faint tint over the machine's own look: a
        // channel of 0.5 adds 0.08.
        m->SetColor("_EmissionColor", Color(c.r * 0.16f, c.g * 0.16f, c.b * 0.16f, 1.0f));
        mats.push_back(m);
    }
    return mats;
}

// The machine body's parts drawn with the art kit's opaque material (the one the levels recolour).
std::vector<engine::MeshRenderer*> BodyRenderers(Transform* machine,
                                                 const std::shared_ptr<engine::Material>& base) {
    std::vector<engine::MeshRenderer*> out;
    Transform* body = machine->Find("Body");
    // A machine without a "Body" child yields an empty list, which later leads to an empty
    // material list as well.
    if (!body) return out;
    // Walks the whole subtree with an explicit stack, so nested parts are found at any depth.
    // Parts outside the body, such as labels, are not visited.
    std::vector<Transform*> stack{body};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Matches the same material object or one of the same name, since a part may carry its own
        // copy of the shared material. Parts with another material, such as glass or screens, keep
        // their look on a level change.
        if (auto* r = t->gameObject()->GetComponent<engine::MeshRenderer>())
            if (r->sharedMaterial() == base ||
                (base && r->sharedMaterial() && r->sharedMaterial()->name == base->name))
                out.push_back(r);
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    return out;
}

// An upgrade owner on an object of its own, after its saved record (named by the object),
// so the record has loaded when the owner wakes.
template <class T> T* Owner(const std::string& name, Transform* parent) {
    // T needs an `upgradableSaveData` field. The object's name identifies the record, so callers
    // pass a distinct one, such as the machine's name followed by "Upgrade".
    GameObject* go = Object(name, parent);
    auto* record = go->AddComponent<UpgradableSaveData>();
    auto* owner = go->AddComponent<T>();
    owner->upgradableSaveData = record;
    return owner;
}

// Needs a line for each kind the checker accepts. "Crate" has none because it is the fallback,
// which an unlisted name would also get.
engine::PropBuilder::Kind DecorKind(const std::string& kind) {
    using K = engine::PropBuilder::Kind;
    if (kind == "Barrel") return K::Barrel;
    if (kind == "TrafficCone") return K::TrafficCone;
    if (kind == "Bush") return K::Bush;
    if (kind == "LampPost") return K::LampPost;
    if (kind == "TreeRound") return K::TreeRound;
    if (kind == "TreePine") return K::TreePine;
    if (kind == "Flowers") return K::Flowers;
    if (kind == "Rock") return K::Rock;
    return K::Crate;
}

} // namespace

// `root` must already hold the machines and sellers as they are found by name; the new areas are
// placed relative to it.
void FactoryUpgradesScene::Build(const FactoryLayout& f, Transform* root, ArcadeIdleController* controller) {
    ArtKit kit;
    const FactoryUpgrades& u = f.upgrades;
    const float size = u.areaSize;

    // The player's upgrades and the scooter it rides once unlocked.
    if (controller && controller->arcadePlayerController) {
        ArcadePlayerController* movement = controller->arcadePlayerController;
        GameObject* player = movement->gameObject();
        // The owner is a child of the player, so its record stays apart from the components on the
        // player itself.
        auto* upgrade = Owner<PlayerUpgrade>("PlayerUpgrade", player->transform());
        upgrade->playerController = movement;
        upgrade->playerCarrier = movement->arcadePlayerCarrier;
        upgrade->playerAnimationController = player->GetComponent<ArcadePlayerAnimationController>();
        upgrade->upgradeParticle =
            Burst(Object("UpgradeSparkle", player->transform(), {0, 0.9f, 0}), Hex("#7CF0FF"), 24, 0.45f);
        // One owner serves both types, so speed and capacity share a single saved record.
        controller->upgradableList[UpgradeType::PlayerSpeed] = upgrade;
        controller->upgradableList[UpgradeType::PlayerCapacity] = upgrade;
        // Hung under the player so it follows along; the animation controller receives it, if the
        // player has one.
        GameObject* scooter = Object("Scooter", player->transform());
        kit.AddPart("Model", scooter->transform(), ScooterMesh());
        if (upgrade->playerAnimationController) upgrade->playerAnimationController->scooter = scooter;
    }

    // An owner on every machine; the card and figure machines may have a level area.
    for (const FactoryMachine& m : f.machines) {
        // A machine from the layout that is not in the scene is skipped, along with its level
        // area.
        Transform* machine = root->Find(m.name);
        if (!machine) continue;
        const FactoryLevelArea* areaData = nullptr;
        // There is no break, so the last matching area would win; the checker reports a machine
        // that has more than one.
        for (const FactoryLevelArea& a : u.levelAreas)
            if (a.machine == m.name) areaData = &a;
        UpgradeArea* area = nullptr;
        UpgradeSave* save = nullptr;
        const bool card = m.kind == FactoryMachine::Kind::Card;
        // Merge and Golden machines get no area even if the layout names them. `area` and `save`
        // are set together or both stay null, and a machine without an area still gets its owner
        // below.
        if (areaData && (card || m.kind == FactoryMachine::Kind::Model))
            area =
                MakeArea(kit, root, areaData->name, areaData->position, size,
                         card ? "CARD LEVEL" : "FIGURE LEVEL", card ? Hex("#FF8A3D") : Hex("#4FB3FF"), save);
        std::vector<engine::MeshRenderer*> renderers = BodyRenderers(machine, kit.opaqueMaterial());
        // Taken from the first matching part instead of the art kit, so level 0 keeps the look
        // this machine was built with. With no parts it is null and the level materials stay
        // empty.
        std::shared_ptr<engine::Material> base =
            renderers.empty() ? nullptr : renderers.front()->sharedMaterial();
        engine::TextLabel* label = nullptr;
        // Placed above the machine's front edge, in the machine's own space: a depth of 2 puts it
        // at z = -1.1, so it turns with the machine.
        if (m.kind == FactoryMachine::Kind::Card || m.kind == FactoryMachine::Kind::Model)
            label = StandingLabel(kit, machine, "Level", "LV 1", 0.36f, {0, 2.75f, -m.size.y * 0.5f - 0.1f},
                                  Hex("#FFE27A"));
        switch (m.kind) {
        case FactoryMachine::Kind::Card: {
            auto* up = Owner<CardProducerUpgrade>(m.name + "Upgrade", machine);
            up->cardProducer = machine->GetComponent<CardProducer>();
            // Levels count from 0, so the top one is the last index: 3 card prices give 2.
            up->maxLevel = static_cast<int>(f.settings.cardPrices.size()) - 1;
            up->upgradeArea = area;
            up->upgradeSave = save;
            up->renderers = renderers;
            up->upgrradeMats = LevelMaterials(base, kCardLevels, std::size(kCardLevels));
            up->levelLabel = label;
            // The list has one entry per type. Where a layout has several card machines, the last
            // one handled holds both entries.
            controller->upgradableList[UpgradeType::CardLevel] = up;
            controller->upgradableList[UpgradeType::CardBandSpeed] = up;
            // Needs the area, which exists only if the layout gave this machine one.
            if (area) AddIcon(kit, area, CardIcons());
            break;
        }
        case FactoryMachine::Kind::Model: {
            auto* up = Owner<ModelProducerUpgrade>(m.name + "Upgrade", machine);
            up->cardProducer = machine->GetComponent<ModelProducer>();
            up->maxLevel = static_cast<int>(f.settings.monsterPrices.size()) - 1;
            up->upgradeArea = area;
            up->upgradeSave = save;
            up->renderers = renderers;
            // Same pattern as the card machine, but with the figure colours and the figures' price
            // list for the top level.
            up->upgrradeMats = LevelMaterials(base, kFigureLevels, std::size(kFigureLevels));
            up->levelLabel = label;
            controller->upgradableList[UpgradeType::ModelLevel] = up;
            controller->upgradableList[UpgradeType::ModelBandSpeed] = up;
            if (area) {
                // Marks the area as selling figure levels; areas of card machines keep the
                // default.
                area->isMonsterUpgrade = true;
                AddIcon(kit, area, FigureIcons());
            }
            break;
        }
        case FactoryMachine::Kind::Merge: {
            // Only its speed can be upgraded, so it gets no area, level label or materials.
            auto* up = Owner<MergeCardUpgrade>(m.name + "Upgrade", machine);
            up->cardProducer = machine->GetComponent<MergeCardProducer>();
            controller->upgradableList[UpgradeType::ConnectBandSpeed] = up;
            break;
        }
        // Has no upgrade type of its own. The case is written out so the switch covers the kind on
        // purpose.
        case FactoryMachine::Kind::Golden:
            break;
        }
    }

    // The truck's price board follows the card and figure machines' levels.
    for (const FactorySeller& seller : f.sellers) {
        // Other sellers get no board.
        if (!seller.isTruck) continue;
        Transform* t = root->Find(seller.name);
        auto* truck = t ? t->GetComponent<SellArea>() : nullptr;
        if (!truck) continue;
        auto* board = Object("PriceBoard", t)->AddComponent<SellAreaUpdate>();
        board->truck = truck;
        // The list stores owners through a common base type, so the cast recovers the concrete
        // one. The entries were filled by the machine loop, which is why this loop comes after it.
        board->cardProducer =
            dynamic_cast<CardProducerUpgrade*>(controller->upgradableList[UpgradeType::CardLevel]);
        board->modelProducer =
            dynamic_cast<ModelProducerUpgrade*>(controller->upgradableList[UpgradeType::ModelLevel]);
    }

    // The scooter's area.
    if (u.hasScooter) {
        UpgradeSave* save = nullptr;
        UpgradeArea* area =
            MakeArea(kit, root, u.scooter.name, u.scooter.position, size, "SCOOTER", Hex("#FF5A6E"), save);
        // The scooter is a single model built below, with no mesh per level to switch between.
        area->useIcons = false;
        GameObject* icon = Object("Icon", area->transform(), {0, 0.9f, 0});
        // Two nested objects: Spin overwrites the rotation of the outer one, and the inner one
        // holds the scale and the offset that centres the scooter on the turning point.
        GameObject* model = Object("Scooter", icon->transform());
        kit.AddPart("Model", model->transform(), ScooterMesh());
        model->transform()->SetLocalScale(Vector3::one() * 0.8f);
        model->transform()->SetLocalPosition({0, -0.4f, 0});
        Spin(icon, 4.0f);
        auto* unlocker = area->gameObject()->AddComponent<ScooterUnlocker>();
        unlocker->upgradeArea = area;
        unlocker->upgradeSave = save;
        // Parented to the root instead of the area, so the effect does not depend on the area's
        // object staying active. The position is the same spot, 0.8 above the floor.
        unlocker->unlockParticle =
            Burst(Object("ScooterSparkle", root, u.scooter.position + Vector3(0, 0.8f, 0)), Hex("#FFE27A"),
                  40, 0.6f);
    }

    // Decor areas: each decoration grows into view as its price is paid.
    for (const FactoryDecorArea& d : u.decorAreas) {
        UpgradeSave* save = nullptr;
        UpgradeArea* area = MakeArea(kit, root, d.name, d.position, size, "DECOR", Hex("#3FB950"), save);
        area->useIcons = false;
        GameObject* icon = Object("Icon", area->transform(), {0, 1.2f, 0});
        kit.AddPart("Model", icon->transform(), ArrowMesh(Hex("#6BD66B")));
        Spin(icon, 3.0f);
        auto* decor = area->gameObject()->AddComponent<DecorUnlockController>();
        decor->upgradeArea = area;
        decor->upgradeSave = save;
        // The number of the price list, 1 to 3, as in the layout; it is not a zero-based index.
        decor->index = d.prices;
        for (const FactoryDecorItem& item : d.decorations) {
            GameObject* go =
                engine::PropBuilder::Build(kit, DecorKind(item.kind), root,
                                           static_cast<uint32_t>(item.position.x * 13 + item.position.z));
            // The decorations of one area share this name, so they are reached through
            // decorControllers and not by a name lookup.
            go->SetName(d.name + "Decor");
            go->transform()->SetLocalPosition(item.position);
            go->transform()->SetLocalRotation(Quaternion::Euler(0, item.rotation, 0));
            auto* reveal = go->AddComponent<DecorTransitionController>();
            // Prepared after the prop has its parts, since the dissolve effect is made for that
            // finished object.
            reveal->material = kit.Dissolve(go, Hex("#7CF0FF"));
            reveal->unlockParticle =
                Burst(Object("Sparkle", go->transform(), {0, 0.6f, 0}), Hex("#FFE27A"), 24, 0.5f);
            // Appended in layout order. The checker requires as many decorations as prices, so
            // each price has a decoration to reveal.
            decor->decorControllers.push_back(reveal);
        }
    }

    // Upgrade pads.
    for (const FactoryUpgradePad& p : u.pads) {
        // Built without MakeArea because a pad takes no payment on the floor: it has no money text
        // and no UpgradeSave, only the types it offers.
        GameObject* go = Object(p.name, root, p.position);
        DrawPad(kit, go->transform(), size, Hex("#E7F0FF"), Hex("#4F7BFF"));
        auto* box = go->AddComponent<engine::BoxCollider>();
        // The same trigger volume as a level area, so the player is detected the same way on both.
        box->SetSize({size, 1.2f, size});
        box->SetCenter({0, 0.6f, 0});
        box->SetTrigger(true);
        auto* pad = go->AddComponent<PlayerUpgradeArea>();
        // The checker requires this to be unique among the pads, independent of the name.
        pad->id = p.id;
        pad->upgradeTypes = p.types;
        pad->particleSystem =
            Burst(Object("Sparkle", go->transform(), {0, 0.3f, 0}), Hex("#7CB8FF"), 16, 0.5f);
        FlatLabel(kit, go->transform(), "UPGRADE", 0.26f, {0, 0.07f, -size * 0.2f}, Hex("#3B3F7A"));
        GameObject* icon = Object("Icon", go->transform(), {0, 1.1f, 0});
        kit.AddPart("Model", icon->transform(), ArrowMesh(Hex("#4F7BFF")));
        Spin(icon, 3.0f);
    }
}

} // namespace Game
