/*
 * Builds the moving road art from an art kit and the monster catalogue. The prize wheel is a tree:
 * a root holds the turning wheel and, beside it, the pin's parent, so the pin stays put while the
 * wheel rolls. Disc and pin meshes come from the kit's cache, while the prize labels are made for
 * each wheel. Names and looks both go through one catalogue lookup, which has a fallback for
 * unknown kinds.
 */
#include "content/RunnerArt.h"

#include <cmath>

#include "art/CharacterBuilder.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshBuilder.h"

namespace Game {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// Where a wheel-local direction at `degrees` of roll from straight up points.
Vector2 OnWheel(float degrees, float radius) {
    // Positive degrees turn from straight up towards negative x, so OnWheel(-90, 1) is about (1,
    // 0).
    Vector3 p = Quaternion::Euler(0.0f, 0.0f, degrees) * Vector3(0.0f, radius, 0.0f);
    return {p.x, p.y};
}

const Color kSectorColors[4] = {Color(1.0f, 0.78f, 0.2f), Color(0.35f, 0.75f, 1.0f),
                                Color(1.0f, 0.45f, 0.55f), Color(0.5f, 0.88f, 0.42f)};

// Returns the first entry of the type, or null. The pointer is into the catalogue's own vector, so
// it must not be kept across a change to that vector.
const FollowerCreationData* Find(const MonstersData& monsters, FollowerType type) {
    for (const FollowerCreationData& d : monsters.followers)
        if (d.type == type) return &d;
    return nullptr;
}
} // namespace

std::string RunnerArt::NameOf(const MonstersData& monsters, FollowerType type) {
    const FollowerCreationData* d = Find(monsters, type);
    return d && !d->name.empty() ? d->name : std::string("?");
}

RunnerArt::PrizeWheel RunnerArt::BuildPrizeWheel(engine::ArtKit& kit, const MonstersData& monsters,
                                                 const std::vector<FollowerType>& rewards, float radius,
                                                 engine::Transform* parent) {
    PrizeWheel w;
    w.root = engine::GameObject::Create("PrizeWheel", parent);
    engine::GameObject* wheel = engine::GameObject::Create("Wheel", w.root->transform());
    w.wheel = wheel->transform();
    // The key holds the radius in whole thousandths, as the mesh is built from it: 1.5 gives 1500.
    // Radii that truncate to the same number share a key. Prizes are left out of the mesh, so
    // gates with different rewards can use the same disc.
    const std::shared_ptr<Mesh>& disc =
        kit.Cached(engine::ArtKit::Key("PrizeWheel", static_cast<uint64_t>(radius * 1000)), [radius] {
            Mesh m("PrizeWheel");
            // Slot k's quarter spans rolls -(20 + 90k) to -(110 + 90k) from straight up.
            for (int k = 0; k < 4; ++k) {
                // The centre and eleven arc points, 9 degrees apart, outline a quarter. Slot 0
                // covers -20 to -110 and slot 3 covers -290 to -380, which is -20 again, so the
                // four quarters close the circle. The angles are negative because a positive roll
                // of the wheel brings them up to the pin.
                std::vector<Vector2> profile{{0.0f, 0.0f}};
                const int steps = 10;
                for (int i = 0; i <= steps; ++i)
                    profile.push_back(OnWheel(-(20.0f + 90.0f * static_cast<float>(k)) -
                                                  90.0f * static_cast<float>(i) / steps,
                                              radius));
                engine::ArtKit::Add(m, MeshBuilder::Extrude(profile, 0.12f, kSectorColors[k]), {});
            }
            // The rim and the ten pegs the pin ticks against.
            engine::ArtKit::Add(m, MeshBuilder::Torus(radius, radius * 0.06f, Color(1.0f, 1.0f, 1.0f)), {},
                                {90, 0, 0});
            for (int i = 0; i < 10; ++i) {
                Vector2 p = OnWheel(36.0f * static_cast<float>(i), radius * 0.97f);
                engine::ArtKit::Add(m, MeshBuilder::Sphere(radius * 0.06f, Color(0.95f, 0.95f, 1.0f)),
                                    {p.x, p.y, -0.1f});
            }
            engine::ArtKit::Add(m, MeshBuilder::Cylinder(radius * 0.12f, 0.2f, Color(0.3f, 0.3f, 0.38f)), {},
                                {90, 0, 0});
            return m;
        });
    kit.AddPart("Disc", w.wheel, disc);
    for (int k = 0; k < 4; ++k) {
        // Slots beyond the end of rewards show the name of None, or "?" if the catalogue has no
        // name for it; entries after the fourth are ignored.
        const FollowerType prize =
            k < static_cast<int>(rewards.size()) ? rewards[static_cast<size_t>(k)] : FollowerType::None;
        // The label sits in the middle of its quarter: slot 0 at -65, between -20 and -110, so a
        // wheel roll of 65 puts it right under the pin.
        Vector2 at = OnWheel(-(65.0f + 90.0f * static_cast<float>(k)), radius * 0.6f);
        engine::TextLabel* label =
            kit.AddLabel("Prize" + std::to_string(k), w.wheel, NameOf(monsters, prize), radius * 0.16f,
                         {at.x, at.y, -0.1f}, Color::white(), Color(0.15f, 0.1f, 0.3f, 0.9f), 0.14f);
        (void)label;
    }
    // The pin hangs over the top of the wheel and points into it.
    w.pinParent = engine::GameObject::Create("PinParent", w.root->transform());
    w.pinParent->transform()->SetLocalPosition({0.0f, radius * 1.08f, -0.15f});
    engine::GameObject* pin = engine::GameObject::Create("Pin", w.pinParent->transform());
    // Callers get this inner transform to swing. The offset above the rim is on its parent, so
    // turning the pin pivots it there without moving it off the wheel.
    w.pin = pin->transform();
    const std::shared_ptr<Mesh>& pinMesh =
        kit.Cached(engine::ArtKit::Key("PrizePin", static_cast<uint64_t>(radius * 1000)), [radius] {
            Mesh m("PrizePin");
            engine::ArtKit::Add(m,
                                MeshBuilder::Cone(radius * 0.1f, radius * 0.32f, Color(0.95f, 0.2f, 0.25f)),
                                {0, -radius * 0.1f, 0}, {180, 0, 0});
            engine::ArtKit::Add(m, MeshBuilder::Sphere(radius * 0.08f, Color(1.0f, 0.9f, 0.3f)),
                                {0, 0.02f, 0});
            return m;
        });
    kit.AddPart("PinBody", w.pin, pinMesh);
    w.pinParent->SetActive(false);
    return w;
}

engine::GameObject* RunnerArt::BuildMonster(engine::ArtKit& kit, const MonstersData& monsters,
                                            FollowerType type, engine::Transform* parent) {
    engine::CharacterLook look;
    // An unknown kind still yields a figure, with default looks apart from its colour and fangs.
    if (const FollowerCreationData* d = Find(monsters, type)) {
        look = d->model.ToCharacterLook();
    } else {
        look.primary = Color(0.56f, 0.42f, 0.79f);
        look.mouth = engine::CharacterLook::Mouth::Fangs;
    }
    engine::CharacterBuilder::Options options;
    options.name = "Monster";
    return engine::CharacterBuilder::Build(kit, look, parent, options).root;
}

} // namespace Game
