/*
 * Turns a loaded FactoryLayout into a live, playable factory scene. FactoryScene::Build first
 * makes a shared FactoryArt holding the meshes, materials and worker animator, then hangs floor,
 * player, machines, sellers, dispensers and loose items under one root object placed at the
 * layout's origin. The small helpers above it each create one kind of object and return the
 * component that Build wires to others, so references are filled in as the objects appear. Item
 * templates keep the art alive after Build returns and read the layout through it, so the layout
 * must outlive them. Order matters: templates and pool sizes come before the pools are prepared,
 * and machines exist before they are linked.
 */
#include "content/FactoryScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "art/CharacterLook.h"
#include "art/PropBuilder.h"
#include "content/FactoryGuidesScene.h"
#include "content/FactorySiteContent.h"
#include "content/FactoryUpgradesScene.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadePlayerAnimationController.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/ArcadePlayerCollisionHandler.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableProducer.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/GoldenCardActivator.h"
#include "game/arcade/GoldenCardProducer.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleCardMerged.h"
#include "game/arcade/IdleMonster.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/ModelProducer.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/arcade/PlayerReferenceHandler.h"
#include "game/arcade/StackCollector.h"
#include "game/arcade/TruckSell.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/CameraController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/spline/SplineComputer.h"

namespace Game {

using Collectables::CollectableType;
using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Starts from white and ignores the parser's result, so a string that cannot be parsed is not
// reported here.
Color Hex(const char* hex) {
    Color c = Color::white();
    Color::TryParseHex(hex, c);
    return c;
}

// Takes the mesh by value so the caller can move it in. Bounds are recalculated here, once the
// parts have been added, because bounds taken earlier would not cover the later parts.
std::shared_ptr<Mesh> Share(Mesh m, const char* name) {
    m.SetName(name);
    m.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(m));
}

// Every mesh and material the factory draws, built once per scene.
struct FactoryArt {
    // Builds parts and labels and holds the cache of meshes looked up by key. The meshes in the
    // fields below are made directly in MakeArt and do not go through that cache.
    ArtKit kit;
    std::shared_ptr<Mesh> crate, coin;
    // Each list has one entry per level colour: cards and backs follow kCardLevels, figures and
    // fronts follow kFigureLevels. The item templates take the first entry as the starting look,
    // so no list may be empty.
    std::vector<std::shared_ptr<Mesh>> cards, figures, backs, fronts;
    std::shared_ptr<Mesh> mergedBase, goldenBack;
    std::shared_ptr<engine::Material> rawFigure;
    std::shared_ptr<engine::AnimatorController> player;
    engine::CharacterLook worker;
    // Borrowed, not owned. Templates call SizeOf whenever they make an item, which can be long
    // after Build has returned, so the layout must stay at the same address for as long as the
    // templates are in use.
    const FactoryLayout* layout = nullptr;

    // Gives the item's size from the layout, or a 0.4 cube when the layout does not list the type.
    // Meshes, colliders, stack spacing and floor zones all use this one answer, which keeps them
    // in step when a size changes in the data.
    Vector3 SizeOf(CollectableType t) const {
        const FactoryItem* i = layout->FindItem(t);
        return i ? i->size : Vector3(0.4f, 0.4f, 0.4f);
    }
};

// The number of colours here sets how many card and merged-back meshes MakeArt builds, and their
// order is the order of the level meshes. Adding a colour adds a level's look without further
// changes in MakeArt.
const Color kCardLevels[] = {Hex("#3FA7FF"), Hex("#6BD66B"), Hex("#FF6B8A")};
// Sets the count and order of figures and merged fronts in the same way. The figure loop also
// picks a head shape by index, so a fourth colour would get the same single knob as the first.
const Color kFigureLevels[] = {Hex("#FF9A3C"), Hex("#9B6BFF"), Hex("#3CD2C8")};

// Builds the item meshes from fractions of the layout's sizes, so a changed size rescales the
// whole model. Items are modelled around their centre, which is why StackPointOf lifts cubic
// stacks by half an item. The worker's look is filled in before the animation clips are made,
// because the clips are built for the parts that look has.
std::shared_ptr<FactoryArt> MakeArt(const FactoryLayout& layout) {
    auto a = std::make_shared<FactoryArt>();
    a->layout = &layout;
    // A sample: a small wooden crate with a glowing ore stripe.
    {
        Vector3 s = a->SizeOf(CollectableType::Sample);
        Mesh m("Sample");
        ArtKit::Add(m, MeshBuilder::RoundedBox(s * 0.96f, 0.04f, Hex("#C98A4B")), {});
        // The band is as wide as the full item while the crate body is 0.96 of it, so the band
        // stands 2% proud on each side instead of sharing a face with the body.
        ArtKit::Add(m, MeshBuilder::Box({s.x * 1.0f, s.y * 0.22f, s.z * 1.0f}, Hex("#8C5A2B")),
                    {0, s.y * 0.2f, 0});
        ArtKit::Add(m, MeshBuilder::Sphere(s.y * 0.28f, Hex("#7CF0FF"), 10, 8), {0, s.y * 0.5f, 0});
        a->crate = Share(std::move(m), "Sample");
    }
    {
        Vector3 s = a->SizeOf(CollectableType::Money);
        Mesh m("Coin");
        ArtKit::Add(m, MeshBuilder::Cylinder(s.x * 0.5f, s.y, Hex("#FFC83D"), 18), {});
        // The inner disc is 1.08 times as thick as the coin, so it shows 4% above and below and
        // both faces look the same.
        ArtKit::Add(m, MeshBuilder::Cylinder(s.x * 0.34f, s.y * 1.08f, Hex("#FFE08A"), 18), {});
        a->coin = Share(std::move(m), "Coin");
    }
    // Cards: a white card lying flat, the level's colour on its face.
    Vector3 cs = a->SizeOf(CollectableType::Card);
    for (Color c : kCardLevels) {
        Mesh m("Card");
        ArtKit::Add(m, MeshBuilder::RoundedBox(cs, 0.02f, Hex("#FAFAFA")), {});
        // The panel is 0.3 of the card's thickness and centred at 0.4, so it spans 0.25 to 0.55.
        // The card's own top is at 0.5, which leaves the colour just above the surface.
        ArtKit::Add(m, MeshBuilder::Box({cs.x * 0.8f, cs.y * 0.3f, cs.z * 0.82f}, c), {0, cs.y * 0.4f, 0});
        ArtKit::Add(m, MeshBuilder::Sphere(cs.x * 0.18f, ArtKit::Tone(c, 0.4f), 10, 6),
                    {0, cs.y * 0.5f, cs.z * 0.08f}, {}, {1, 0.25f, 1});
        a->cards.push_back(Share(std::move(m), "Card"));
    }
    // Figures: a little monster on a round base, one look per level.
    Vector3 fs = a->SizeOf(CollectableType::Monster);
    for (size_t i = 0; i < std::size(kFigureLevels); ++i) {
        Color c = kFigureLevels[i];
        Mesh m("Figure");
        float h = fs.y;
        // The base is 0.12 of the height centred at -0.44, so it runs from -0.5 to -0.38 and its
        // underside matches the bottom of the item's box. Changing one number without the other
        // would sink the figure or make it float.
        ArtKit::Add(m, MeshBuilder::Cylinder(fs.x * 0.5f, h * 0.12f, Hex("#4A4E69"), 14), {0, -h * 0.44f, 0});
        ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.38f, c, 14, 10), {0, -h * 0.08f, 0}, {}, {1, 1.1f, 1});
        // The eyes sit towards -z, so that side is the figure's face. The pupils further down use
        // -0.39 of the depth against -0.3 here, which puts them in front of the whites.
        ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.11f, Color::white(), 8, 6),
                    {-fs.x * 0.13f, h * 0.06f, -fs.z * 0.3f});
        ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.11f, Color::white(), 8, 6),
                    {fs.x * 0.13f, h * 0.06f, -fs.z * 0.3f});
        ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.05f, Hex("#202030"), 6, 4),
                    {-fs.x * 0.13f, h * 0.06f, -fs.z * 0.39f});
        ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.05f, Hex("#202030"), 6, 4),
                    {fs.x * 0.13f, h * 0.06f, -fs.z * 0.39f});
        // Gives each level its own outline as well as its own colour: two horns for the second,
        // two round ears for the third, and a single red knob for the rest.
        if (i == 1) {
            ArtKit::Add(m, MeshBuilder::Cone(fs.x * 0.08f, h * 0.25f, Hex("#FFE08A"), 8),
                        {-fs.x * 0.2f, h * 0.3f, 0});
            ArtKit::Add(m, MeshBuilder::Cone(fs.x * 0.08f, h * 0.25f, Hex("#FFE08A"), 8),
                        {fs.x * 0.2f, h * 0.3f, 0});
        } else if (i == 2) {
            ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.12f, ArtKit::Tone(c, 0.3f), 8, 6),
                        {-fs.x * 0.3f, h * 0.26f, 0});
            ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.12f, ArtKit::Tone(c, 0.3f), 8, 6),
                        {fs.x * 0.3f, h * 0.26f, 0});
        } else {
            ArtKit::Add(m, MeshBuilder::Sphere(fs.x * 0.09f, Hex("#FF5A6E"), 8, 6), {0, h * 0.36f, 0});
        }
        a->figures.push_back(Share(std::move(m), "Figure"));
    }
    Vector3 ms = a->SizeOf(CollectableType::CardMerged);
    for (Color c : kCardLevels) {
        Mesh m("MergedBack");
        ArtKit::Add(m, MeshBuilder::RoundedBox(ms, 0.02f, ArtKit::Tone(c, -0.2f)), {});
        // The inset is 0.2 thick centred at 0.42, so its top is at 0.52 of the thickness, slightly
        // above the back's own surface at 0.5. The golden back uses the same numbers, so fronts
        // fit either one.
        ArtKit::Add(m, MeshBuilder::Box({ms.x * 0.9f, ms.y * 0.2f, ms.z * 0.92f}, Hex("#FAFAFA")),
                    {0, ms.y * 0.42f, 0});
        a->backs.push_back(Share(std::move(m), "MergedBack"));
    }
    {
        Mesh m("GoldenBack");
        ArtKit::Add(m, MeshBuilder::RoundedBox(ms, 0.02f, Hex("#E8A317")), {});
        ArtKit::Add(m, MeshBuilder::Box({ms.x * 0.9f, ms.y * 0.2f, ms.z * 0.92f}, Hex("#FFE27A")),
                    {0, ms.y * 0.42f, 0});
        a->goldenBack = Share(std::move(m), "GoldenBack");
    }
    for (Color c : kFigureLevels) {
        Mesh m("MergedFront");
        // Fronts are separate meshes drawn over a back at the same origin, so a card level and a
        // figure level can be combined freely: three backs and three fronts give nine looks from
        // six meshes. Their heights are fractions of the merged card's thickness, chosen to rise
        // above the back's inset.
        ArtKit::Add(m, MeshBuilder::Sphere(ms.x * 0.26f, c, 12, 8), {0, ms.y * 0.6f, ms.z * 0.06f}, {},
                    {1, 0.35f, 1});
        ArtKit::Add(m, MeshBuilder::Box({ms.x * 0.7f, ms.y * 0.3f, ms.z * 0.16f}, ArtKit::Tone(c, -0.25f)),
                    {0, ms.y * 0.55f, -ms.z * 0.32f});
        a->fronts.push_back(Share(std::move(m), "MergedFront"));
    }
    // A copy of the kit's opaque material, so the grey tint set next stays on unfinished figures
    // and does not recolour everything else drawn with the shared one.
    a->rawFigure = std::make_shared<engine::Material>(*a->kit.opaqueMaterial());
    a->rawFigure->SetColor(Color(0.62f, 0.64f, 0.7f, 1.0f));

    // The worker: a round hero in a hard hat.
    using Look = engine::CharacterLook;
    a->worker.body = Look::Body::Round;
    a->worker.head = Look::Head::Round;
    a->worker.mouth = Look::Mouth::Smile;
    a->worker.pattern = Look::Pattern::Belly;
    a->worker.accessories = {Look::Accessory::EarsRound};
    a->worker.primary = Hex("#4FA3FF");
    a->worker.secondary = Hex("#FFF1D6");
    a->worker.accent = Hex("#FFC83D");
    a->worker.height = 1.35f;
    // Must follow the look settings above, and Build must later construct the character from this
    // same look, so that the clips and the body agree on which parts exist.
    engine::ClipParts parts = engine::CharacterBuilder::PartsFor(a->worker);
    auto c = std::make_shared<engine::AnimatorController>("ArcadePlayer");
    c->AddFloat("MoveSpeed");
    c->AddBool("Carry");
    c->AddBool("Upgrade");
    c->AddState("Idle", engine::ClipLibrary::Idle(parts, 1.8f));
    c->AddState("Walk", engine::ClipLibrary::Walk(parts, 0.6f));
    c->AddState("CarryIdle", engine::ClipLibrary::Idle(parts, 1.8f));
    c->AddState("CarryWalk", engine::ClipLibrary::CarryWalk(parts, 0.6f));
    c->AddState("Cheer", engine::ClipLibrary::Win(parts, 0.75f));
    // The four movement transitions split on MoveSpeed at 0.05 and on Carry, so for any one pair
    // of values at most one of them applies. For example, a speed of 1.0 with Carry set leads to
    // CarryWalk, and a speed of 0 with Carry clear leads to Idle. A new movement state has to keep
    // that split, or two transitions would compete.
    c->AddAnyStateTransition("Walk").Greater("MoveSpeed", 0.05f).IfNot("Carry").duration = 0.12f;
    c->AddAnyStateTransition("CarryWalk").Greater("MoveSpeed", 0.05f).If("Carry").duration = 0.12f;
    c->AddAnyStateTransition("Idle").Less("MoveSpeed", 0.05f).IfNot("Carry").duration = 0.15f;
    c->AddAnyStateTransition("CarryIdle").Less("MoveSpeed", 0.05f).If("Carry").duration = 0.15f;
    c->AddAnyStateTransition("Cheer").If("Upgrade").duration = 0.1f;
    c->SetDefaultState("Idle");
    a->player = c;
    return a;
}

// The position is relative to the parent. With the default of zero the new object shares its
// parent's frame, which MakeMachine relies on when it reads a stack point's local position as a
// position in the machine.
GameObject* Object(const char* name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// The centre is an offset from the object's origin. Callers pass half the height as y so the box
// stands on the floor: a 1.2 high zone with its centre at 0.6 covers 0 to 1.2.
engine::BoxCollider* Box(GameObject* go, Vector3 size, Vector3 center, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetTrigger(trigger);
    return box;
}

// Floor pads, tiles and walkways pass false for shadow, since they lie flat and have nothing below
// them to shade.
engine::MeshRenderer* Draw(FactoryArt& art, const char* name, Transform* parent,
                           const std::shared_ptr<Mesh>& mesh, Vector3 at = {}, bool shadow = true) {
    engine::MeshRenderer* r = art.kit.AddPart(name, parent, mesh, at);
    if (!shadow) r->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    return r;
}

// A flat floor marking (a pad, a zone outline).
std::shared_ptr<Mesh> PadMesh(FactoryArt& art, Vector3 size, Color fill, Color rim) {
    // The key must cover everything the mesh depends on: both colours, and width and depth in
    // hundredths. A 2.5 by 1.5 pad gives 250 * 100000 + 150 = 25000150. Sizes that agree to the
    // hundredth share a mesh, and depth has to stay below 1000 units or it would spill into the
    // digits used for width.
    uint64_t key = ArtKit::Key("FactoryPad", fill.ToRGBA8() ^ (static_cast<uint64_t>(rim.ToRGBA8()) << 32),
                               static_cast<uint64_t>(size.x * 100.0f) * 100000u +
                                   static_cast<uint64_t>(size.z * 100.0f));
    return art.kit.Cached(key, [&] {
        Mesh m("Pad");
        const float t = 0.1f, h = 0.02f;
        ArtKit::Add(m, MeshBuilder::Box({size.x, h, size.z}, fill), {0, h * 0.5f, 0});
        // The rim is 0.03 high centred at 0.02, so its top is at 0.035 against 0.02 for the fill.
        // The strips are moved in by half their thickness, which keeps the outer edge exactly at
        // the requested size.
        ArtKit::Add(m, MeshBuilder::Box({size.x, h * 1.5f, t}, rim), {0, h, size.z * 0.5f - t * 0.5f});
        ArtKit::Add(m, MeshBuilder::Box({size.x, h * 1.5f, t}, rim), {0, h, -size.z * 0.5f + t * 0.5f});
        ArtKit::Add(m, MeshBuilder::Box({t, h * 1.5f, size.z}, rim), {size.x * 0.5f - t * 0.5f, h, 0});
        ArtKit::Add(m, MeshBuilder::Box({t, h * 1.5f, size.z}, rim), {-size.x * 0.5f + t * 0.5f, h, 0});
        return m;
    });
}

// The footprint of a stack's slots (width across +x, depth along +z) from its corner.
Vector3 StackArea(const FactoryStack& s, Vector3 item) {
    // A missing or zero row or column count is treated as 1, which also keeps the division below
    // from dividing by zero.
    int rows = s.rowCount > 0 ? s.rowCount : 1, cols = s.columnCount > 0 ? s.columnCount : 1;
    if (s.is3D) return {item.x * static_cast<float>(rows), 0.0f, item.z * static_cast<float>(cols)};
    // Rounds up so a partly filled last line still counts. With 10 items and 4 to a line this is
    // (10 + 3) / 4 = 3 lines. For items 0.5 by 0.7 with an offset of 0.1, the area is then 0.6 * 4
    // = 2.4 wide and 0.8 * 3 = 2.4 deep. Cubic stacks take the other branch, where the offset
    // plays no part and the item limit does not affect the footprint.
    int lines = (s.maxSize + rows - 1) / rows;
    return {(item.x + s.offset) * static_cast<float>(rows), 0.0f,
            (item.z + s.offset) * static_cast<float>(lines)};
}

// The stack point of a stack: its first slot's centre for cubic stacks (items are
// centred on their origins), its corner for flat ones.
Transform* StackPointOf(GameObject* owner, const FactoryStack& s, Vector3 item) {
    // For a cubic stack of 0.4 cubes with its corner at (1, 0, 0), the point becomes (1.2, 0.2,
    // 0.2), so the first item rests on the floor with its edge on the corner. Zones are still
    // placed from the corner in the layout, not from this point.
    Vector3 at = s.position;
    if (s.is3D) at += Vector3(item.x * 0.5f, item.y * 0.5f, item.z * 0.5f);
    return Object("StackPoint", owner->transform(), at)->transform();
}

// A template because collect points, drop-off stacks and dispensers each have these fields. A new
// layout field has to be copied here to reach all three.
template <class T> void Layout(T* stack, const FactoryStack& s) {
    stack->maxSize = s.maxSize;
    stack->is3D = s.is3D;
    stack->rowCount = s.rowCount;
    stack->columnCount = s.columnCount;
    stack->offset = s.offset;
}

// A pick-up stack with its zone on the floor around it.
CollectPoint* MakeCollectPoint(FactoryArt& art, const char* name, Transform* parent, const FactoryStack& s,
                               CollectableType type, Color rim) {
    // This object stays at the parent's origin; the stack's position goes into the stack point and
    // the zone instead. The zone is centred on the slots because StackArea measures from the
    // corner.
    GameObject* go = Object(name, parent);
    auto* point = go->AddComponent<CollectPoint>();
    Vector3 item = art.SizeOf(type);
    point->collectableType = type;
    Layout(point, s);
    point->stackPoint = StackPointOf(go, s, item);
    // Starts and ends at zero with a peak of 0.6 halfway, so height added from this curve leaves
    // both ends of a move where they were.
    point->yCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.6f}, {1.0f, 0.0f}});
    Vector3 area = StackArea(s, item);
    Vector3 center = s.position + Vector3(area.x * 0.5f, 0.0f, area.z * 0.5f);
    GameObject* zone = Object("Zone", go->transform(), center);
    // The same layer is used for the dispenser zones in Build, which carry the tag
    // CollectableProducer instead, so the tag tells the two kinds of pick-up zone apart.
    zone->SetLayer(FactoryScene::kPickUpZoneLayer);
    zone->SetTag("CollectPoint");
    // The trigger is 0.9 larger than the slots and the drawn pad 0.5 larger, so contact begins 0.2
    // before the pad's edge. A stack area of 1.2 by 0.8 gets a 2.1 by 1.7 trigger and a 1.7 by 1.3
    // pad.
    Box(zone, {area.x + 0.9f, 1.2f, area.z + 0.9f}, {0, 0.6f, 0}, true);
    Draw(art, "Pad", zone->transform(), PadMesh(art, {area.x + 0.5f, 0, area.z + 0.5f}, Hex("#DDE3F0"), rim),
         {}, false);
    return point;
}

// A drop-off stack with the area where the player hands items over.
CollectableStackPoint* MakeDropOff(FactoryArt& art, const char* name, Transform* parent,
                                   const FactoryStack& s, CollectableType type, float firstSeconds,
                                   bool withArea) {
    GameObject* go = Object(name, parent);
    auto* stack = go->AddComponent<CollectableStackPoint>();
    Vector3 item = art.SizeOf(type);
    Layout(stack, s);
    stack->stackPoint = StackPointOf(go, s, item);
    // Without an area the result is a bare stack with no trigger, pad or collector, and
    // firstSeconds is not used. The truck's two load stacks are made this way, so the player has
    // no drop zone for them.
    if (!withArea) return stack;
    Vector3 area = StackArea(s, item);
    Vector3 center = s.position + Vector3(area.x * 0.5f, 0.0f, area.z * 0.5f);
    GameObject* zone = Object("DropArea", go->transform(), center);
    auto* collector = zone->AddComponent<StackCollector>();
    // The collector holds the stack it fills and the one item type for it, so a machine with two
    // inputs gets two separate areas.
    collector->collectableStackPoint = stack;
    collector->collectableType = type;
    collector->activationDuration = firstSeconds;
    // The trigger reaches 0.2 beyond the drawn pad on each side, the same margin as at the pick-up
    // zones.
    Box(zone, {area.x + 1.0f, 1.2f, area.z + 1.0f}, {0, 0.6f, 0}, true);
    Draw(art, "Pad", zone->transform(),
         PadMesh(art, {area.x + 0.6f, 0, area.z + 0.6f}, Hex("#FFF3C4"), Hex("#FFB020")), {}, false);
    return stack;
}

// The machine's look and its animations ("Produce" calls the production steps).
engine::Animator* MakeMachineModel(FactoryArt& art, GameObject* root, const FactoryMachine& m) {
    // The clips address this child by the name Body, so it must keep that name. The model sits one
    // level further down with its half turn, which keeps that turn apart from the rotation and
    // scale that the clips animate.
    GameObject* body = Object("Body", root->transform());
    engine::MachineLook look;
    look.body = m.color;
    look.width = m.size.x * 0.9f;
    look.depth = m.size.y * 0.9f;
    look.height = 1.6f;
    GameObject* model = engine::PropBuilder::BuildMachine(art.kit, look, body->transform());
    model->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f)); // faces the camera
    const float len = m.produceSeconds;
    auto produce = engine::AnimationClip::Create("Produce", len);
    produce->Squash("Body", 0.07f, 3.0f);
    produce->Shake("Body", engine::AnimationChannel::Property::Rotation, 1.5f, 10.0f, {0, 0, 1});
    // Events are placed at fractions of the clip, so they keep their order at any length: a 2
    // second clip fires them at 0, 0.6, 1.1, 1.5 and 1.9 seconds. The last one falls before the
    // end, ahead of the exit back to Idle.
    produce->AddEvent(0.0f, "StartProduce");
    produce->AddEvent(len * 0.3f, "CreateProduceItem");
    produce->AddEvent(len * 0.55f, "ChangeMonsterMat");
    produce->AddEvent(len * 0.75f, "ReplaceWithRealItem");
    produce->AddEvent(len * 0.95f, "FinishProduce");
    auto upgrade = engine::AnimationClip::Create("Upgrade", 0.6f);
    upgrade->Punch("Body", engine::AnimationChannel::Property::Scale, {0.12f, 0.2f, 0.12f}, 1.0f);
    auto open = engine::AnimationClip::Create("Open", 1.0f);
    // Grows the body to 1.12 in width and depth while lowering it to 0.9 over one second. The clip
    // ends in that stretched pose, not at normal scale.
    open->AddCurve(
        "Body", engine::AnimationChannel::Property::Scale, engine::AnimationCurve::Linear(0, 1, 1, 1.12f),
        engine::AnimationCurve::Linear(0, 1, 1, 0.9f), engine::AnimationCurve::Linear(0, 1, 1, 1.12f));
    auto idle = engine::AnimationClip::Create("Idle", 2.0f, true);
    idle->Squash("Body", 0.01f, 1.0f);
    auto c = std::make_shared<engine::AnimatorController>(m.name);
    c->AddFloat("Speed", 1.0f);
    c->AddTrigger("Activate");
    c->AddState("Idle", idle);
    // The Speed parameter scales this state alone, so a faster machine also reaches its production
    // events sooner while its idle motion keeps its pace.
    c->AddState("Produce", produce).SpeedParameter("Speed");
    c->AddState("Upgrade", upgrade);
    c->AddState("Open", open);
    c->AddState("Activated", upgrade);
    // Produce, Upgrade and Activated return to Idle once their clip has run. Open has no such
    // transition and keeps its end pose until something else moves the animator on. No transition
    // leads into Produce, Upgrade or Open either, so they have to be started by name; Activated is
    // reached through the Activate trigger.
    auto& p = c->AddTransition("Produce", "Idle");
    p.hasExitTime = true;
    auto& u = c->AddTransition("Upgrade", "Idle");
    u.hasExitTime = true;
    auto& a = c->AddTransition("Activated", "Idle");
    a.hasExitTime = true;
    c->AddAnyStateTransition("Activated").If("Activate");
    c->SetDefaultState("Idle");
    // The collider is on the root, not on Body, so the squash and shake of the clips do not move
    // the solid shape the player bumps into.
    Box(root, {m.size.x, 1.6f, m.size.y}, {0, 0.8f, 0}, false);
    return root->AddComponent<engine::Animator>(c);
}

// The middle point is the average of the ends raised by 0.5, which bends the path upwards. From
// (2, 0, 0) to (0, 0.9, 0) it lies at (1, 0.95, 0).
engine::SplineComputer* Road(GameObject* owner, const char* name, Vector3 from, Vector3 to) {
    GameObject* go = Object(name, owner->transform());
    auto* spline = go->AddComponent<engine::SplineComputer>();
    Vector3 mid = (from + to) * 0.5f + Vector3(0, 0.5f, 0);
    spline->SetPoints(std::vector<engine::SplinePoint>{from, mid, to});
    return spline;
}

// Builds one machine: the producer component for its kind, the animated model, the input and
// output stacks and the label. The card and model references are written when the machine is of
// that kind and left alone otherwise. Build passes the same two variables for every machine, so
// the last card machine and the last model machine are the ones remembered.
ProducerBase* MakeMachine(FactoryArt& art, Transform* parent, const FactoryMachine& m, CardProducer*& card,
                          ModelProducer*& model) {
    GameObject* root = Object(m.name.c_str(), parent, m.position);
    root->transform()->SetLocalRotation(Quaternion::Euler(0.0f, m.rotation, 0.0f));
    ProducerBase* producer = nullptr;
    // A new kind needs a case here, because producer would otherwise still be null when its fields
    // are set below.
    switch (m.kind) {
    case FactoryMachine::Kind::Card:
        producer = card = root->AddComponent<CardProducer>();
        card->level = m.level;
        break;
    case FactoryMachine::Kind::Model:
        producer = model = root->AddComponent<ModelProducer>();
        model->level = m.level;
        break;
    case FactoryMachine::Kind::Merge:
        producer = root->AddComponent<MergeCardProducer>();
        break;
    case FactoryMachine::Kind::Golden:
        producer = root->AddComponent<GoldenCardProducer>();
        break;
    }
    producer->collectableNeededForProduction = m.collectableNeededForProduction;
    producer->animator = MakeMachineModel(art, root, m);
    producer->emitPoint = Object("Funnel", root->transform(), {0, 1.7f, 0.2f})->transform();
    // Half the depth plus 0.1 towards -z puts the chute just outside the front face: a machine 2
    // deep has it at z = -1.1. The title label uses the same offset.
    producer->replacedItem =
        Object("Chute", root->transform(), {0, 0.6f, -m.size.y * 0.5f - 0.1f})->transform();
    std::vector<CollectableStackPoint*> inputs;
    // Stops at the shorter of the two lists, so a stack without an item type, or a type without a
    // stack, is not built.
    for (size_t i = 0; i < m.inputStacks.size() && i < m.inputs.size(); ++i)
        inputs.push_back(MakeDropOff(art, i == 0 ? "Input" : "Input2", root->transform(), m.inputStacks[i],
                                     m.inputs[i], m.collectorSeconds, true));
    // The first input is the main one and may be null when the layout gives none. The order in the
    // layout carries meaning: a merge machine reads input 0 as cards and input 1 as figures.
    producer->collectableStackPoint = inputs.empty() ? nullptr : inputs[0];
    producer->productStackPoint =
        MakeCollectPoint(art, "Output", root->transform(), m.output, m.product, m.color);
    // A label on the machine's front naming what it makes.
    const char* title = m.kind == FactoryMachine::Kind::Card    ? "CARDS"
                        : m.kind == FactoryMachine::Kind::Model ? "FIGURES"
                        : m.kind == FactoryMachine::Kind::Merge ? "MERGE"
                                                                : "GOLDEN";
    art.kit.AddLabel("Title", root->transform(), title, 0.42f, {0, 1.75f, -m.size.y * 0.5f - 0.1f})
        ->transform()
        ->SetLocalRotation(Quaternion::Euler(30.0f, 0.0f, 0.0f));
    // These links are made after the inputs exist, since the roads start at their stack points.
    // The drop-off objects sit at the machine's origin, so a stack point's local position is
    // already in the machine's frame, the same one as the end point inside the body.
    if (auto* merge = dynamic_cast<MergeCardProducer*>(producer)) {
        merge->collectableStackPointModel = inputs.size() > 1 ? inputs[1] : nullptr;
        Vector3 inside{0, 0.9f, 0};
        if (inputs.size() > 1)
            merge->modelRoad = Road(root, "ModelRoad", inputs[1]->stackPoint->localPosition(), inside);
        if (!inputs.empty())
            merge->cardRoad = Road(root, "CardRoad", inputs[0]->stackPoint->localPosition(), inside);
        // The lists are indexed by level in the order of the colour tables, and the names come
        // from the layout.
        merge->backs = art.backs;
        merge->fronts = art.fronts;
        merge->names = art.layout->figureNames;
    }
    if (auto* golden = dynamic_cast<GoldenCardProducer*>(producer)) {
        if (!inputs.empty())
            golden->cardRoad = Road(root, "CardRoad", inputs[0]->stackPoint->localPosition(), {0, 0.9f, 0});
        golden->goldenSprite = art.goldenBack;
    }
    return producer;
}

// --- items -----------------------------------------------------------------------------

template <class T> T* ItemRoot(FactoryArt& art, const char* name, Transform* parent, CollectableType type) {
    // Creates the part common to all items: layer, tag, type, trigger and bounds. The templates
    // then add the visible model as a child.
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(FactoryScene::kLooseItemLayer);
    go->SetTag("Collectable");
    auto* item = go->AddComponent<T>();
    item->collectableType = type;
    Vector3 s = art.SizeOf(type);
    // The trigger is larger than the item, by 0.2 in width and depth and 0.4 in height, so the
    // player touches it a little early. The bounds set next keep the true size.
    item->collider = Box(go, {s.x + 0.2f, s.y + 0.4f, s.z + 0.2f}, {}, true);
    item->bounds = engine::Bounds({}, s);
    return item;
}

// Registers one factory function per item type and sets the pool sizes. It must run before the
// manager's Prepare call in Build. A type missing from the layout's item list still has a
// template, but its pool size is not set here.
void MakeTemplates(const std::shared_ptr<FactoryArt>& art, Collectables::CollectableManager* manager) {
    std::weak_ptr<FactoryArt> weak = art;
    // The captured shared pointer is what keeps the meshes and materials alive once Build has
    // dropped its own. Capturing a plain reference would leave the template dangling.
    manager->collectableTemplates[CollectableType::Sample] = [art](Transform* parent) {
        auto* item = ItemRoot<Collectables::Collectable>(*art, "Sample", parent, CollectableType::Sample);
        Draw(*art, "Model", item->transform(), art->crate);
        return item->gameObject();
    };
    manager->collectableTemplates[CollectableType::Money] = [art](Transform* parent) {
        auto* item = ItemRoot<Collectables::Collectable>(*art, "Coin", parent, CollectableType::Money);
        Draw(*art, "Model", item->transform(), art->coin, {}, false);
        return item->gameObject();
    };
    manager->collectableTemplates[CollectableType::Card] = [art](Transform* parent) {
        auto* card = ItemRoot<IdleCard>(*art, "Card", parent, CollectableType::Card);
        // Starts with the first level's mesh. The renderer and the full list are both handed to
        // the card, so its look can change with its level without building another object.
        card->body = Draw(*art, "Model", card->transform(), art->cards.front());
        card->levelMeshes = art->cards;
        return card->gameObject();
    };
    manager->collectableTemplates[CollectableType::Monster] = [art](Transform* parent) {
        auto* figure = ItemRoot<IdleMonster>(*art, "Figure", parent, CollectableType::Monster);
        figure->renderer = Draw(*art, "Model", figure->transform(), art->figures.front());
        figure->levelMeshes = art->figures;
        // Both materials are handed over so the figure can be shown raw and then finished; the
        // shared opaque one is the finished look.
        figure->mat = art->kit.opaqueMaterial();
        figure->rawMat = art->rawFigure;
        return figure->gameObject();
    };
    // One function serves both merged types, which differ in component, item type and back mesh.
    // The golden card is used through the IdleCardMerged pointer, so the fields set below are the
    // same for both.
    auto merged = [art](Transform* parent, bool golden) {
        CollectableType type = golden ? CollectableType::GoldenCard : CollectableType::CardMerged;
        IdleCardMerged* card = golden ? ItemRoot<IdleGoldenCard>(*art, "GoldenCard", parent, type)
                                      : ItemRoot<IdleCardMerged>(*art, "MergedCard", parent, type);
        card->back = Draw(*art, "Back", card->transform(), golden ? art->goldenBack : art->backs.front());
        card->front = Draw(*art, "Front", card->transform(), art->fronts.front(), {}, false);
        Vector3 s = art->SizeOf(type);
        card->name = art->kit.AddLabel("Name", card->transform(), "", 0.12f, {0, s.y * 0.6f, -s.z * 0.32f});
        card->name->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        return card->gameObject();
    };
    manager->collectableTemplates[CollectableType::CardMerged] = [merged](Transform* p) {
        return merged(p, false);
    };
    manager->collectableTemplates[CollectableType::GoldenCard] = [merged](Transform* p) {
        return merged(p, true);
    };
    // Indexing creates the pool entry if it is not there yet, so the loop needs no earlier setup
    // of the pools.
    for (const FactoryItem& i : art->layout->items)
        manager->collectablePools[i.type].poolSize = i.poolSize;
    (void)weak;
}

// --- the floor ---------------------------------------------------------------------------

void MakeFloor(FactoryArt& art, Transform* root, const FactoryLayout& f) {
    const float w = f.floorSize.x, d = f.floorSize.y;
    GameObject* floor = Object("Floor", root);
    // One unit thick with its centre at -0.5, so the walking surface is at exactly 0. It extends 4
    // units beyond the hall on each side.
    Box(floor, {w + 8.0f, 1.0f, d + 8.0f}, {0, -0.5f, 0}, false);
    auto tiles = art.kit.Cached(
        ArtKit::Key("FactoryFloor", static_cast<uint64_t>(w * 10), static_cast<uint64_t>(d * 10)), [&] {
            Mesh m("FactoryFloor");
            const Color a = Hex("#9DABC9"), b = Hex("#90A0C0");
            // Tiles are about 2 units wide and stretched to fill the hall exactly: a width of 13
            // gives 6 tiles of about 2.17. Their tops are at 0, and the yard slab's top is at
            // -0.07, so the two surfaces do not flicker against each other.
            const int nx = static_cast<int>(w / 2.0f), nz = static_cast<int>(d / 2.0f);
            for (int x = 0; x < nx; ++x)
                for (int z = 0; z < nz; ++z) {
                    float px = -w * 0.5f + (static_cast<float>(x) + 0.5f) * (w / static_cast<float>(nx));
                    float pz = -d * 0.5f + (static_cast<float>(z) + 0.5f) * (d / static_cast<float>(nz));
                    ArtKit::Add(
                        m,
                        MeshBuilder::Box({w / static_cast<float>(nx), 0.1f, d / static_cast<float>(nz)},
                                         (x + z) % 2 ? a : b),
                        {px, -0.05f, pz});
                }
            // The yard around the hall.
            ArtKit::Add(m, MeshBuilder::Box({w + 60.0f, 0.1f, d + 60.0f}, Hex("#6FB35A")), {0, -0.12f, 0});
            return m;
        });
    Draw(art, "Tiles", floor->transform(), tiles, {}, false);
    // Low walls with hazard stripes all round, the near side left open for the view.
    auto wall = [&](const char* name, Vector3 at, Vector3 size) {
        GameObject* go = Object(name, root, at);
        // The collider is 1.0 taller than the size passed in and raised by 0.5, so a 0.8 wall
        // blocks up to 1.4 while the drawn wall ends at 0.76.
        Box(go, size + Vector3(0, 1.0f, 0), {0, 0.5f, 0}, false);
        auto mesh = art.kit.Cached(
            ArtKit::Key("FactoryWall", static_cast<uint64_t>(size.x * 10),
                        static_cast<uint64_t>(size.z * 10)),
            [&] {
                Mesh m("Wall");
                ArtKit::Add(m, MeshBuilder::Box({size.x, 0.6f, size.z}, Hex("#8A93A8")), {0, 0.3f, 0});
                bool alongX = size.x > size.z;
                float len = alongX ? size.x : size.z;
                // Whole stripes of at least 0.6, widened to fill the length: 12.5 gives 20 stripes
                // of 0.625. They are 1.02 times as thick as the wall, so their faces stand out
                // from it.
                int n = static_cast<int>(len / 0.6f);
                for (int i = 0; i < n; ++i) {
                    float t = -len * 0.5f + (static_cast<float>(i) + 0.5f) * (len / static_cast<float>(n));
                    Color c = i % 2 ? Hex("#FFC83D") : Hex("#2B2D3A");
                    Vector3 p = alongX ? Vector3(t, 0.68f, 0) : Vector3(0, 0.68f, t);
                    Vector3 s = alongX ? Vector3(len / static_cast<float>(n), 0.16f, size.z * 1.02f)
                                       : Vector3(size.x * 1.02f, 0.16f, len / static_cast<float>(n));
                    ArtKit::Add(m, MeshBuilder::Box(s, c), p);
                }
                return m;
            });
        Draw(art, "Model", go->transform(), mesh);
    };
    // The far and near walls are 1.0 wider than the hall, which covers the 0.5 thickness of each
    // side wall and closes the corners.
    wall("WallFar", {0, 0, d * 0.5f + 0.25f}, {w + 1.0f, 0.8f, 0.5f});
    wall("WallLeft", {-w * 0.5f - 0.25f, 0, 0}, {0.5f, 0.8f, d});
    wall("WallRight", {w * 0.5f + 0.25f, 0, 0}, {0.5f, 0.8f, d});
    wall("WallNear", {0, 0, -d * 0.5f - 0.25f}, {w + 1.0f, 0.8f, 0.5f});
    // The hall's far side: a tall brick-red wall with windows and a loading door, so
    // the view past the truck ends in a building rather than an empty yard.
    {
        // The low far wall occupies the first 0.5 beyond the floor's edge. This one is also 0.5
        // thick, so a centre at 0.75 places it directly behind without overlap.
        GameObject* back = Object("HallWall", root, {0, 0, d * 0.5f + 0.75f});
        auto mesh = art.kit.Cached(ArtKit::Key("FactoryHallWall", static_cast<uint64_t>(w * 10)), [&] {
            Mesh m("HallWall");
            const float H = 4.2f, W = w + 2.0f;
            ArtKit::Add(m, MeshBuilder::Box({W, H, 0.5f}, Hex("#D9735B")), {0, H * 0.5f, 0});
            ArtKit::Add(m, MeshBuilder::Box({W + 0.2f, 0.35f, 0.7f}, Hex("#8A93A8")), {0, H + 0.15f, 0});
            ArtKit::Add(m, MeshBuilder::Box({W, 0.5f, 0.55f}, Hex("#B85A45")), {0, 0.25f, -0.02f});
            for (int i = 0; i < 6; ++i) {
                float x = -W * 0.5f + W * (static_cast<float>(i) + 0.5f) / 6.0f;
                // Leaves out the windows that would fall on the loading door. With a hall 20 wide,
                // W is 22 and the centres are at about 1.83, 5.5 and 9.17 on either side, so the
                // middle pair is skipped and four remain.
                if (std::fabs(x) < 2.2f) continue;
                ArtKit::Add(m, MeshBuilder::Box({1.3f, 1.1f, 0.1f}, Hex("#F4F4F4")), {x, 2.7f, -0.26f});
                ArtKit::Add(m, MeshBuilder::Box({1.1f, 0.9f, 0.1f}, Hex("#8FD3FF")), {x, 2.7f, -0.3f});
            }
            // The loading door behind the truck, with hazard stripes.
            ArtKit::Add(m, MeshBuilder::Box({3.6f, 3.2f, 0.1f}, Hex("#5C6A8A")), {0, 1.6f, -0.26f});
            for (int i = 0; i < 8; ++i)
                ArtKit::Add(m, MeshBuilder::Box({3.4f, 0.06f, 0.1f}, Hex("#7D8AA8")),
                            {0, 0.3f + 0.36f * i, -0.32f});
            // Eight pieces of 0.45 make 3.6, the width of the door. The first centre is -1.8 +
            // 0.225 = -1.575.
            for (int i = 0; i < 8; ++i)
                ArtKit::Add(m,
                            MeshBuilder::Box({0.45f, 0.25f, 0.12f}, i % 2 ? Hex("#FFC83D") : Hex("#2B2D3A")),
                            {-1.575f + 0.45f * static_cast<float>(i), 3.32f, -0.3f});
            return m;
        });
        Draw(art, "Model", back->transform(), mesh);
    }
    // Trees round the yard.
    for (int i = 0; i < 10; ++i) {
        // Even indices go left and odd ones right, and i / 2 gives five rows on each side. With a
        // depth of 18 the rows are 4 apart, from z = -7.5 to 8.5. The remainder by 3 varies the
        // distance from the hall so the rows look less regular.
        float side = i % 2 ? 1.0f : -1.0f;
        float z = -d * 0.5f + 1.5f + static_cast<float>(i / 2) * (d / 4.5f);
        GameObject* tree = engine::PropBuilder::Build(
            art.kit, i % 3 ? engine::PropBuilder::Kind::TreeRound : engine::PropBuilder::Kind::TreePine, root,
            static_cast<uint32_t>(i));
        tree->transform()->SetLocalPosition(
            {side * (w * 0.5f + 2.2f + static_cast<float>(i % 3) * 0.8f), 0, z});
    }
    // Walkways: yellow lines along the paths.
    for (size_t i = 0; i < f.paths.size(); ++i) {
        const FactoryPath& p = f.paths[i];
        Vector3 dir = p.to - p.from;
        float len = dir.magnitude();
        // A path with almost no length has no usable direction, so it is dropped before the vector
        // is normalised.
        if (len < 0.01f) continue;
        GameObject* go = Object("Walkway", root, (p.from + p.to) * 0.5f);
        // The mesh is built with its length along z and turned to match the path, so paths of
        // equal length and width share one mesh whatever way they run.
        go->transform()->SetLocalRotation(Quaternion::LookRotation(dir.normalized()));
        auto mesh = art.kit.Cached(
            ArtKit::Key("FactoryWalk", static_cast<uint64_t>(len * 10), static_cast<uint64_t>(p.width * 10)),
            [&] {
                Mesh m("Walkway");
                ArtKit::Add(m, MeshBuilder::Box({p.width, 0.012f, len}, Hex("#7E8BA8")), {0, 0.006f, 0});
                for (float s : {-1.0f, 1.0f})
                    ArtKit::Add(m, MeshBuilder::Box({0.08f, 0.02f, len}, Hex("#FFD23F")),
                                {s * (p.width * 0.5f - 0.04f), 0.01f, 0});
                return m;
            });
        Draw(art, "Model", go->transform(), mesh, {}, false);
    }
    for (const FactoryDecor& dcor : f.decor) {
        GameObject* go = nullptr;
        if (dcor.kind == "Shelf") {
            go = Object("Shelf", root, dcor.position);
            // The key has no size in it because the shelf's dimensions are fixed, so all shelves
            // share one mesh.
            auto mesh = art.kit.Cached(ArtKit::Key("FactoryShelf"), [] {
                Mesh m("Shelf");
                const Color frame = Hex("#5C6A8A");
                for (float x : {-0.7f, 0.7f})
                    for (float z : {-0.3f, 0.3f})
                        ArtKit::Add(m, MeshBuilder::Box({0.08f, 1.6f, 0.08f}, frame), {x, 0.8f, z});
                for (float y : {0.3f, 0.8f, 1.3f}) {
                    ArtKit::Add(m, MeshBuilder::Box({1.5f, 0.06f, 0.7f}, Hex("#8C9BB8")), {0, y, 0});
                    ArtKit::Add(m, MeshBuilder::Box({0.35f, 0.3f, 0.35f}, Hex("#C98A4B")),
                                {-0.4f, y + 0.18f, 0});
                    ArtKit::Add(m, MeshBuilder::Box({0.3f, 0.25f, 0.3f}, Hex("#E0A86A")),
                                {0.3f, y + 0.16f, 0.05f});
                }
                return m;
            });
            Draw(art, "Model", go->transform(), mesh);
            Box(go, {1.6f, 1.6f, 0.8f}, {0, 0.8f, 0}, false);
        } else {
            // Crate is the fallback, so a decor kind not named below still appears, as a crate.
            engine::PropBuilder::Kind kind = engine::PropBuilder::Kind::Crate;
            if (dcor.kind == "Barrel")
                kind = engine::PropBuilder::Kind::Barrel;
            else if (dcor.kind == "TrafficCone")
                kind = engine::PropBuilder::Kind::TrafficCone;
            else if (dcor.kind == "Bush")
                kind = engine::PropBuilder::Kind::Bush;
            else if (dcor.kind == "LampPost")
                kind = engine::PropBuilder::Kind::LampPost;
            go = engine::PropBuilder::Build(art.kit, kind, root,
                                            static_cast<uint32_t>(dcor.position.x * 7 + dcor.position.z));
            go->transform()->SetLocalPosition(dcor.position);
            // One solid box size is used for all of these props, whatever their shape.
            Box(go, {0.7f, 1.0f, 0.7f}, {0, 0.5f, 0}, false);
        }
        // Applied after both branches, so shelves and props take the layout's rotation in the same
        // way.
        go->transform()->SetLocalRotation(Quaternion::Euler(0, dcor.rotation, 0));
    }
}

// The truck is modelled with its length along x and the cab at +x. The mesh is cached under a
// fixed key, and the solid box is added to each truck separately.
GameObject* MakeTruck(FactoryArt& art, Transform* parent, Vector3 at) {
    GameObject* truck = Object("TruckBody", parent, at);
    auto mesh = art.kit.Cached(ArtKit::Key("FactoryTruck"), [] {
        Mesh m("Truck");
        const Color body = Hex("#FF5A4E"), dark = Hex("#2B2D3A"), glass = Hex("#9FD8FF");
        ArtKit::Add(m, MeshBuilder::Box({5.2f, 0.35f, 2.2f}, dark), {0, 0.55f, 0});
        ArtKit::Add(m, MeshBuilder::RoundedBox({3.9f, 0.3f, 2.3f}, 0.05f, Hex("#E8ECF4")),
                    {-0.55f, 0.88f, 0});
        for (float z : {-1.1f, 1.1f})
            ArtKit::Add(m, MeshBuilder::Box({3.9f, 0.45f, 0.1f}, body), {-0.55f, 1.2f, z});
        ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.45f, 2.3f}, body), {-2.45f, 1.2f, 0});
        ArtKit::Add(m, MeshBuilder::RoundedBox({1.3f, 1.5f, 2.2f}, 0.15f, body), {2.0f, 1.4f, 0});
        ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.6f, 1.8f}, glass), {2.66f, 1.7f, 0});
        ArtKit::Add(m, MeshBuilder::Box({1.0f, 0.5f, 0.1f}, glass), {2.0f, 1.75f, -1.11f});
        // Three axles with a wheel on each side. The quarter turn about x lays the cylinder's axis
        // along z, and the centre height equals the radius of 0.42, so the wheels touch the
        // ground.
        for (float x : {-1.6f, 0.4f, 2.0f})
            for (float z : {-1.05f, 1.05f})
                ArtKit::Add(m, MeshBuilder::Cylinder(0.42f, 0.3f, dark, 16), {x, 0.42f, z}, {90, 0, 0});
        return m;
    });
    Draw(art, "Model", truck->transform(), mesh);
    Box(truck, {5.4f, 2.2f, 2.4f}, {0, 1.1f, 0}, false);
    return truck;
}

} // namespace

// Creates the factory and returns its controller, which lives on the root object. Positions in the
// layout are local to that root, so moving the origin moves the whole factory. Components are
// created first and linked right after, since many of them refer to one another.
ArcadeIdleController* FactoryScene::Build(const FactoryLayout& f) {
    std::shared_ptr<FactoryArt> art = MakeArt(f);
    GameObject* root = GameObject::Create(kName);
    root->transform()->SetPosition(f.origin);
    Transform* r = root->transform();

    // The joystick first, so the player reads this frame's deflection.
    auto* joystick = Object("Joystick", r)->AddComponent<Joystick>();

    auto* manager = Object("CollectableManager", r)->AddComponent<Collectables::CollectableManager>();
    MakeTemplates(art, manager);
    auto* controller = root->AddComponent<ArcadeIdleController>();
    controller->joystick = joystick;

    MakeFloor(*art, r, f);

    // The player.
    GameObject* player = Object("ArcadePlayer", r, f.playerStart);
    player->SetTag("Player");
    auto* mover = player->AddComponent<engine::CharacterController>();
    mover->SetRadius(0.38f);
    mover->SetHeight(1.4f);
    // A height of 1.4 centred at 0.72 puts the bottom of the capsule at 0.02, just clear of the
    // floor.
    mover->SetCenter({0, 0.72f, 0});
    auto* movement = player->AddComponent<ArcadePlayerController>();
    auto* contacts = player->AddComponent<ArcadePlayerCollisionHandler>();
    auto* reference = player->AddComponent<PlayerReferenceHandler>();
    // The carrier is a child of the player, so the carried stack follows and turns with the body.
    // Its offset along -z keeps the stack clear of the player's centre.
    GameObject* carrierObject = Object("Carrier", player->transform(), {0, 0.85f, -0.55f});
    auto* carrier = carrierObject->AddComponent<ArcadePlayerCarrier>();
    auto* save = carrierObject->AddComponent<PlayerCarrySave>();
    carrier->playerCarrySave = save;
    carrier->player = player->transform();
    GameObject* sparkle = Object("CoinSparkle", player->transform(), {0, 1.0f, 0});
    auto* particles = sparkle->AddComponent<engine::ParticleSystem>();
    particles->main.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
    particles->main.startSize = {0.06f, 0.12f};
    particles->main.startLifetime = {0.25f, 0.4f};
    particles->main.startSpeed = {1.0f, 2.0f};
    particles->main.loop = false;
    particles->main.duration = 0.3f;
    // Does not start by itself, and with the steady rate at zero it emits solely from the burst.
    // The carrier receives the system and has to play it.
    particles->main.playOnAwake = false;
    particles->main.maxParticles = 16;
    // In world space the sparkles stay where they appeared while the player walks on.
    particles->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts.push_back({0.0f, 10, 1, 0.01f, 1.0f});
    particles->shape.shapeType = engine::ParticleSystem::ShapeType::Sphere;
    particles->shape.radius = 0.3f;
    particles->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    carrier->moneyCollectParticle = particles;
    movement->characterController = mover;
    movement->arcadePlayerCarrier = carrier;
    movement->arcadeIdleController = controller;
    contacts->playerController = movement;
    contacts->arcadePlayerCarrier = carrier;
    reference->arcadePlayerCarrier = carrier;
    engine::CharacterBuilder::Options options;
    options.name = "Body";
    engine::CharacterParts parts =
        engine::CharacterBuilder::Build(art->kit, art->worker, player->transform(), options);
    auto* animation = player->AddComponent<ArcadePlayerAnimationController>();
    animation->playerController = movement;
    animation->arcadePlayerCarrier = carrier;
    // If the builder returns no root, the animation controller is left without an animator here.
    if (parts.root) animation->animator = parts.root->AddComponent<engine::Animator>(art->player);
    controller->player = player->transform();
    controller->arcadePlayerController = movement;

    // The start pile, by the player's start.
    controller->startCollection =
        MakeCollectPoint(*art, "StartPile", r, f.startPile, CollectableType::Sample, Hex("#7CF0FF"));
    art->kit.AddLabel("StartLabel", r, "SAMPLES", 0.45f, f.startPile.position + Vector3(0.6f, 0.05f, -0.55f))
        ->transform()
        ->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));

    // Machines, fed in the order the layout gives.
    CardProducer* card = nullptr;
    ModelProducer* model = nullptr;
    std::vector<ProducerBase*> producers;
    // Producers are collected first and linked in the loops below, so a merge machine may come
    // before the card and model machines in the layout.
    for (const FactoryMachine& m : f.machines)
        producers.push_back(MakeMachine(*art, r, m, card, model));
    for (ProducerBase* p : producers)
        if (auto* merge = dynamic_cast<MergeCardProducer*>(p)) {
            // Either pointer stays null when the layout has no machine of that kind.
            merge->cardProducer = card;
            merge->modelProducer = model;
        }
    for (ProducerBase* p : producers)
        if (auto* golden = dynamic_cast<GoldenCardProducer*>(p)) {
            GameObject* pad = Object("GoldenPad", r, f.goldenPad);
            auto* activator = pad->AddComponent<GoldenCardActivator>();
            activator->goldenCardProducer = golden;
            Box(pad, {1.4f, 1.2f, 1.4f}, {0, 0.6f, 0}, true);
            // The visible parts are on a child, apart from the trigger and the activator component
            // on the pad itself, so hiding the mark does not switch the pad off.
            GameObject* mark = Object("Mark", pad->transform());
            Draw(*art, "Pad", mark->transform(),
                 PadMesh(*art, {1.3f, 0, 1.3f}, Hex("#FFE27A"), Hex("#E8A317")), {}, false);
            art->kit.AddLabel("Label", mark->transform(), "GOLD", 0.4f, {0, 0.05f, 0})
                ->transform()
                ->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
            activator->activator = mark;
        }

    // Sellers and the truck.
    for (const FactorySeller& s : f.sellers) {
        GameObject* go = Object(s.name.c_str(), r, s.position);
        go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, s.rotation, 0.0f));
        SellArea* seller = nullptr;
        // A truck is a kind of SellArea with extra parts. Both branches leave the result in
        // seller, and the setup after them is common to stalls and trucks.
        if (s.isTruck) {
            auto* truck = go->AddComponent<TruckSell>();
            truck->truck = MakeTruck(*art, go->transform(), {0, 0, 2.7f})->transform();
            // The load stacks belong to the seller's object, not to the truck body, so moving the
            // body does not by itself carry them along.
            truck->sellCollectPointCard =
                MakeDropOff(*art, "LoadCard", go->transform(), s.loadCard, CollectableType::Card, 0, false);
            truck->sellCollectPointMonster = MakeDropOff(*art, "LoadMonster", go->transform(), s.loadMonster,
                                                         CollectableType::Monster, 0, false);
            truck->yCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.2f}, {1.0f, 0.0f}});
            seller = truck;
        } else {
            seller = go->AddComponent<SellArea>();
            auto stall = art->kit.Cached(ArtKit::Key("FactoryStall"), [] {
                Mesh m("Stall");
                ArtKit::Add(m, MeshBuilder::RoundedBox({1.6f, 0.8f, 0.7f}, 0.06f, Hex("#6BD66B")),
                            {0, 0.4f, 0.85f});
                for (float x : {-0.75f, 0.75f})
                    ArtKit::Add(m, MeshBuilder::Box({0.08f, 1.9f, 0.08f}, Hex("#F4F4F4")), {x, 0.95f, 1.1f});
                for (int i = 0; i < 6; ++i)
                    ArtKit::Add(
                        m, MeshBuilder::Box({0.28f, 0.06f, 0.9f}, i % 2 ? Color::white() : Hex("#FF5A6E")),
                        {-0.7f + 0.28f * static_cast<float>(i), 1.9f, 0.9f}, {12, 0, 0});
                return m;
            });
            Draw(*art, "Stall", go->transform(), stall);
            art->kit.AddLabel("Label", go->transform(), "MARKET", 0.4f, {0, 2.2f, 0.9f})
                ->transform()
                ->SetLocalRotation(Quaternion::Euler(40.0f, 0.0f, 0.0f));
        }
        for (CollectableType t : s.buys)
            seller->requestedItems.push_back({t, 1});
        seller->collectYCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}});
        seller->quad = Object("Quad", go->transform(), {0, 0.1f, s.isTruck ? 1.6f : 0.85f})->transform();
        if (s.isTruck) seller->quad = Object("Quad", go->transform(), {1.8f, 1.3f, 1.9f})->transform();
        // The layout gives the size as width and depth, so its y goes to z. The trigger is on the
        // seller's own object and exactly as large as the drawn pad, without the margin used at
        // the stacks.
        Box(go, {s.size.x, 1.2f, s.size.y}, {0, 0.6f, 0}, true);
        Draw(*art, "Pad", go->transform(),
             PadMesh(*art, {s.size.x, 0, s.size.y}, Hex("#CFF5CF"), Hex("#3FB950")), {}, false);
        art->kit.AddLabel("Sell", go->transform(), "SELL", 0.45f, {0, 0.05f, 0})
            ->transform()
            ->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        // The coins use an ordinary collect point, so money is picked up through the same kind of
        // zone as items from a machine.
        seller->collectableStackPoint = MakeCollectPoint(*art, "Coins", go->transform(), s.coinStack,
                                                         CollectableType::Money, Hex("#FFC83D"));
    }

    // Dispensers: a hopper that drops an item onto its tray now and then.
    for (const FactorySpawner& sp : f.spawners) {
        GameObject* go = Object(sp.name.c_str(), r, sp.position);
        auto* producer = go->AddComponent<CollectableProducer>();
        Vector3 item = art->SizeOf(sp.type);
        // A dispenser holds its own stack fields, so the zone below is built by hand with the same
        // margins as MakeCollectPoint.
        Layout(producer, sp.stack);
        producer->collectableType = sp.type;
        producer->productionDuration = sp.productionDuration;
        producer->stackPoint = StackPointOf(go, sp.stack, item);
        producer->createPoint = Object("Mouth", go->transform(), {0, 1.4f, 0.9f})->transform();
        Vector3 area = StackArea(sp.stack, item);
        Vector3 centre = sp.stack.position + Vector3(area.x * 0.5f, 0.0f, area.z * 0.5f);
        GameObject* zone = Object("Zone", go->transform(), centre);
        zone->SetLayer(kPickUpZoneLayer);
        zone->SetTag("CollectableProducer");
        Box(zone, {area.x + 0.9f, 1.2f, area.z + 0.9f}, {0, 0.6f, 0}, true);
        Draw(*art, "Pad", zone->transform(),
             PadMesh(*art, {area.x + 0.5f, 0, area.z + 0.5f}, Hex("#DDE3F0"), Hex("#7CF0FF")), {}, false);
        auto hopper = art->kit.Cached(ArtKit::Key("FactoryHopper"), [] {
            Mesh m("Hopper");
            ArtKit::Add(m, MeshBuilder::RoundedBox({1.2f, 1.1f, 1.0f}, 0.08f, Hex("#3FB9C8")),
                        {0, 0.55f, 1.1f});
            ArtKit::Add(m, MeshBuilder::Cone(0.75f, 0.8f, Hex("#2A8FA0"), 16), {0, 1.5f, 1.1f}, {180, 0, 0});
            ArtKit::Add(m, MeshBuilder::Box({0.5f, 0.2f, 0.5f}, Hex("#2B2D3A")), {0, 1.2f, 0.55f},
                        {-30, 0, 0});
            ArtKit::Add(m, MeshBuilder::Sphere(0.14f, Hex("#7CF0FF"), 10, 8), {0, 1.95f, 1.1f});
            return m;
        });
        Draw(*art, "Model", go->transform(), hopper);
        // The solid box covers the hopper, which stands 1.1 behind the tray's origin, and leaves
        // the tray side open to walk on.
        Box(go, {1.2f, 1.6f, 1.0f}, {0, 0.8f, 1.1f}, false);
    }

    // Samples lying about for the first visit: walk into them to pick them up.
    manager->Prepare();
    for (const FactoryLooseItem& loose : f.looseItems) {
        Collectables::Collectable* item = manager->GetFromPool(loose.type);
        // An item the pool cannot supply is skipped and the rest are still placed.
        if (!item) continue;
        item->transform()->SetParent(r, false);
        // Items are centred on their origin, so half the height is added to rest them on the
        // floor: a 0.4 high item is raised by 0.2.
        item->transform()->SetLocalPosition(loose.position + Vector3(0, art->SizeOf(loose.type).y * 0.5f, 0));
    }

    FactoryUpgradesScene::Build(f, r, controller);
    // Building sites, their reveal order and the sellers' price boards.
    FactorySiteContent::Build(f, r);
    // The first-visit guide (its steps may watch the sites) and the reward offers.
    FactoryGuidesScene::Build(f, r);

    // The camera rig's factory view frames the player as the layout says.
    if (GameManager* gm = GameManager::Instance;
        gm && gm->gameplayController && gm->gameplayController->cameraController)
        if (engine::VirtualCamera* cam = gm->gameplayController->cameraController->arcadeIdleCamera) {
            // Reached when the game manager, its gameplay controller, the camera controller and
            // the factory camera are all present. Otherwise the factory is still built and the
            // camera settings are left alone.
            cam->followSettings.followOffset = f.camera.offset;
            // World space keeps the offset fixed as the player turns, so the view does not swing
            // round with the character.
            cam->followSettings.bindingMode = engine::VirtualCamera::BindingMode::WorldSpace;
            cam->followSettings.damping = {f.camera.damping, f.camera.damping, f.camera.damping};
            cam->lens.fieldOfView = f.camera.fieldOfView;
            cam->aim.trackedObjectOffset = {0, 0.5f, 1.5f};
        }
    return controller;
}

} // namespace Game
