/*
 * Assembles a card as a small tree of objects under one root: a frame mesh, a scaled-down
 * character, labels, a coin, a badge and stars. The root comes first because the other objects are
 * parented to it or below it. Depth does the layering: the viewer is on the -Z side, so whatever
 * must show in front gets a more negative z. Meshes come from the kit's cache, so cards with equal
 * colours share a frame and the coin, badge and star meshes are common to all cards.
 */
#include "art/CardBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace engine {

namespace {

// Two colours that pack to the same 8-bit channels give the same key and so share one card mesh.
uint64_t ColorKey(Color c) {
    return c.ToRGBA8();
}

Mesh StarMesh(float outer, float inner, float depth, Color color) {
    std::vector<Vector2> profile;
    // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart. Point 0 is
    // at 90 degrees, (0, outer), so a tip points straight up.
    for (int i = 0; i < 10; ++i) {
        float ang = 1.5707963f + static_cast<float>(i) * 3.14159265f / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        profile.push_back({std::cos(ang) * r, std::sin(ang) * r});
    }
    return MeshBuilder::Extrude(profile, depth, color);
}

// The card body: frame, backdrop with a light burst, and the name banner plate.
Mesh CardMesh(const CardLook& look) {
    Mesh m("Card");
    const float w = CardBuilder::kWidth, h = CardBuilder::kHeight;
    Color frame = look.frame;
    ArtKit::Add(m, MeshBuilder::RoundedBox({w, h, 0.06f}, 0.09f, frame, 3), {});
    // A lighter bevel inside the frame.
    ArtKit::Add(m,
                MeshBuilder::RoundedBox({w - 0.06f, h - 0.06f, 0.02f}, 0.07f, ArtKit::Tone(frame, 0.35f), 2),
                {0, 0, -0.025f});
    // Backdrop: a light panel with a soft burst behind the picture.
    ArtKit::Add(m, MeshBuilder::RoundedBox({w - 0.14f, h * 0.62f, 0.02f}, 0.06f, look.backdrop, 2),
                {0, 0.12f, -0.035f});
    // The cylinder stands along Y, so 90 degrees about X turns its flat side to the viewer. Scale
    // applies before that turn, which makes the z factor the height on the card: 0.3 * 1.15 gives
    // a half height of 0.345.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.3f, 0.01f, ArtKit::Tone(look.backdrop, 0.5f), 28),
                {0, 0.1f, -0.047f}, {90, 0, 0}, {1.0f, 1.0f, 1.15f});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.2f, 0.01f, ArtKit::Tone(look.backdrop, 0.8f), 24),
                {0, 0.1f, -0.05f}, {90, 0, 0}, {1.0f, 1.0f, 1.15f});
    // Ground line the miniature stands on.
    ArtKit::Add(m, MeshBuilder::Box({w - 0.14f, 0.12f, 0.025f}, ArtKit::Tone(look.backdrop, -0.12f)),
                {0, -0.13f, -0.04f});
    // Name banner.
    ArtKit::Add(m, MeshBuilder::RoundedBox({w - 0.1f, 0.22f, 0.05f}, 0.05f, ArtKit::Tone(frame, -0.35f), 2),
                {0, -0.5f, -0.04f});
    return m;
}

// The face is thicker than the rim and shifted forward. Its front lies at -0.0295 against the
// rim's -0.025, so the two flat sides never coincide there and flicker.
Mesh CoinMesh(Color face, Color rim) {
    Mesh m("CardCoin");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.15f, 0.05f, rim, 24), {}, {90, 0, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.12f, 0.055f, face, 24), {0, 0, -0.002f}, {90, 0, 0});
    return m;
}

} // namespace

CardParts CardBuilder::Build(ArtKit& kit, const CardLook& look, Transform* parent) {
    CardParts parts;
    parts.root = GameObject::Create(look.name.empty() ? std::string("Card") : "Card " + look.name, parent);
    Transform* root = parts.root->transform();

    // The key holds the two colours CardMesh reads. Any other field CardMesh starts to use must
    // join the key, or cards would be handed a mesh built for a different look.
    uint64_t key = ArtKit::Key("card", ColorKey(look.frame), ColorKey(look.backdrop));
    kit.AddPart("Frame", root, kit.Cached(key, [&] { return CardMesh(look); }));

    // The picture: the monster itself in miniature, facing out of the card.
    CharacterBuilder::Options opt;
    opt.name = "Picture";
    opt.shadow = false;
    parts.monster = CharacterBuilder::Build(kit, look.monster, root, opt);
    // The picture may take 0.62 in height and 0.7 in width, and the tighter limit wins. A monster
    // 1 high with radius 0.25 gives 0.62 and 1.4, so s is 0.62. The floor of 0.1 keeps the
    // divisions finite.
    float fit = 0.62f / Mathf::Max(parts.monster.height, 0.1f);
    float fitW = 0.7f / Mathf::Max(parts.monster.radius * 2.0f, 0.1f);
    float s = Mathf::Min(fit, fitW);
    Transform* pic = parts.monster.root->transform();
    pic->SetLocalPosition({0, -0.12f, -0.16f});
    // Characters are modelled facing +Z while the card faces -Z, hence the half turn.
    pic->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    pic->SetLocalScale({s, s, s});

    parts.name = kit.AddLabel("Name", root, look.name, 0.13f, {0, -0.5f, -0.075f}, Color::white(),
                              Color(0, 0, 0, 0.6f), 0.1f);
    // Without a cost there is no coin either, and parts.cost stays null, so callers must check it
    // before changing the text.
    if (look.showCost) {
        const auto& coin = kit.Cached(ArtKit::Key("cardcoin"), [] {
            return CoinMesh(Color(1.0f, 0.83f, 0.2f), Color(0.9f, 0.6f, 0.1f));
        });
        kit.AddPart("CostCoin", root, coin, {-0.38f, 0.6f, -0.06f});
        parts.cost = kit.AddLabel("Cost", root, std::to_string(look.cost), 0.15f, {-0.38f, 0.6f, -0.1f},
                                  Color::white(), Color(0.45f, 0.25f, 0.0f, 1.0f), 0.14f);
    }
    const auto& badge = kit.Cached(ArtKit::Key("cardpower"), [] {
        return CoinMesh(Color(1.0f, 0.35f, 0.3f), Color(0.7f, 0.12f, 0.15f));
    });
    kit.AddPart("PowerBadge", root, badge, {0.38f, 0.6f, -0.06f});
    parts.power = kit.AddLabel("Power", root, std::to_string(look.power), 0.15f, {0.38f, 0.6f, -0.1f},
                               Color::white(), Color(0.35f, 0.0f, 0.05f, 1.0f), 0.14f);
    if (look.stars > 0) {
        const auto& star = kit.Cached(
            ArtKit::Key("cardstar"), [] { return StarMesh(0.07f, 0.03f, 0.03f, Color(1.0f, 0.85f, 0.15f)); });
        // The row stays centred for any count: three stars sit at -0.16, 0 and 0.16, two at -0.08
        // and 0.08. Values above 3 are capped.
        int n = Mathf::Min(look.stars, 3);
        for (int i = 0; i < n; ++i) {
            float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 0.16f;
            kit.AddPart("Star", root, star, {x, -0.32f, -0.06f});
        }
    }
    return parts;
}

} // namespace engine
