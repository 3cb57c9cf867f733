/*
 * Builds the tutorial hints and the reward pads as scene objects under the factory's root. It
 * looks up machines, sellers and sites below that root by their layout names, so the floor has to
 * be built before Build runs. Each step becomes a component watching one object plus a decoration
 * over it, listed in layout order in one controller. The reward pads are put together from
 * procedural meshes, and their parts are handed to the pad components through public fields.
 * Several lookups and animation clips go by child names, so renaming an object here can silently
 * cut a connection.
 */
#include "content/FactoryGuidesScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "content/FactoryScene.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/ProducerBase.h"
#include "game/arcade/TruckSell.h"
#include "game/arcade/guides/ArcadeCardGetTutorial.h"
#include "game/arcade/guides/ArcadeCardSellTutorial.h"
#include "game/arcade/guides/ArcadeCollectTutorial.h"
#include "game/arcade/guides/ArcadeSendTutorial.h"
#include "game/arcade/guides/ArcadeTutorialController.h"
#include "game/arcade/guides/ArcadeUnlockTutorial.h"
#include "game/arcade/guides/BandTutorial.h"
#include "game/arcade/guides/TutorialHint.h"
#include "game/arcade/rewards/FortuneWheelActivateArea.h"
#include "game/arcade/rewards/RewardedPack.h"
#include "game/arcade/rewards/TriggerEventSender.h"
#include "game/arcade/sites/BuildableArea.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"

namespace Game {

using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Kind = FactoryTutorialStep::Kind;

namespace {

// The camera looks down on the floor at about this pitch: labels and arrows lean back by it
// to face the player.
constexpr float kFacing = 56.0f;

Color Hex(const char* hex) {
    Color c = Color::white();
    Color::TryParseHex(hex, c);
    return c;
}

GameObject* Object(const char* name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// Makes a trigger, which is what the pads and zones need; the closed crate switches that off again
// to become solid.
engine::BoxCollider* Box(GameObject* go, Vector3 size, Vector3 center) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetTrigger(true);
    return box;
}

// Shadows are off unless asked for, which suits floor marks and hints; the crate and the wheel ask
// for them.
engine::MeshRenderer* Draw(ArtKit& kit, const char* name, Transform* parent,
                           const std::shared_ptr<Mesh>& mesh, Vector3 at = {}, bool shadow = false,
                           const std::shared_ptr<engine::Material>& material = nullptr) {
    engine::MeshRenderer* r = kit.AddPart(name, parent, mesh, at, material);
    if (!shadow) r->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return r;
}

engine::TextLabel* Label(ArtKit& kit, const char* name, Transform* parent, std::string_view text, float size,
                         Vector3 at, Color color = Color::white()) {
    engine::TextLabel* l =
        kit.AddLabel(name, parent, text, size, at, color, Color(0.1f, 0.1f, 0.2f, 0.9f), 0.16f);
    // Leans the text towards the camera. DecorateHint replaces this rotation for labels that lie
    // on the floor.
    l->transform()->SetLocalRotation(Quaternion::Euler(kFacing, 0.0f, 0.0f));
    return l;
}

// A flat arrow pointing down, its tip at the origin, in the XY plane.
Mesh ArrowMesh(float scale, Color color, float depth) {
    // The outline runs counter-clockwise from the tip, like the other outlines extruded in these
    // scenes: the head reaches y = 0.5 and the shaft 1.15. At a scale of 0.8 the arrow is 0.92
    // high.
    const std::vector<Vector2> profile = {
        {0.0f, 0.0f},    {0.46f, 0.5f},  {0.17f, 0.5f},  {0.17f, 1.15f},
        {-0.17f, 1.15f}, {-0.17f, 0.5f}, {-0.46f, 0.5f},
    };
    std::vector<Vector2> scaled;
    for (Vector2 p : profile)
        scaled.push_back(p * scale);
    return MeshBuilder::Extrude(scaled, depth, color);
}

// The kit and the three meshes that the hints of one set share, so a further step adds objects but
// no new hint geometry.
struct GuideArt {
    ArtKit kit;
    std::shared_ptr<Mesh> arrow, ring, glow;
};

std::shared_ptr<GuideArt> MakeGuideArt() {
    auto a = std::make_shared<GuideArt>();
    {
        Mesh m("HintArrow");
        // A white rim behind the orange arrow, so it reads on any floor.
        ArtKit::Add(m, ArrowMesh(0.94f, Color::white(), 0.08f), {0.0f, -0.07f, 0.05f});
        // The orange arrow spans y = 0 to 0.92, while the white one, moved down by 0.07, spans
        // -0.07 to about 1.01. That leaves a rim of 0.07 below the tip and about 0.09 above the
        // shaft.
        ArtKit::Add(m, ArrowMesh(0.8f, Hex("#FF7A1A"), 0.14f), {});
        m.RecalculateBounds();
        a->arrow = std::make_shared<Mesh>(std::move(m));
    }
    {
        Mesh m("HintRing");
        // Built with a radius of 1 so that DecorateHint can set the real radius by scaling. The
        // flattening to 0.4 turns the round tube into a low band.
        ArtKit::Add(m, MeshBuilder::Torus(1.0f, 0.07f, Hex("#FFD23F"), 40, 8), {0.0f, 0.05f, 0.0f}, {},
                    {1.0f, 0.4f, 1.0f});
        m.RecalculateBounds();
        a->ring = std::make_shared<Mesh>(std::move(m));
    }
    {
        Mesh m("HintGlow");
        // The alpha of 0.28 needs a see-through material, which DecorateHint passes in when it
        // draws the glow.
        ArtKit::Add(m, MeshBuilder::Cylinder(1.0f, 0.01f, Color(1.0f, 0.85f, 0.25f, 0.28f), 40),
                    {0, 0.03f, 0});
        m.RecalculateBounds();
        a->glow = std::make_shared<Mesh>(std::move(m));
    }
    return a;
}

// The floor point a step points at, and the ring's radius there.
struct Watched {
    engine::Component* object = nullptr;
    Vector3 at; // world
    float radius = 1.0f;
};

// Takes the place from the area when there is one, otherwise from the object itself. A null object
// comes back as null, which MakeStep reads as a step that watches nothing.
Watched Around(engine::Component* object, Transform* area) {
    Watched w;
    w.object = object;
    if (!object) return w;
    w.at = (area ? area : object->transform())->position();
    // The ring follows the longer side of the area's box: 2.1 by 2.1 gives a radius of 1.05, while
    // 1.2 by 1.0 would give 0.6 and is raised to 0.8. Without an area or a box it stays at 1.
    if (auto* box = area ? area->GetComponent<engine::BoxCollider>() : nullptr)
        w.radius = std::max(0.8f, 0.5f * std::max(box->size().x, box->size().z));
    return w;
}

// The hint's look on its object: a breathing ring, a bouncing arrow and the label.
// frontOffset > 0 lays the label on the floor that far in front (towards the camera) instead,
// for hints over a site, whose board already stands above it.
void DecorateHint(GuideArt& art, const FactoryLayout& f, Transform* root, GameObject* go,
                  const std::string& text, float radius, float frontOffset = 0.0f) {
    Transform* ring = Object("Ring", go->transform())->transform();
    // The radius sits on this outer object and the hint component gets the inner one, so the
    // breathing can change the inner scale without losing the radius. The height stays at 1 to
    // keep the ring flat.
    ring->SetLocalScale({radius, 1.0f, radius});
    Transform* ringScale = Object("Scale", ring)->transform();
    Draw(art.kit, "Ring", ringScale, art.ring);
    Draw(art.kit, "Glow", ringScale, art.glow, {}, false, art.kit.glassMaterial());
    Transform* arrow = Object("Arrow", go->transform(), {0.0f, 1.1f, 0.0f})->transform();
    // The lean is on the model, not on the arrow object handed to the hint, so the arrow can be
    // moved straight up and down.
    Draw(art.kit, "Model", arrow, art.arrow)->transform()->SetLocalRotation(Quaternion::Euler(kFacing, 0, 0));
    // Kept over the floor's middle part so the camera never cuts it; a long label is set smaller.
    const float size = text.size() > 16 ? 0.34f : 0.42f;
    const float halfWidth =
        0.5f * size * engine::TextLabel::kEstimatedAdvance * static_cast<float>(text.size());
    // Measured from the root rather than from the parent, since a hint may hang under a site. The
    // object must already stand in its final place, or the shift is worked out for the wrong spot.
    const float localX = go->transform()->position().x - root->position().x;
    // A label up in the air is seen from further off-centre than one on the floor.
    const float margin = frontOffset > 0.0f ? 2.5f : 4.5f;
    // Never below 0, because clamp needs its lower bound not to exceed the upper one. On a floor
    // 20 wide, a label in the air with a half width of 1.5 gets 10 - 4.5 - 1.5 = 4; a hint at x =
    // 6 then shifts its label by -2.
    const float limit = std::max(0.0f, f.floorSize.x * 0.5f - margin - halfWidth);
    const float shift = std::clamp(localX, -limit, limit) - localX;
    Transform* label = nullptr;
    if (frontOffset > 0.0f) {
        label =
            Label(art.kit, "Label", go->transform(), text, size, {shift, 0.06f, -frontOffset}, Hex("#FFE27A"))
                ->transform();
        // Lays the text flat, replacing the lean that Label has set. The height of 0.06 keeps it
        // off the floor.
        label->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    } else {
        label = Label(art.kit, "Label", go->transform(), text, size, {shift, 2.4f, 0.0f}, Hex("#FFE27A"))
                    ->transform();
    }
    auto* hint = go->AddComponent<TutorialHint>();
    hint->arrow = arrow;
    hint->ring = ringScale;
    hint->label = label;
}

// The step's object: a hint (ring, glow, bouncing arrow, label) over the watched point.
ArcadeTutorial* MakeStep(GuideArt& art, const FactoryLayout& f, Transform* root, const FactoryTutorialStep& s,
                         size_t index) {
    Transform* factory = root;
    const std::string target = s.target;
    Watched w;
    GameObject* owner = nullptr;
    // Scene objects carry their layout names, so the target doubles as the path to find. When
    // nothing is found, owner stays null and the lookups below pass that on instead of failing.
    if (Transform* t = factory->Find(target)) owner = t->gameObject();
    // The order decides which stack is meant: a machine gives its product stack, the start pile is
    // a collect point itself, and a seller is recognised by its Coins child.
    auto outputOf = [&]() -> CollectPoint* {
        if (!owner) return nullptr;
        if (auto* machine = owner->GetComponent<ProducerBase>()) return machine->productStackPoint;
        if (target == "StartPile") return owner->GetComponent<CollectPoint>();
        if (Transform* coins = owner->transform()->Find("Coins")) return coins->GetComponent<CollectPoint>();
        return nullptr;
    };
    // A site's hint lives on the site, so it shows only once the site is revealed.
    auto* site = owner && s.kind == Kind::Unlock ? owner->GetComponent<BuildableArea>() : nullptr;
    // The index keeps the names apart when kinds repeat: the first step, if it is a Collect,
    // becomes Tutorial0_Collect.
    GameObject* go =
        GameObject::Create("Tutorial" + std::to_string(index) + "_" + FactoryTutorialStep::KindName(s.kind),
                           site ? site->transform() : root);
    ArcadeTutorial* step = nullptr;
    switch (s.kind) {
    case Kind::Collect:
    case Kind::CardGet: {
        CollectPoint* point = outputOf();
        // Both kinds watch the same sort of pick-up point and differ in the component that follows
        // it.
        if (s.kind == Kind::Collect) {
            auto* c = go->AddComponent<ArcadeCollectTutorial>();
            c->collectPoint = point;
            step = c;
        } else {
            auto* c = go->AddComponent<ArcadeCardGetTutorial>();
            c->collectPoint = point;
            step = c;
        }
        // The ring is sized by the zone the player steps into, which is larger than the stack
        // itself.
        w = Around(point, point ? point->transform()->Find("Zone") : nullptr);
        break;
    }
    case Kind::Send: {
        auto* c = go->AddComponent<ArcadeSendTutorial>();
        // Input 0 is the child named Input, and other numbers lead to Input2, so a step can tell
        // two input stacks apart.
        Transform* input = owner ? owner->transform()->Find(s.input == 0 ? "Input" : "Input2") : nullptr;
        c->collectPoint = input ? input->GetComponent<CollectableStackPoint>() : nullptr;
        step = c;
        w = Around(c->collectPoint, input ? input->Find("DropArea") : nullptr);
        break;
    }
    case Kind::CardSell: {
        auto* c = go->AddComponent<ArcadeCardSellTutorial>();
        c->truckSell = owner ? owner->GetComponent<TruckSell>() : nullptr;
        step = c;
        w = Around(c->truckSell, c->truckSell ? c->truckSell->transform() : nullptr);
        break;
    }
    case Kind::Unlock: {
        auto* c = go->AddComponent<ArcadeUnlockTutorial>();
        c->buildableArea = site;
        step = c;
        w = Around(site, site ? site->transform() : nullptr);
        // Replaces the radius taken from the site's own box with a fixed one, the same as for the
        // band hint.
        w.radius = 1.3f;
        break;
    }
    }
    // The component is still returned without its decoration, so the controller's list keeps one
    // entry per layout step. The object is destroyed only when no case above has created a
    // component.
    if (!w.object) {
        engine::Log::Error("Tutorial step watches nothing: " + target);
        if (!step) GameObject::Destroy(go);
        return step;
    }
    // Has to come before DecorateHint, which reads the world position to keep the label over the
    // floor.
    go->transform()->SetPosition(w.at);
    const FactorySite* siteLayout = site ? f.sites.Find(s.target) : nullptr;
    // For a site the label goes in front of its edge: a depth of 3 gives 1.5 + 0.45 = 1.95. For
    // other steps the 0 selects the label in the air.
    DecorateHint(art, f, root, go, s.label, w.radius, siteLayout ? siteLayout->size.y * 0.5f + 0.45f : 0.0f);
    return step;
}

// --- rewards ---------------------------------------------------------------------------

CollectPoint* MakeSampleStack(const FactoryLayout& f, ArtKit& kit, const char* name, Transform* parent,
                              Vector3 corner, int maxSize, Color rim) {
    // The fallback size keeps the stack usable when the layout has no entry for samples.
    const FactoryItem* item = f.FindItem(Collectables::CollectableType::Sample);
    const Vector3 size = item ? item->size : Vector3(0.4f, 0.3f, 0.4f);
    GameObject* go = Object(name, parent);
    auto* point = go->AddComponent<CollectPoint>();
    point->collectableType = Collectables::CollectableType::Sample;
    point->maxSize = maxSize;
    point->rowCount = 3;
    point->columnCount = 3;
    point->is3D = true;
    // The corner is the low corner of the stack, while the stack point is the centre of the first
    // item. A corner of (-0.6, 0.1, -0.6) and an item of 0.4 by 0.3 by 0.4 give (-0.4, 0.25,
    // -0.4).
    point->stackPoint = Object("StackPoint", go->transform(), corner + size * 0.5f)->transform();
    // Starts and ends at 0 with 0.6 halfway, the shape of a small hop.
    point->yCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.6f}, {1.0f, 0.0f}});
    const Vector3 area{size.x * 3.0f, 0.0f, size.z * 3.0f};
    // Centred on the 3 by 3 area. For the crate, with items of 0.4, that is -0.6 + 0.6 = 0, so the
    // zone lies right under the crate's middle.
    GameObject* zone = Object("Zone", go->transform(), corner + Vector3(area.x * 0.5f, 0.0f, area.z * 0.5f));
    zone->SetLayer(FactoryScene::kPickUpZoneLayer);
    zone->SetTag("CollectPoint");
    // Reaches 0.45 beyond the items on each side, against 0.25 for the drawn mat, so the player is
    // noticed shortly before standing on the mat. The centre at half the height puts the box on
    // the ground.
    Box(zone, {area.x + 0.9f, 1.2f, area.z + 0.9f}, {0, 0.6f, 0});
    // The rim colour is part of the key because it is baked into the mesh; without it the wheel's
    // stack would get the crate's mat. Within one layout both stacks have the same item size.
    auto pad = kit.Cached(ArtKit::Key("RewardStackPad", rim.ToRGBA8()), [&] {
        Mesh m("Pad");
        const float w = area.x + 0.5f, d = area.z + 0.5f, t = 0.1f, h = 0.02f;
        ArtKit::Add(m, MeshBuilder::Box({w, h, d}, Hex("#DDE3F0")), {0, h * 0.5f, 0});
        // The four bars are moved inwards by half their width, so their outer sides end flush with
        // the plate.
        ArtKit::Add(m, MeshBuilder::Box({w, h * 1.5f, t}, rim), {0, h, d * 0.5f - t * 0.5f});
        ArtKit::Add(m, MeshBuilder::Box({w, h * 1.5f, t}, rim), {0, h, -d * 0.5f + t * 0.5f});
        ArtKit::Add(m, MeshBuilder::Box({t, h * 1.5f, d}, rim), {w * 0.5f - t * 0.5f, h, 0});
        ArtKit::Add(m, MeshBuilder::Box({t, h * 1.5f, d}, rim), {-w * 0.5f + t * 0.5f, h, 0});
        return m;
    });
    Draw(kit, "Pad", zone->transform(), pad);
    return point;
}

engine::ParticleSystem* Confetti(Transform* parent, Vector3 at) {
    GameObject* go = Object("Confetti", parent, at);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->main.startColor = Color(1.0f, 0.8f, 0.3f, 1.0f);
    p->main.startSize = {0.08f, 0.16f};
    p->main.startLifetime = {0.6f, 1.0f};
    p->main.startSpeed = {2.5f, 4.5f};
    p->main.gravityModifier = 0.6f;
    p->main.loop = false;
    p->main.duration = 0.4f;
    p->main.playOnAwake = false;
    p->main.maxParticles = 40;
    p->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    // With no steady rate, the particles come from the single burst. Looping and play on awake are
    // off too, so nothing shows until the effect is started.
    p->emission.rateOverTime = 0.0f;
    p->emission.bursts.push_back({0.0f, 36, 1, 0.01f, 1.0f});
    p->shape.shapeType = engine::ParticleSystem::ShapeType::Sphere;
    p->shape.radius = 0.4f;
    p->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return p;
}

void MakeRewardedPack(const FactoryLayout& f, ArtKit& kit, Transform* root) {
    GameObject* go = Object("RewardedPack", root, f.rewards.rewardedPack.position);
    auto* pack = go->AddComponent<RewardedPack>();
    // The pad the player stands on to be offered the crate.
    GameObject* padObject = Object("Pad", go->transform());
    // The pad is 2.6 wide and the solid body 1.6, which leaves a strip of 0.5 around the crate
    // where the player can stand and trigger the offer.
    pack->collider = Box(padObject, {2.6f, 1.2f, 2.6f}, {0, 0.6f, 0});
    pack->triggerEventSender = padObject->AddComponent<TriggerEventSender>();

    // The crate: its base stays while the samples are picked up; the closed body hides
    // once the video is watched.
    GameObject* crate = Object("Crate", go->transform());
    pack->parent = crate;
    // The clips below address this object by the name Body. It holds what gets squashed; the
    // samples are attached to the crate instead and keep their shape.
    GameObject* body = Object("Body", crate->transform());
    auto base = kit.Cached(ArtKit::Key("RewardCrateBase"), [] {
        Mesh m("CrateBase");
        ArtKit::Add(m, MeshBuilder::RoundedBox({2.0f, 0.1f, 2.0f}, 0.03f, Hex("#8C5A2B")), {0, 0.05f, 0});
        ArtKit::Add(m, MeshBuilder::Torus(1.05f, 0.06f, Hex("#B36BFF"), 32, 6), {0, 0.06f, 0}, {},
                    {1, 0.5f, 1});
        return m;
    });
    Draw(kit, "Base", body->transform(), base, {}, true);
    // Walls, solid collider and offer label all hang under this object, so hiding it removes them
    // together and opens the way to the samples, while the base stays visible.
    GameObject* closed = Object("Closed", body->transform());
    pack->rewardMesh = closed;
    auto walls = kit.Cached(ArtKit::Key("RewardCrate"), [] {
        Mesh m("Crate");
        const Color wood = Hex("#C98A4B"), dark = Hex("#8C5A2B"), gold = Hex("#FFC83D");
        ArtKit::Add(m, MeshBuilder::RoundedBox({1.6f, 1.2f, 1.6f}, 0.05f, wood), {0, 0.7f, 0});
        for (float y : {0.25f, 1.15f})
            ArtKit::Add(m, MeshBuilder::Box({1.64f, 0.1f, 1.64f}, dark), {0, y, 0});
        for (float x : {-0.76f, 0.76f})
            for (float z : {-0.76f, 0.76f})
                ArtKit::Add(m, MeshBuilder::Box({0.12f, 1.22f, 0.12f}, dark), {x, 0.7f, z});
        // A gift ribbon over the lid.
        ArtKit::Add(m, MeshBuilder::Box({0.26f, 1.26f, 1.66f}, gold), {0, 0.7f, 0});
        ArtKit::Add(m, MeshBuilder::Box({1.66f, 1.26f, 0.26f}, gold), {0, 0.7f, 0});
        ArtKit::Add(m, MeshBuilder::Sphere(0.2f, gold, 10, 8), {-0.16f, 1.38f, 0}, {}, {1.0f, 0.6f, 0.6f});
        ArtKit::Add(m, MeshBuilder::Sphere(0.2f, gold, 10, 8), {0.16f, 1.38f, 0}, {}, {1.0f, 0.6f, 0.6f});
        return m;
    });
    Draw(kit, "Walls", closed->transform(), walls, {}, true);
    // Solid while closed: the player stands at its side, on the pad.
    Box(closed, {1.6f, 1.4f, 1.6f}, {0, 0.7f, 0})->SetTrigger(false);
    Label(kit, "Offer", closed->transform(), "FREE x20", 0.42f, {0, 1.8f, 0}, Hex("#FFE27A"));
    // "Open": the crate lands with a squash.
    auto controller = std::make_shared<engine::AnimatorController>("RewardedPack");
    // An empty looping clip: the crate rests in this state until another one is played.
    auto idle = engine::AnimationClip::Create("Idle", 1.0f, true);
    auto open = engine::AnimationClip::Create("Open", 1.1f);
    // Wider by 0.18 in x and z and lower by 0.25 in y, which gives the squash.
    open->Punch("Body", engine::AnimationChannel::Property::Scale, {0.18f, -0.25f, 0.18f}, 1.0f, 0.66f, 1.0f,
                0.25f);
    auto unlock = engine::AnimationClip::Create("Unlock", 0.5f);
    unlock->Punch("Body", engine::AnimationChannel::Property::Scale, {0.1f, 0.1f, 0.1f}, 1.0f);
    controller->AddState("Idle", idle);
    controller->AddState("Open", open);
    controller->AddState("Unlock", unlock);
    controller->SetDefaultState("Idle");
    // The animator belongs on the crate because the clips name their target relative to it; on the
    // pack's root, Body would no longer be a direct child.
    pack->animator = crate->AddComponent<engine::Animator>(controller);
    // The height of 0.1 is the top of the base plate, which is 0.1 thick and centred at 0.05, so
    // the samples lie on it.
    pack->stackCollector = MakeSampleStack(f, kit, "Samples", crate->transform(), {-0.6f, 0.1f, -0.6f},
                                           RewardedPack::kSampleCount, Hex("#B36BFF"));
    // The pick-up zone of the crate is the pad itself: no second floor mark.
    if (Transform* zonePad = pack->stackCollector->transform()->Find("Zone/Pad"))
        zonePad->gameObject()->SetActive(false);
}

std::shared_ptr<Mesh> MiniWheel() {
    Mesh m("MiniWheel");
    // Eight wedges share six colours, arranged so that neighbours differ, the last and the first
    // included.
    const Color colors[] = {Hex("#FF736B"), Hex("#FFCC4D"), Hex("#66CC73"), Hex("#5CA8FF"),
                            Hex("#BD80F5"), Hex("#FF9E4D"), Hex("#FF736B"), Hex("#5CA8FF")};
    const float r = 0.85f;
    for (int i = 0; i < 8; ++i) {
        // Angles start at the top and run clockwise, because x uses the sine and y the cosine.
        // Wedge 2 spans 90 to 135 degrees and begins at (0.85, 0); eight steps of 45 degrees close
        // the circle.
        const float a0 = static_cast<float>(i) * 45.0f * 0.0174533f,
                    a1 = (static_cast<float>(i) + 1) * 45.0f * 0.0174533f;
        // The later angle comes before the earlier one, which makes the outline counter-clockwise
        // even though the wedges advance clockwise.
        std::vector<Vector2> wedge = {
            {0, 0}, {r * std::sin(a1), r * std::cos(a1)}, {r * std::sin(a0), r * std::cos(a0)}};
        ArtKit::Add(m, MeshBuilder::Extrude(wedge, 0.1f, colors[i]), {0, 0, 0});
    }
    // Cylinders stand along y, so a quarter turn about x lays them in the plane of the wedges. The
    // backing is 0.08 larger than the wedges and shows as a rim.
    ArtKit::Add(m, MeshBuilder::Cylinder(r + 0.08f, 0.08f, Hex("#8C4A1A"), 32), {0, 0, 0.03f}, {90, 0, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.14f, 0.16f, Hex("#FFC83D"), 16), {0, 0, -0.04f}, {90, 0, 0});
    m.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(m));
}

void MakeWheelPad(const FactoryLayout& f, ArtKit& kit, Transform* root) {
    GameObject* go = Object("FortuneWheelPad", root, f.rewards.wheelPad.position);
    auto* pad = go->AddComponent<FortuneWheelActivateArea>();
    pad->collider = Box(go, {1.8f, 1.2f, 1.8f}, {0, 0.6f, 0});
    GameObject* body = Object("Mesh", go->transform());
    // The component gets the object that holds the wheel. The disc is attached to the pad's root
    // instead, so hiding this one leaves the disc in place.
    pad->mesh = body;
    auto disc = kit.Cached(ArtKit::Key("WheelPadDisc"), [] {
        Mesh m("WheelPad");
        ArtKit::Add(m, MeshBuilder::Cylinder(0.9f, 0.05f, Hex("#FFE9A8"), 32), {0, 0.025f, 0});
        ArtKit::Add(m, MeshBuilder::Torus(0.9f, 0.06f, Hex("#FF7A1A"), 32, 6), {0, 0.05f, 0}, {},
                    {1, 0.5f, 1});
        return m;
    });
    // The disc stays as the pad's mark; the wheel above it shows while a spin is on offer.
    Draw(kit, "Disc", go->transform(), disc);
    GameObject* stand = Object("Wheel", body->transform(), {0, 1.55f, 0.2f});
    // The lean is 56 - 40 = 16 degrees. The pointer and the video badge use the same value, so the
    // three stay parallel and have to be changed together.
    Draw(kit, "Model", stand->transform(), MiniWheel(), {}, true)
        ->transform()
        ->SetLocalRotation(Quaternion::Euler(kFacing - 40.0f, 0, 0));
    // The pointer stays at the top while the wheel turns.
    auto pointer = kit.Cached(ArtKit::Key("MiniWheelPointer"), [] {
        Mesh m("Pointer");
        ArtKit::Add(m, MeshBuilder::Cone(0.14f, 0.3f, Hex("#E23B3B"), 10), {0, 0.97f, -0.1f}, {180, 0, 0});
        return m;
    });
    Draw(kit, "Pointer", stand->transform(), pointer)
        ->transform()
        ->SetLocalRotation(Quaternion::Euler(kFacing - 40.0f, 0, 0));
    // The clip finds its target by the name Model below the stand. The pointer is a sibling of the
    // model, so the spin does not carry it along.
    stand->AddComponent<engine::Animator>([] {
        auto c = std::make_shared<engine::AnimatorController>("MiniWheel");
        auto spin = engine::AnimationClip::Create("Spin", 6.0f, true);
        spin->Spin("Model", {0, 0, 1}, 1.0f);
        c->AddState("Spin", spin);
        c->SetDefaultState("Spin");
        return c;
    }());
    Transform* labels = Object("Labels", go->transform())->transform();
    // This text and the next one stand at 3.1 and 3.0, nearly the same place, so they would cover
    // each other if both were shown at once.
    pad->availableText = Label(kit, "Available", labels, "FREE SPIN", 0.45f, {0, 3.1f, 0}, Hex("#FFE27A"));
    pad->timeInfoText = Label(kit, "TimeInfo", labels, "NEXT FREE SPIN", 0.3f, {0, 3.0f, 0});
    // Created without text; the component fills it in through this pointer.
    pad->timeLeftText = Label(kit, "TimeLeft", labels, "", 0.45f, {0, 2.55f, 0}, Hex("#FFE27A"));
    // The video badge sits on the wheel's hub: watch to spin.
    GameObject* icon = Object("RewardedIcon", labels, {0, 1.55f, -0.12f});
    icon->transform()->SetLocalRotation(Quaternion::Euler(kFacing - 40.0f, 0, 0));
    auto video = kit.Cached(ArtKit::Key("VideoIcon"), [] {
        Mesh m("VideoIcon");
        ArtKit::Add(m, MeshBuilder::RoundedBox({0.7f, 0.5f, 0.06f}, 0.08f, Hex("#FF5A4E")), {});
        // A triangle with its tip to the right at x = 0.16. It is placed at z = -0.05, in front of
        // the badge's face at -0.03, on the side turned to the camera.
        const std::vector<Vector2> play = {{-0.1f, -0.14f}, {0.16f, 0.0f}, {-0.1f, 0.14f}};
        ArtKit::Add(m, MeshBuilder::Extrude(play, 0.04f, Color::white()), {0, 0, -0.05f});
        return m;
    });
    Draw(kit, "Model", icon->transform(), video);
    pad->rewardedIcon = icon;
    pad->particleSystem = Confetti(go->transform(), {0, 1.4f, 0});
    // With items of 0.4 the stack covers x from -2.4 to -1.2, to the left of the pad's trigger,
    // whose edge is at -0.9.
    pad->collectPoint =
        MakeSampleStack(f, kit, "Prizes", go->transform(), {-2.4f, 0.0f, -0.6f}, 30, Hex("#FF7A1A"));
}

} // namespace

void FactoryGuidesScene::Build(const FactoryLayout& f, Transform* root) {
    if (!f.tutorial.steps.empty()) {
        // Made once and shared by all steps, and skipped entirely when the layout has no steps.
        std::shared_ptr<GuideArt> art = MakeGuideArt();
        auto* controller = Object("ArcadeTutorialController", root)->AddComponent<ArcadeTutorialController>();
        for (size_t i = 0; i < f.tutorial.steps.size(); ++i)
            controller->arcadeTutorials.push_back(MakeStep(*art, f, root, f.tutorial.steps[i], i));
    }
    // The band hint rides on its site: shown with it, off for good once it is built.
    if (!f.tutorial.band.site.empty())
        if (Transform* t = root->Find(f.tutorial.band.site))
            if (auto* site = t->GetComponent<BuildableArea>()) {
                // The band hint makes its own set of art because it can exist in a layout without
                // any steps.
                std::shared_ptr<GuideArt> art = MakeGuideArt();
                GameObject* go = GameObject::Create("BandTutorial", t);
                auto* band = go->AddComponent<BandTutorial>();
                band->buildableArea = site;
                const FactorySite* layout = f.sites.Find(f.tutorial.band.site);
                // The hint is a child of the site and keeps its local origin, so it is already in
                // place here without a position being set. The label offset follows the same rule
                // as for an Unlock step.
                DecorateHint(*art, f, root, go, f.tutorial.band.label, 1.3f,
                             layout ? layout->size.y * 0.5f + 0.45f : 0.0f);
            }
    // Both reward pads draw from this one kit. A pad whose section was missing or had no readable
    // position is not present and is left out.
    ArtKit kit;
    if (f.rewards.rewardedPack.present) MakeRewardedPack(f, kit, root);
    if (f.rewards.wheelPad.present) MakeWheelPad(f, kit, root);
}

} // namespace Game
