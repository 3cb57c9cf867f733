/*
 * Prepares the meshes and materials of the road world and hands out prefabs, functions that stamp
 * a finished object under a given parent. The constructor fills one shared Art and builds the
 * prefabs around it; each prefab that draws from it holds a reference, so the meshes live as long
 * as a prefab does. Costly meshes such as turn roads, the finish road and merged scenery are made
 * at the first stamp and then shared. Stage and arena prefabs point into the content, which must
 * therefore outlive them. The monster catalogue has to be set before stages with cards or
 * attackers are stamped.
 */
#include "content/LevelTemplates.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "art/PropBuilder.h"
#include "common/CollectableController.h"
#include "common/TransparencyController.h"
#include "content/CardTemplates.h"
#include "content/FinishStage.h"
#include "content/LevelDressing.h"
#include "content/RoadLayers.h"
#include "content/RoadObjectMarker.h"
#include "content/RunnerArt.h"
#include "game/battle/AttackerController.h"
#include "game/battle/CardStageController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowerCreationData.h"
#include "game/battle/MonstersData.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Stage.h"
#include "game/progression/MonsterUnlocker.h"
#include "game/progression/UpgradableMonsterController.h"
#include "game/runner/InGameTutorialController.h"
#include "game/runner/MysteryGateController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/PlatformController.h"
#include "game/runner/PlayerAnimationController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "game/runner/RoadMeshController.h"
#include "game/runner/SpeedArea.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/spline/SplineMesh.h"

namespace Game {

using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::PropBuilder;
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

// Position and scale are local, so a scaled parent also scales the visual. The renderer sits on
// the returned object itself, where callers fetch it to turn off shadows.
GameObject* Visual(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Vector3 position = {},
                   Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(mesh, material);
    return go;
}

// The centre is local and defaults to the object's origin. Objects that stand on the ground pass
// half their height as y, while objects placed by their middle leave it out.
engine::BoxCollider* Trigger(GameObject* go, Vector3 size, Vector3 center = {}) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(size);
    box->SetCenter(center);
    return box;
}

// The road surface's colour before any arena paints it.
const Color kDefaultRoadColor(0.68f, 0.5f, 0.34f, 1.0f);
// The obstacles' body colour before any arena paints it.
const Color kDefaultObstacleColor(0.85f, 0.33f, 0.31f, 1.0f);

// An obstacle model in two submeshes: the body (light, shaded by height) takes the arena's obstacle
// colour from its material; the trim keeps its own colours in the art material.
Mesh ObstacleModel(const char* name, Mesh body, const Mesh& trim) {
    Mesh m = std::move(body);
    m.SetName(name);
    // Taken before the trim is appended, because this count is where the two submeshes divide.
    const auto bodyCount = static_cast<uint32_t>(m.indices().size());
    MeshBuilder::Append(m, trim, engine::Matrix4x4::identity());
    // Shading comes after the append, so the trim's vertices receive it too.
    ArtKit::ShadeByHeight(m, 0.8f, 1.04f);
    // Each entry is a start and a length in the index list. With 300 body indices out of 420 in
    // total, the parts are {0, 300} and {300, 120}.
    const engine::SubMesh parts[] = {{0, bodyCount},
                                     {bodyCount, static_cast<uint32_t>(m.indices().size()) - bodyCount}};
    m.SetSubMeshes(parts);
    m.RecalculateBounds();
    return m;
}

// The road look of a cross-section: lane marks and red-and-white kerbs along
// both edges (the surface takes the road material's colour).
engine::RoadLook RoadLookOf(const RoadProfile& p) {
    engine::RoadLook look;
    look.width = p.width;
    look.thickness = p.thickness;
    look.curbA = Color(0.85f, 0.18f, 0.2f, 1.0f);
    look.curbB = Color::white();
    look.curbs = true;
    look.laneMarks = true;
    return look;
}

// A child of `parent` named `name` at a local pose, to hang an art-kit model under.
GameObject* Holder(const char* name, Transform* parent, Vector3 position = {},
                   Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    return go;
}

// A small deterministic hash for scenery placement.
uint32_t Mix(uint32_t a, uint32_t b) {
    // Unsigned arithmetic wraps in a defined way, so the same inputs give the same value on every
    // run. Changing a constant moves the scenery and the brick shades.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Maps the low 16 bits to 0 to 1, both ends included: 0 gives 0 and 0xFFFF gives 1.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// 32-bit FNV-1a. Unlike std::hash its result is fixed by the algorithm, so a stage name seeds the
// same scenery with any standard library. The cast to an unsigned byte keeps non-ASCII characters
// from being sign-extended where char is signed.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Sets up one of two behaviours: a steady glow when loop is true, which ignores burst, or a single
// puff that falls under gravity.
engine::ParticleSystem* MakeEffect(GameObject* go, Color color, int burst, float speed, float size,
                                   float lifetime, bool loop = false) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.loop = loop;
    ps->main.duration = loop ? 1.0f : 0.5f;
    // Lifetime, speed and size are ranges below the given maximum, so particles differ: a lifetime
    // of 0.6 spreads over 0.42 to 0.6 seconds.
    ps->main.startLifetime = {lifetime * 0.7f, lifetime};
    ps->main.startSpeed = {speed * 0.5f, speed};
    ps->main.startSize = {size * 0.6f, size};
    ps->main.startColor = color;
    ps->main.gravityModifier = loop ? 0.0f : 0.6f;
    // A glow starts by itself; a puff waits until it is told to play, so creating one shows
    // nothing.
    ps->main.playOnAwake = loop;
    // A puff of 14 gets room for 18. The glow emits 3 a second, and with the money pile's 1.2
    // second lifetime about 4 are alive, under the cap of 6.
    ps->main.maxParticles = loop ? 6 : burst + 4;
    // Local space lets a glow travel with its object, while world space leaves a puff where it
    // went off even if its object is moved afterwards.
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

// The state shared by the prefabs, held through shared pointers in their lambdas. Part of it is
// filled by the constructor and part on first use, so stamping an object can still change it.
struct LevelTemplates::Art {
    std::shared_ptr<ArtKit> kit = std::make_shared<ArtKit>();
    // Per road profile: the surface (white, tinted by `road`) and the trim (kerbs, marks, rails).
    std::vector<PropBuilder::RoadTileParts> roads;
    // The length of one road piece per profile, at the same index as in roads; the constructor
    // pushes to both together.
    std::vector<float> roadPieces;
    std::shared_ptr<Mesh> cube, speedArrows, finishStripe, ground, cylinder, cone, sphere, cardBody;
    // Obstacle models: the body as submesh 0 (in `obstacle`), the trim as submesh 1.
    std::shared_ptr<Mesh> pillar, wall, barrier;
    std::shared_ptr<Material> card;
    std::shared_ptr<engine::AnimatorController> runnerMoves;
    engine::CharacterLook runnerLook;
    // Stays in use when the content has no arenas; otherwise the constructor replaces it with the
    // first arena's colour.
    Color groundColor = Hex("#52A03A");
    float finishLength = 24.0f;
    std::shared_ptr<Mesh> finishRoad; // extruded once, on first use
    // Null until SetMonstersManager is called, and not owned here. Prefabs read it when they
    // stamp, not when they are made.
    MonstersManager* monstersManager = nullptr;
    // Model meshes taken from the art kit's builders on first use, by key.
    std::vector<std::pair<uint32_t, std::shared_ptr<Mesh>>> modelMeshes;

    const std::shared_ptr<Material>& art() const { return kit->opaqueMaterial(); }
    // The road surface's own copy of the art material, so its colour can be set apart from
    // the props and from the road's kerbs and marks.
    std::shared_ptr<Material> road;
    // Lays road profile 0 along `extruder`: the surface as submesh 0, the trim as submesh 1.
    void AddRoadChannels(engine::SplineMesh& extruder) const {
        // The channel order fixes the submesh order that AddRoadRenderer relies on. Spacing equals
        // the piece length, so the pieces follow each other along the spline. The channels take
        // plain pointers to meshes owned by roads.
        extruder.AddChannel(roads.front().surface.get()).spacing = roadPieces.front();
        extruder.AddChannel(roads.front().trim.get()).spacing = roadPieces.front();
    }
    // Draws an extruded road: the surface in the road material, the trim in the art material.
    engine::MeshRenderer* AddRoadRenderer(GameObject* go, std::shared_ptr<Mesh> mesh) const {
        auto* renderer = go->AddComponent<engine::MeshRenderer>(std::move(mesh), road);
        // The list follows the submesh order, road surface then trim. Swapping the two would tint
        // the kerbs and leave the surface unpainted.
        renderer->SetSharedMaterials({road, art()});
        renderer->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
        return renderer;
    }
    // The ground's own copy of the art material, in the arena's colour.
    std::shared_ptr<Material> groundMaterial;
    // The obstacles' bodies share this copy of the art material, in the arena's colour.
    std::shared_ptr<Material> obstacle;
    engine::MeshRenderer* AddObstacleRenderer(GameObject* go, const std::shared_ptr<Mesh>& mesh) const {
        auto* renderer = go->AddComponent<engine::MeshRenderer>(mesh, obstacle);
        // Same order as ObstacleModel's submeshes: the body takes the arena's colour and the trim
        // keeps its own.
        renderer->SetSharedMaterials({obstacle, art()});
        return renderer;
    }
    // Road objects the runner has passed turn to this.
    std::shared_ptr<Material> seeThrough;
    const std::shared_ptr<Mesh>& ModelMesh(uint32_t key, const std::function<GameObject*()>& build);
    const std::shared_ptr<Mesh>& PropMesh(PropBuilder::Kind kind, uint32_t variant = 0);
    // Keys of ModelMesh entries that are not PropBuilder kinds.
    static constexpr uint32_t kMoneyPileKey = 0x1000u, kKeyKey = 0x1001u;
};

// Returns the cached mesh for key, building the model if this is the first request. The reference
// points into a growing vector, so use or copy it before the next call that may add an entry.
const std::shared_ptr<Mesh>& LevelTemplates::Art::ModelMesh(uint32_t key,
                                                            const std::function<GameObject*()>& build) {
    for (const auto& [k, mesh] : modelMeshes)
        if (k == key) return mesh;
    // Build the model once, keep its (first) mesh and drop the object: placed as a single
    // renderer, a stage object costs one game object however its model is put together.
    GameObject* go = build();
    std::shared_ptr<Mesh> mesh;
    std::vector<engine::MeshRenderer*> renderers;
    go->GetComponentsInChildren(renderers, true);
    // Blob shadow meshes are skipped, as otherwise a model whose shadow is listed first would be
    // drawn as its shadow.
    for (engine::MeshRenderer* r : renderers)
        if (r->mesh && r->mesh != kit->shadowMesh()) {
            mesh = r->mesh;
            break;
        }
    engine::Object::Destroy(go);
    // A model without a usable mesh becomes a cube, so callers get something to draw and the cache
    // holds no null.
    if (!mesh) mesh = cube;
    modelMeshes.emplace_back(key, mesh);
    return modelMeshes.back().second;
}

const std::shared_ptr<Mesh>& LevelTemplates::Art::PropMesh(PropBuilder::Kind kind, uint32_t variant) {
    // Packs kind and variant into one number: kind 5 with variant 7 gives 5 * 16 + 7 % 3 = 81.
    // Variants 1, 4 and 7 share an entry, so whichever is asked for first decides the mesh.
    uint32_t key = static_cast<uint32_t>(kind) * 16u + variant % 3u;
    return ModelMesh(key, [&] { return PropBuilder::Build(*kit, kind, nullptr, variant); });
}

// The order matters: road profiles, meshes and materials come first, then the stage prefabs, then
// the arena prefabs that the finish stage is built from. The content is not copied into the
// prefabs, so it has to outlive them.
LevelTemplates::LevelTemplates(const GameContent& content)
    : _content(content), _art(std::make_shared<Art>()) {
    Art& a = *_art;
    ArtKit& kit = *a.kit;
    const EnvironmentContent& env = content.environment;
    // A copy, so that a default profile can be added without touching the content.
    std::vector<RoadProfile> profiles = env.roadMeshes;
    // Guarantees at least one road. AddRoadChannels uses the front entry and RoadMesh clamps to
    // the last one, and both would fail on an empty list.
    if (profiles.empty()) profiles.push_back(RoadProfile{"Flat"});
    for (const RoadProfile& p : profiles) {
        PropBuilder::RoadTileParts tile = PropBuilder::RoadTileSplit(kit, RoadLookOf(p), p.pieceLength);
        if (p.curbHeight > 0.0f) {
            // Raised profiles add a low rail along each edge, on top of the painted kerbs.
            auto railed = std::make_shared<Mesh>(*tile.trim);
            // The rails go into a copy, so the trim mesh returned by RoadTileSplit stays as it
            // was.
            railed->SetName("RailedRoadTrim");
            const Color rail(0.96f, 0.96f, 1.0f), foot(0.95f, 0.3f, 0.32f);
            for (int side = -1; side <= 1; side += 2) {
                // Half the rail's 0.18 m width is taken off, so its outer face is flush with the
                // road's edge: a 6 m road puts the centre at 2.91 and the face at 3.0.
                float x = static_cast<float>(side) * (p.width * 0.5f - 0.09f);
                ArtKit::Add(*railed, MeshBuilder::Box({0.18f, p.curbHeight, p.pieceLength}, foot),
                            {x, p.curbHeight * 0.5f, 0});
                // The cap is 0.08 m thick and centred 0.04 above the rail, so it rests exactly on
                // top, and at 0.22 m wide it overhangs by 0.02 on each side.
                ArtKit::Add(*railed, MeshBuilder::Box({0.22f, 0.08f, p.pieceLength}, rail),
                            {x, p.curbHeight + 0.04f, 0});
            }
            // The copied bounds do not include the rails, so they are worked out again.
            railed->RecalculateBounds();
            tile.trim = railed;
        }
        a.roads.push_back(tile);
        a.roadPieces.push_back(p.pieceLength);
    }
    a.finishLength = env.finishRoadLength;
    a.cube = Share(MeshBuilder::Box(Vector3::one()), "Cube");
    a.cylinder = Share(MeshBuilder::Cylinder(0.5f, 1.0f), "Cylinder");
    a.cone = Share(MeshBuilder::Cone(0.5f, 1.0f), "Cone");
    a.sphere = Share(MeshBuilder::Sphere(0.5f), "Sphere");
    a.cardBody = Share(MeshBuilder::RoundedBox({1.2f, 1.6f, 0.08f}, 0.06f), "CardBody");
    a.card = Paint("Card", Hex("#FAFAFA"));
    a.road = std::make_shared<Material>(*a.art());
    a.road->name = "Road";
    a.road->SetColor(kDefaultRoadColor);
    a.seeThrough = LevelDressing::SeeThroughMaterial(*a.art());

    // Obstacles. A stone pillar one metre across and tall, centred on its origin, with a pale band.
    a.pillar = a.kit->Cached(ArtKit::Key("LevelPillar"), [] {
        Mesh body, trim;
        const Color stone(0.96f, 0.95f, 0.97f), band(1.0f, 0.96f, 0.86f);
        // The base covers -0.5 to -0.36 and the shaft starts at -0.37, so they overlap by a
        // centimetre and leave no gap. The cap above mirrors this.
        ArtKit::Add(body, MeshBuilder::Cylinder(0.5f, 0.14f, ArtKit::Tone(stone, -0.15f), 18),
                    {0, -0.43f, 0});
        ArtKit::Add(body, MeshBuilder::Cylinder(0.4f, 0.74f, stone, 18), {0, 0, 0});
        ArtKit::Add(body, MeshBuilder::Cylinder(0.5f, 0.14f, stone, 18), {0, 0.43f, 0});
        // The band's radius of 0.43 is a little more than the shaft's 0.4, which keeps it visible
        // around the shaft.
        ArtKit::Add(trim, MeshBuilder::Cylinder(0.43f, 0.08f, band, 18), {0, 0.12f, 0});
        return ObstacleModel("Pillar", std::move(body), trim);
    });
    // A brick wall 2.1 m wide, 1.2 m tall and 0.5 m deep standing on its origin, with a pale coping.
    a.wall = a.kit->Cached(ArtKit::Key("LevelWall"), [] {
        Mesh body, trim;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 4; ++i) {
                // The middle row is shifted by half the 0.6 m brick spacing, so the joints do not
                // line up.
                const float off = row % 2 ? 0.3f : 0.0f;
                const float x = -0.9f + 0.6f * static_cast<float>(i) + off;
                // In the shifted row the fourth brick would sit at x = 1.2 and stick out of the
                // wall, so that row has three bricks.
                if (x > 1.0f) continue;
                // A grey between 0.86 and 1.0 picked by hash: bricks differ slightly but look the
                // same on each run, and the light tone leaves the arena's colour to the material.
                const float shade =
                    0.86f +
                    0.14f *
                        static_cast<float>(Mix(static_cast<uint32_t>(row), static_cast<uint32_t>(i)) % 100) /
                        99.0f;
                ArtKit::Add(
                    body, MeshBuilder::RoundedBox({0.56f, 0.36f, 0.5f}, 0.05f, Color(shade, shade, shade), 1),
                    {x, 0.2f + 0.4f * static_cast<float>(row), 0});
            }
        // The coping spans 1.14 to 1.2 m and the top bricks end at 1.18, so it sinks into them and
        // closes the wall at its full height.
        ArtKit::Add(trim, MeshBuilder::Box({2.1f, 0.06f, 0.54f}, Color(0.93f, 0.92f, 0.9f)), {0, 1.17f, 0});
        return ObstacleModel("Wall", std::move(body), trim);
    });
    // A road barrier 2.5 m wide and 0.9 m tall standing on its origin: posts and feet, and a beam
    // striped in the arena's colour and white.
    a.barrier = a.kit->Cached(ArtKit::Key("LevelBarrier"), [] {
        Mesh body, trim;
        const Color metal(0.72f, 0.74f, 0.78f), dark(0.26f, 0.27f, 0.32f);
        for (int side = -1; side <= 1; side += 2) {
            const float x = static_cast<float>(side) * 1.2f;
            ArtKit::Add(trim, MeshBuilder::Box({0.1f, 0.9f, 0.1f}, metal), {x, 0.45f, 0});
            ArtKit::Add(trim, MeshBuilder::Box({0.5f, 0.08f, 0.4f}, dark), {x, 0.04f, 0});
        }
        // Even sections go to the body and take the arena's colour; odd ones go to the trim and
        // stay white. The 0.45 m step equals the section width, so the beam has no gaps.
        for (int i = 0; i < 6; ++i)
            ArtKit::Add(i % 2 ? trim : body, MeshBuilder::Box({0.45f, 0.3f, 0.12f}, Color::white()),
                        {-1.125f + 0.45f * static_cast<float>(i), 0.75f, 0});
        return ObstacleModel("Barrier", std::move(body), trim);
    });
    // A see-through boost pad one metre square with three chevrons pointing along +Z.
    a.speedArrows = a.kit->Cached(ArtKit::Key("LevelSpeedPad"), [] {
        Mesh m("SpeedPad");
        // The alpha lies in the vertex colours, which is why the pad is drawn in the kit's glass
        // material and not in the opaque art material.
        ArtKit::Add(m, MeshBuilder::Plane({1.0f, 1.0f}, Color(0.25f, 0.85f, 1.0f, 0.45f)), {});
        const Color arrow(1.0f, 1.0f, 1.0f, 0.85f);
        for (int i = 0; i < 3; ++i) {
            float z = -0.28f + 0.28f * static_cast<float>(i);
            // Two arms turned 45 degrees in opposite directions meet in a point towards +Z. They
            // lie 0.004 above the pad so that the two planes do not flicker against each other.
            ArtKit::Add(m, MeshBuilder::Plane({0.08f, 0.34f}, arrow), {-0.11f, 0.004f, z}, {0, 45, 0});
            ArtKit::Add(m, MeshBuilder::Plane({0.08f, 0.34f}, arrow), {0.11f, 0.004f, z}, {0, -45, 0});
        }
        return m;
    });
    // A chequered finish strip one metre long, 0.6 m deep.
    a.finishStripe = a.kit->Cached(ArtKit::Key("LevelFinishStripe"), [] {
        Mesh m("FinishStripe");
        const int columns = 10;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < columns; ++i) {
                // Adding row and column gives neighbours opposite colours both ways, so the second
                // row starts dark where the first starts white.
                Color c = (i + row) % 2 ? Color(0.12f, 0.12f, 0.16f) : Color::white();
                float x = -0.5f + (static_cast<float>(i) + 0.5f) / columns;
                ArtKit::Add(m, MeshBuilder::Box({1.0f / columns, 1.0f, 0.3f}, c),
                            {x, 0, -0.15f + 0.3f * static_cast<float>(row)});
            }
        return m;
    });

    // The first arena gives the starting colours of ground and obstacles; without arenas the
    // defaults are used.
    const ArenaRecord* arena = env.arenas.empty() ? nullptr : &env.arenas.front();
    if (arena) a.groundColor = GroundColorOf(*arena);
    // White, in its own material: the arena paints it.
    a.ground = Share(MeshBuilder::Plane({1600.0f, 1600.0f}, Color::white()), "Ground");
    a.groundMaterial = std::make_shared<Material>(*a.art());
    a.groundMaterial->name = "Ground";
    a.groundMaterial->SetColor(a.groundColor);
    a.obstacle = std::make_shared<Material>(*a.art());
    a.obstacle->name = "Obstacle";
    a.obstacle->SetColor(arena ? arena->obstacle : kDefaultObstacleColor);

    // The runner's stand-in: a cheerful round hero idling until the run starts.
    using Look = engine::CharacterLook;
    a.runnerLook.body = Look::Body::Round;
    a.runnerLook.head = Look::Head::Round;
    a.runnerLook.mouth = Look::Mouth::Smile;
    a.runnerLook.pattern = Look::Pattern::Belly;
    a.runnerLook.accessories = {Look::Accessory::EarsRound};
    a.runnerLook.primary = Hex("#4FA3FF");
    a.runnerLook.secondary = Hex("#FFF1D6");
    a.runnerLook.accent = Hex("#FFC83D");
    a.runnerLook.height = 1.5f;
    // Made from the same look the runner's body is built with below, so the clips address the
    // parts that body has. Change both together.
    a.runnerMoves =
        PlayerAnimationController::BuildController(engine::CharacterBuilder::PartsFor(a.runnerLook));

    // Each prefab keeps the address of its stage record, so the content's stage list must not
    // grow, shrink or move afterwards.
    for (const StageTemplate& stage : content.stageTemplates)
        BuildStage(stage);

    std::shared_ptr<Art> art = _art;
    std::vector<engine::Prefab> arenaScenery;
    for (int i = 0; i < static_cast<int>(env.arenas.size()); ++i)
        arenaScenery.push_back(ArenaTemplate(i));
    // Shared by every finish that gets stamped, together with the arena prefabs, which are moved
    // into it in arena order.
    auto finishStage = std::make_shared<FinishStage>(env, std::move(arenaScenery), a.art());
    _moneyPile = [art](Transform* parent) {
        GameObject* root = GameObject::Create("MoneyPile", parent);
        root->SetLayer(RoadLayers::LayerOf(RoadLayers::Collectable));
        auto* c = root->AddComponent<CollectableController>();
        // The box is 1 m tall and raised by half of that, so it starts at road level.
        c->colllider = Trigger(root, {1.2f, 1.0f, 1.2f}, {0, 0.5f, 0});
        const std::shared_ptr<Mesh>& pile =
            art->ModelMesh(Art::kMoneyPileKey, [&] { return PropBuilder::BuildMoneyPile(*art->kit, 6); });
        // The visible pile is a child separate from the root that holds the trigger, so it can be
        // moved or hidden on its own. The blob shadow hangs under it and follows.
        c->collectable =
            Visual("Pile", root->transform(), pile, art->art(), {}, {1.5f, 1.5f, 1.5f})->transform();
        art->kit->AddShadow(c->collectable, 0.36f);
        GameObject* glow = GameObject::Create("Glow", root->transform());
        glow->transform()->SetLocalPosition({0, 0.4f, 0});
        // The burst argument is 0 because a looping effect emits at a steady rate instead.
        c->glowParticle = MakeEffect(glow, Color(1.0f, 0.9f, 0.4f, 0.8f), 0, 0.3f, 0.12f, 1.2f, true);
        return root;
    };
    _roadExtruder = [art](Transform* parent) {
        GameObject* root = GameObject::Create("RoadMesh", parent);
        auto* extruder = root->AddComponent<engine::SplineMesh>();
        art->AddRoadChannels(*extruder);
        // The renderer draws the extruder's own mesh, so what the extruder later rebuilds along a
        // spline shows up without another assignment.
        art->AddRoadRenderer(root, extruder->sharedMesh());
        root->AddComponent<RoadMeshController>()->splineMesh = extruder;
        return root;
    };
    _finish = [art, finishStage](Transform* parent) {
        GameObject* root = GameObject::Create("Finish", parent);
        finishStage->Build(root->transform(), root->AddComponent<FinishController>());
        auto* spline = root->AddComponent<engine::SplineComputer>();
        // A straight spline along +Z, as long as the content's finish road. It also gives the
        // finish a length that can be measured like the other road segments.
        spline->SetPoints(
            std::vector<engine::SplinePoint>{Vector3::zero(), Vector3(0, 0, art->finishLength)});
        GameObject* road = GameObject::Create("Road", root->transform());
        if (!art->finishRoad) {
            auto* extruder = road->AddComponent<engine::SplineMesh>();
            // Switched off so it does not rebuild by itself; the explicit rebuild below runs once,
            // after the channels and spline are set. Later finishes add no extruder and just draw
            // the stored mesh.
            extruder->SetEnabled(false);
            art->AddRoadChannels(*extruder);
            extruder->SetSpline(spline);
            extruder->RebuildImmediate();
            art->finishRoad = extruder->sharedMesh();
        }
        art->AddRoadRenderer(road, art->finishRoad);
        // The strip is 1 m long and wide by design, so the scale stretches it to 6 m across and
        // flattens it to 5 cm. It lies at z = 1, right under the arch.
        Visual("FinishLine", root->transform(), art->finishStripe, art->art(), {0, 0.02f, 1.0f},
               {6.0f, 0.05f, 1.0f});
        engine::GateLook arch;
        arch.color = Hex("#FF5A6E");
        arch.width = 6.6f;
        arch.height = 3.4f;
        arch.text = "FINISH";
        PropBuilder::BuildGate(*art->kit, arch, root->transform())
            ->transform()
            ->SetLocalPosition({0, 0, 1.0f});
        // The meadow the whole level stands on, so the road never floats in the fog.
        auto* ground = Visual("Ground", root->transform(), art->ground, art->groundMaterial, {0, -0.45f, 0});
        ground->GetComponent<engine::MeshRenderer>()->shadowCastingMode =
            engine::Renderer::ShadowCasting::Off;
        return root;
    };
    // A bare level: an object with a LevelManager and no road. RuntimeLevelCreator receives this
    // as its starting point.
    _sampleLevel = [](Transform* parent) {
        GameObject* root = GameObject::Create("Level", parent);
        root->AddComponent<LevelManager>();
        return root;
    };
    // Builds the runner with its controller and animation linked both ways. The visible character
    // and its trigger sit on a child, apart from the root; tracker2 is where LevelSystems attaches
    // the crowd.
    _runner = [art](Transform* parent) {
        GameObject* root = GameObject::Create("PlayerController", parent);
        auto* runner = root->AddComponent<PlayerController>();
        auto* animation = root->AddComponent<PlayerAnimationController>();
        runner->animationController = animation;
        animation->playerController = runner;
        GameObject* player = GameObject::Create("Player", root->transform());
        runner->player = player->transform();
        runner->tracker = GameObject::Create("Tracker", root->transform())->transform();
        runner->tracker2 = GameObject::Create("Tracker2", root->transform())->transform();
        // The character's trigger meets the road's objects.
        Trigger(player, {0.9f, 1.6f, 0.7f}, {0, 0.8f, 0})->SetContinuous(true);
        // Sits on the same object as the trigger and passes contacts on through its link to the
        // controller on the root.
        auto* contacts = player->AddComponent<PlayerCollisionHandler>();
        contacts->playerController = runner;
        engine::CharacterBuilder::Options options;
        options.name = "Body";
        engine::CharacterParts parts =
            engine::CharacterBuilder::Build(*art->kit, art->runnerLook, player->transform(), options);
        // Without a character root there is nothing to animate, so the animator link is left
        // unset.
        if (parts.root)
            animation->playerAnimator = parts.root->AddComponent<engine::Animator>(art->runnerMoves);
        return root;
    };
    _cardFrame = CardTemplates(a.kit).Frame(0);
}

LevelTemplates::~LevelTemplates() = default;

namespace {

// One planned prop, in the stage's local space with yaw in degrees. Planning is kept apart from
// building so that the meshes are fetched when a stage is first stamped.
struct SceneryPlacement {
    PropBuilder::Kind kind;
    uint32_t variant;
    Vector3 position;
    float yaw;
};

// Roadside scenery of a straight stage, placed deterministically from its name:
// trees, bushes, flowers, rocks, lamps and fences along both sides of the road,
// clear of the road and of the stage's own objects.
std::vector<SceneryPlacement> PlanScenery(const StageTemplate& stage, float roadWidth) {
    std::vector<SceneryPlacement> out;
    // Turns and stages with fewer than two points give an empty plan, and BuildStage then adds no
    // scenery object.
    if (stage.isTurn || stage.splinePoints.size() < 2) return out;
    using K = PropBuilder::Kind;
    // Repeats act as weights: each tree type, bushes and flowers take two of the ten entries, a 20
    // percent chance, while rocks and lamps take one each.
    static const K kKinds[] = {K::TreeRound, K::TreeRound, K::TreePine, K::TreePine, K::Bush,
                               K::Bush,      K::Flowers,   K::Flowers,  K::Rock,     K::LampPost};
    const uint32_t seed = HashName(stage.name);
    const float half = roadWidth * 0.5f;
    const float step = 5.0f;
    // Counts steps over the whole stage, not per segment, so each spot gets a different number to
    // hash.
    uint32_t n = 0;
    // Distance from the start of the segment to its first spot. It is carried over so that the 5 m
    // rhythm continues across spline points.
    float carried = step * 0.5f;
    for (size_t i = 1; i < stage.splinePoints.size(); ++i) {
        Vector3 from = stage.splinePoints[i - 1], to = stage.splinePoints[i];
        Vector3 d = to - from;
        // Height is dropped, so distances and directions are measured on the ground.
        d.y = 0;
        float length = d.magnitude();
        // Avoids dividing by a length near zero when two points coincide; the carried distance
        // stays as it is.
        if (length < 0.01f) continue;
        Vector3 forward = d / length;
        // Forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0). A side of -1 then
        // means left of the road.
        Vector3 right(forward.z, 0, -forward.x);
        float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
        for (float along = carried; along < length; along += step, ++n) {
            for (int side = -1; side <= 1; side += 2) {
                // Step and side together make a unique number, so each spot has its own hash.
                // Dropping one prop does not change what the others become.
                uint32_t h = Mix(seed, n * 2u + (side > 0 ? 1u : 0u));
                // Leaves about one spot in five empty, which breaks up the even spacing.
                if (Unit(h) < 0.2f) continue;
                // Every further choice mixes the spot's hash with a different number, so kind,
                // offset, jitter, turn and variant do not follow one another.
                uint32_t pick = Mix(h, 7u);
                K kind = kKinds[pick % (sizeof(kKinds) / sizeof(kKinds[0]))];
                // On a 6 m road, half is 3, so props stand 5.2 to 9.2 m from the centre line.
                // Lamps and flowers come closer, at 4.6 to 5.6 m.
                float offset = half + 2.2f + Unit(Mix(h, 11u)) * 4.0f;
                if (kind == K::LampPost || kind == K::Flowers) offset = half + 1.6f + Unit(Mix(h, 13u));
                // Shifts the prop by up to 1 m either way along the road.
                float jitter = (Unit(Mix(h, 17u)) - 0.5f) * 2.0f;
                Vector3 at = from + forward * (along + jitter) + right * (offset * static_cast<float>(side));
                at.y = 0;
                bool clear = true;
                for (const StageObject& o : stage.objects) {
                    Vector3 delta = o.position - at;
                    delta.y = 0;
                    // The clearance grows with the object: one of 2 by 1 m keeps props 2 + 0.5 * 2
                    // = 3 m away from its centre. The comparison uses squares to save a root.
                    float reach = 2.0f + 0.5f * std::max(o.size.x, o.size.z);
                    if (delta.sqrMagnitude() < reach * reach) clear = false;
                }
                if (!clear) continue;
                // A lamp is turned square to the road: on the right side of a road running along
                // +Z, -90 degrees points its front to -X, towards the road. Other props get a
                // random turn.
                float turn = kind == K::LampPost ? (side > 0 ? -90.0f : 90.0f) : Unit(Mix(h, 19u)) * 360.0f;
                out.push_back({kind, Mix(h, 23u) % 3u, at, yaw + turn});
            }
            // A fence section every few steps on alternating sides.
            if (n % 4 == 1) {
                int side = (Mix(seed, n) & 1u) ? 1 : -1;
                Vector3 at = from + forward * along + right * ((half + 1.1f) * static_cast<float>(side));
                bool clear = true;
                for (const StageObject& o : stage.objects) {
                    Vector3 delta = o.position - at;
                    delta.y = 0;
                    float reach = 1.5f + 0.5f * std::max(o.size.x, o.size.z);
                    if (delta.sqrMagnitude() < reach * reach) clear = false;
                }
                if (clear) out.push_back({K::Fence, 0, at, yaw + 90.0f});
            }
        }
        // Turns the leftover into the next start. A 12 m segment has spots at 2.5 and 7.5;
        // fmod(2.5 - 12, 5) is -4.5, and adding 5 gives 0.5. The next spot is then 12.5 m from the
        // start, still 5 m after the last.
        carried = std::fmod(carried - length, step);
        if (carried < 0) carried += step;
    }
    return out;
}

} // namespace

// Plans the scenery at once but leaves meshes to the first stamp, then files the prefab under its
// resource path. The stamped stage holds its spline, its Stage component and one child per road
// object.
void LevelTemplates::BuildStage(const StageTemplate& stage) {
    std::shared_ptr<Art> art = _art;
    std::vector<engine::SplinePoint> points(stage.splinePoints.begin(), stage.splinePoints.end());
    // A shared slot that holds a shared mesh. Copies of the prefab all refer to the same slot, so
    // the copy that stamps first fills it for the others.
    auto turnRoad = std::make_shared<std::shared_ptr<Mesh>>();
    // The stage's scenery, merged into one mesh on first use and shared by every instance.
    auto scenery = std::make_shared<std::shared_ptr<Mesh>>();
    // The first profile is the one AddRoadChannels extrudes, so its width is the one the scenery
    // has to keep clear of.
    const float roadWidth =
        _content.environment.roadMeshes.empty() ? 6.0f : _content.environment.roadMeshes.front().width;
    auto plan = std::make_shared<std::vector<SceneryPlacement>>(PlanScenery(stage, roadWidth));
    // Plain pointers into the content: the record and the monster data are read at each stamp, not
    // copied here.
    const StageTemplate* t = &stage;
    const MonstersData* monsters = &_content.monsters;
    engine::Prefab prefab = [art, t, monsters, points = std::move(points), turnRoad, scenery,
                             plan](Transform* parent) {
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
                // Stays disabled after the one explicit rebuild, so it does not rewrite a mesh
                // that other instances of this turn are drawing.
                extruder->SetEnabled(false);
                art->AddRoadChannels(*extruder);
                extruder->SetSpline(spline);
                extruder->RebuildImmediate();
                *turnRoad = extruder->sharedMesh();
            }
            art->AddRoadRenderer(road, *turnRoad);
        }
        if (!plan->empty()) {
            if (!*scenery) {
                // The props are baked at their planned places into one mesh, so a stage's scenery
                // costs one object and one renderer. This works because all of them are drawn in
                // the same art material.
                auto merged = std::make_shared<Mesh>("Scenery");
                for (const SceneryPlacement& p : *plan)
                    MeshBuilder::Append(*merged, *art->PropMesh(p.kind, p.variant), p.position,
                                        engine::Quaternion::Euler(0, p.yaw, 0));
                merged->RecalculateBounds();
                *scenery = merged;
            }
            Visual("Scenery", rt, *scenery, art->art());
        }
        // Created at the first card slot and reused by the second, so both slots end up on one
        // controller. Stages without slots get none.
        CardStageController* cards = nullptr;
        for (const StageObject& o : t->objects) {
            std::string name = o.name;
            // Card slots are named by their side, whatever name the record has.
            if (o.kind == Kind::CardSlot)
                name = o.side == StageObject::Side::Left ? "LeftCardPosition" : "RightCardPosition";
            GameObject* go = GameObject::Create(name, rt);
            go->transform()->SetLocalPosition(o.position);
            go->transform()->SetLocalRotation(engine::Quaternion::Euler(o.rotation));
            Transform* gt = go->transform();
            ArtKit& kit = *art->kit;
            // Each case that ends in break goes on to receive a RoadObjectMarker below; a case
            // that uses continue skips it.
            switch (o.kind) {
            case Kind::Key: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Collectable));
                auto* c = go->AddComponent<CollectableController>();
                // Tells a key from a money pile, as both use the same component and layer. The
                // level preview counts keys by this flag.
                c->isKey = true;
                c->colllider = Trigger(go, {1.0f, 1.0f, 1.0f});
                const std::shared_ptr<Mesh>& key =
                    art->ModelMesh(Art::kKeyKey, [&] { return PropBuilder::BuildKey(kit); });
                // The trigger is centred on the object, so the model is lowered by half the
                // trigger's height to line up with its bottom.
                c->collectable =
                    Visual("KeyModel", gt, key, art->art(), {0, -0.5f, 0}, {1.1f, 1.1f, 1.1f})->transform();
                continue; // keys carry no marker: the collectable is their behaviour
            }
            case Kind::Obstacle: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Obstacle));
                // An obstacle's position is the middle of its box, so the trigger needs no offset.
                Trigger(go, o.size);
                go->AddComponent<ObstacleController>()->parent = go;
                // The pillar model is one metre in each direction and centred, so the obstacle's
                // size can be used directly as its scale.
                if (o.shape == "Pillar") {
                    art->AddObstacleRenderer(Holder("Body", gt, {}, o.size), art->pillar);
                } else {
                    // The wall and barrier models stand on their origin; fit them to the box.
                    bool barrier = o.shape == "Barrier";
                    // The sizes the models are scaled from; a shape other than Pillar or Barrier
                    // becomes a wall. A wall of 4.2 by 1.8 by 1 m is scaled by 2, 1.5 and 2, and
                    // is lowered by half its height to stand on the bottom of the box.
                    Vector3 model = barrier ? Vector3(2.5f, 0.9f, 0.4f) : Vector3(2.1f, 1.2f, 0.5f);
                    art->AddObstacleRenderer(
                        Holder("Body", gt, {0, -o.size.y * 0.5f, 0},
                               {o.size.x / model.x, o.size.y / model.y, o.size.z / model.z}),
                        barrier ? art->barrier : art->wall);
                }
                LevelDressing::AddSeeThrough(go, art->seeThrough, kit.shadowMaterial());
                break;
            }
            case Kind::SpeedArea: {
                // Speed areas are marked by a tag, where most other road objects are marked by a
                // layer.
                go->SetTag(std::string(RoadLayers::SpeedAreaTag));
                Trigger(go, o.size);
                go->AddComponent<SpeedArea>()->speedMultiplier = o.speedMultiplier;
                // Subtracting the object's own height puts the pad 3 cm above the stage's zero
                // level however high the trigger is placed: at a height of 0.5 the local offset is
                // -0.47.
                auto* pad = Visual("Arrows", gt, art->speedArrows, kit.glassMaterial(),
                                   {0, 0.03f - o.position.y, 0}, {o.size.x * 0.8f, 1.0f, o.size.z});
                pad->GetComponent<engine::MeshRenderer>()->shadowCastingMode =
                    engine::Renderer::ShadowCasting::Off;
                break;
            }
            case Kind::CardSlot: {
                Visual("Stand", gt, art->PropMesh(PropBuilder::Kind::Platform), art->art(), {},
                       {0.75f, 0.6f, 0.75f});
                if (!cards) {
                    cards = root->AddComponent<CardStageController>();
                    // Copied at the time of stamping, so a stage stamped before SetMonstersManager
                    // would keep a null here.
                    cards->monstersManager = art->monstersManager;
                }
                (o.side == StageObject::Side::Left ? cards->leftCardPosition : cards->rightCardPosition) = gt;
                break;
            }
            case Kind::Tutorial: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Tutorial));
                // The zone has no visual; the trigger and the settings copied below are all it
                // consists of.
                Trigger(go, o.size);
                auto* zone = go->AddComponent<InGameTutorialController>();
                zone->message = o.message;
                zone->useSwipeTutorial = o.useSwipeTutorial;
                zone->useTimeFreeze = o.useTimeFreeze;
                zone->negativeMoneyTutorial = o.negativeMoneyTutorial;
                zone->timeSlow = o.timeSlow;
                break;
            }
            case Kind::MysteryGate: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::MysteryGate));
                // Gates, platforms and stands are placed by their foot, so the trigger is raised
                // by half its height.
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                GameObject* box = Holder("Box", gt);
                engine::GateLook gate;
                gate.color = Hex("#A05CF0");
                gate.width = o.size.x;
                gate.height = o.size.y;
                gate.text = "?";
                PropBuilder::BuildGate(kit, gate, box->transform());
                auto* controller = go->AddComponent<MysteryGateController>();
                controller->box = box;
                // Like road cards, the wheel never offers a kind that is still locked.
                for (FollowerType prize : o.rewards)
                    controller->rewards.push_back(MonsterUnlocker::OfferedKind(prize, *monsters));
                controller->maxTurns = o.maxTurns;
                controller->turnDuration = o.turnDuration;
                // Built from the controller's list and not from the record, so the wheel shows the
                // prizes that can really be won. For a gate of 4 by 3 m the size passed is 3 *
                // 0.36 = 1.08.
                RunnerArt::PrizeWheel wheel = RunnerArt::BuildPrizeWheel(
                    kit, *monsters, controller->rewards, std::min(o.size.x, o.size.y) * 0.36f, gt);
                // Just above the middle of the gate, and 0.45 m in front of it on the side the
                // runner comes from.
                wheel.root->transform()->SetLocalPosition({0, o.size.y * 0.52f, -0.45f});
                controller->wheel = wheel.wheel;
                controller->pin = wheel.pin;
                controller->pinParent = wheel.pinParent;
                // Added after the gate and wheel exist, since it is meant to cover the meshes
                // under this object. The controller keeps the result so it can ask for the
                // see-through look itself.
                controller->transparency =
                    LevelDressing::AddSeeThrough(go, art->seeThrough, kit.shadowMaterial());
                break;
            }
            case Kind::MoneyPlatform: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Platform));
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                // Half the size serves as scale in width and depth, while the height is left
                // alone.
                const Vector3 scale(o.size.x * 0.5f, 1.0f, o.size.z * 0.5f);
                GameObject* platform =
                    Visual("Platform", gt, art->PropMesh(PropBuilder::Kind::Platform), art->art(), {}, scale);
                const std::shared_ptr<Mesh>& pile =
                    art->ModelMesh(Art::kMoneyPileKey, [&] { return PropBuilder::BuildMoneyPile(kit, 6); });
                // Dividing by the platform's scale cancels it, so the pile keeps its proportions.
                // On a 3 m platform the scale is 1.5, the pile gets 0.933, and the result is 1.4
                // again.
                Visual("Money", platform->transform(), pile, art->art(), {0, 0.22f, 0},
                       {1.4f / scale.x, 1.4f, 1.4f / scale.z});
                auto* controller = go->AddComponent<PlatformController>();
                // Pile, spawn point and monster are children of this transform and move with it.
                // The cost label hangs on the outer object and does not.
                controller->meshTransform = platform->transform();
                controller->renderer = platform->GetComponent<engine::MeshRenderer>();
                controller->cost = o.cost;
                controller->turnRate = o.turnRate;
                controller->followerType = o.followerType;
                GameObject* spawn = Holder("MonsterSpawnPosition", platform->transform(), {0, 0.5f, 0});
                controller->monsterSpawnPosition = spawn->transform();
                controller->monster =
                    RunnerArt::BuildMonster(kit, *monsters, o.followerType, platform->transform());
                GameObject* label = Holder("CostLabel", gt, {0, o.size.y + 1.6f, 0});
                controller->costLabel = label;
                controller->costText = label->AddComponent<engine::TextLabel>("", 0.7f);
                controller->costText->outlineWidth = 0.12f;
                controller->costText->outlineColor = Hex("#2B7A2B");
                LevelDressing::AddBillboard(label);
                LevelDressing::AddSeeThrough(go, art->seeThrough, kit.shadowMaterial());
                break;
            }
            case Kind::UpgradableStand: {
                go->SetLayer(RoadLayers::LayerOf(RoadLayers::Upgradable));
                Trigger(go, o.size, {0, o.size.y * 0.5f, 0});
                GameObject* stand = Holder("Stand", gt);
                engine::MachineLook machine;
                machine.width = o.size.x;
                machine.depth = o.size.z;
                machine.height = o.size.y * 0.7f;
                machine.body = Hex("#3D8BFF");
                PropBuilder::BuildMachine(kit, machine, stand->transform());
                auto* upgradable = go->AddComponent<UpgradableMonsterController>();
                upgradable->meshTransform = stand->transform();
                // The same 70 percent of the height as the machine, so the monster appears on top
                // of it. Change the two together.
                upgradable->monsterSpawnPosition =
                    Holder("MonsterSpawn", gt, {0, o.size.y * 0.7f, 0})->transform();
                // Copied in the record's order, each with its type and cost.
                for (const StageObject::Upgrade& u : o.followerUpgrades)
                    upgradable->followerUpgrades.push_back({u.type, u.cost});
                GameObject* cost = Holder("Cost", gt, {0, o.size.y + 1.6f, 0});
                upgradable->costLabel = cost;
                upgradable->costText = cost->AddComponent<engine::TextLabel>("", 0.6f);
                upgradable->costText->outlineWidth = 0.12f;
                upgradable->costText->outlineColor = Hex("#1B4F9C");
                LevelDressing::AddBillboard(cost);
                LevelDressing::AddSeeThrough(go, art->seeThrough, kit.shadowMaterial());
                break;
            }
            case Kind::RoadsideAttacker: {
                // The reach stretches from the attacker to the middle of the road, so the
                // followers on its half of the road meet it.
                const float side = o.position.x > 0 ? -1.0f : 1.0f; // towards the road
                const float away = std::fabs(o.position.x), half = o.size.x * 0.5f;
                // For x = 4 and a width of 2 the box is 5 wide and centred at -1 * (4 - 1) * 0.5 =
                // -1.5. It covers -4 to 1 around the attacker, which is 0 to 5 in the stage: from
                // the road's middle to the attacker's outer edge.
                Trigger(go, {away + half, o.size.y, o.size.z},
                        {side * (away - half) * 0.5f, o.size.y * 0.5f, 0});
                auto* attacker = go->AddComponent<AttackerController>();
                attacker->type = o.followerType;
                GameObject* fight = Holder("FightPoint", gt, {side * 1.1f, 0, 0});
                attacker->fightPoint = fight->transform();
                // Without a catalogue the attacker keeps its trigger and fight point but gets no
                // bodies.
                if (MonstersManager* catalogue = art->monstersManager) {
                    // Both bodies are built under the same object and handed to the controller,
                    // which holds them separately. A kind without a prefab is skipped and its
                    // links stay as they were.
                    for (FollowerType kind : {FollowerType::Stickman, FollowerType::Scalder}) {
                        const engine::Prefab* prefab = catalogue->GetFollowerPrefab(kind);
                        if (!prefab) continue;
                        GameObject* a = (*prefab)(gt);
                        // Turns the body to face the road: 90 degrees looks along +X, which is
                        // right for an attacker on the left.
                        a->transform()->SetLocalRotation(
                            engine::Quaternion::Euler(0, side > 0 ? 90.0f : -90.0f, 0));
                        auto* f = a->GetComponent<FollowerController>();
                        (kind == FollowerType::Stickman ? attacker->stickmanAttacker
                                                        : attacker->scalderAttacker) = f;
                        (kind == FollowerType::Stickman ? attacker->stickmanAnimator
                                                        : attacker->scalderAnimator) =
                            f ? f->animator : nullptr;
                    }
                }
                break;
            }
            }
            // Keeps a copy of the record on the object, which the level preview reads to name and
            // count what stands on a stage.
            go->AddComponent<RoadObjectMarker>()->data = o;
        }
        return root;
    };
    // Filed under the full resource path, so LoadTemplate has to be asked with that path and not
    // with the bare stage name.
    _stages.emplace_back(std::string(RuntimeLevelCreator::StagesPath) + stage.name, std::move(prefab));
}

// Compares whole paths in the order the stages were added, so the first of two equal names wins.
// An unknown path gives null. The pointer refers to this object's list and is valid as long as
// that list is unchanged.
const engine::Prefab* LevelTemplates::LoadTemplate(std::string_view path) const {
    for (const auto& [p, prefab] : _stages)
        if (p == path) return &prefab;
    return nullptr;
}

// Answers to one name only, and treats an empty text like a missing one by returning null.
const std::string* LevelTemplates::LoadText(std::string_view name) const {
    return name == "StagesInfo" && !_content.stagesInfoText.empty() ? &_content.stagesInfoText : nullptr;
}

// Clamps instead of failing: with three roads, -1 gives the first and 9 the last. The constructor
// guarantees at least one. The returned pointers stay owned by the shared art.
LevelTemplates::RoadSection LevelTemplates::RoadMesh(int index) const {
    int n = static_cast<int>(_art->roads.size());
    index = index < 0 ? 0 : (index >= n ? n - 1 : index);
    const PropBuilder::RoadTileParts& parts = _art->roads[static_cast<size_t>(index)];
    return {parts.surface.get(), parts.trim.get()};
}

// Takes effect for stages stamped from now on; those already stamped keep what they got.
void LevelTemplates::SetMonstersManager(MonstersManager* monsters) {
    _art->monstersManager = monsters;
}

const std::shared_ptr<ArtKit>& LevelTemplates::kit() const {
    return _art->kit;
}

// Hands out the material itself, not a copy, so setting its colour changes each road that is drawn
// with it. The ground and obstacle materials below work the same way.
const std::shared_ptr<Material>& LevelTemplates::roadMaterial() const {
    return _art->road;
}

const std::shared_ptr<Material>& LevelTemplates::groundMaterial() const {
    return _art->groundMaterial;
}

const std::shared_ptr<Material>& LevelTemplates::obstacleMaterial() const {
    return _art->obstacle;
}

// Shared with the constructor, so the ground's starting colour and a later repaint for the same
// arena agree.
Color LevelTemplates::GroundColorOf(const ArenaRecord& arena) {
    return ArtKit::Tone(arena.ground, -0.25f);
}

int LevelTemplates::roadMeshCount() const {
    return static_cast<int>(_art->roads.size());
}

// Returns a prefab for a single burst that waits to be played; LevelSystems gives these to its
// particle pools.
engine::Prefab LevelTemplates::EffectTemplate(Effect effect) const {
    struct Look {
        const char* name;
        Color color;
        int burst;
        float speed, size, lifetime;
    };
    // Looked up by the numeric value of Effect, so the rows must stay in the order of that enum,
    // with one row for each value.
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
    // Copied into the lambda, so this prefab depends on neither the templates nor the shared art.
    const Look look = kLooks[static_cast<size_t>(effect)];
    return [look](Transform* parent) {
        GameObject* go = GameObject::Create(look.name, parent);
        MakeEffect(go, look.color, look.burst, look.speed, look.size, look.lifetime);
        return go;
    };
}

// Without arenas the result is an empty prefab, so check it before calling.
engine::Prefab LevelTemplates::ArenaTemplate(int index) const {
    const auto& arenas = _content.environment.arenas;
    if (arenas.empty()) return {};
    int n = static_cast<int>(arenas.size());
    // Wraps any index into range. The extra + n is needed because % keeps the sign in C++: with
    // three arenas, -1 becomes (-1 + 3) % 3 = 2, and 4 becomes 1.
    const ArenaRecord* arena = &arenas[static_cast<size_t>(((index % n) + n) % n)];
    std::shared_ptr<Art> art = _art;
    return [art, arena](Transform* parent) {
        GameObject* root = GameObject::Create("Arena " + arena->name, parent);
        // Each shape and colour is one cached, vertex-coloured mesh in the art material.
        for (const ArenaProp& p : arena->props) {
            const Color color = p.color;
            const ArenaProp::Shape shape = p.shape;
            // The key holds shape and colour but not size, so props that differ just in size share
            // a mesh. The builder lambda runs on a cache miss.
            const std::shared_ptr<Mesh>& mesh = art->kit->Cached(
                ArtKit::Key("ArenaProp", static_cast<uint64_t>(shape), color.ToRGBA8()), [&] {
                    Mesh m;
                    switch (shape) {
                    case ArenaProp::Shape::Cylinder:
                        m = MeshBuilder::Cylinder(0.5f, 1.0f, color, 18);
                        break;
                    case ArenaProp::Shape::Cone:
                        m = MeshBuilder::Cone(0.5f, 1.0f, color);
                        break;
                    case ArenaProp::Shape::Sphere:
                        m = MeshBuilder::Sphere(0.5f, color, 14, 10);
                        break;
                    // Shapes other than the three above are drawn as a rounded box.
                    default:
                        m = MeshBuilder::RoundedBox(Vector3::one(), 0.08f, color);
                        break;
                    }
                    ArtKit::ShadeByHeight(m, 0.8f, 1.04f);
                    return m;
                });
            // The meshes are about one metre in each direction, so the prop's size can be used
            // directly as scale.
            Visual("Prop", root->transform(), mesh, art->art(), p.position, p.size);
        }
        return root;
    };
}

} // namespace Game
