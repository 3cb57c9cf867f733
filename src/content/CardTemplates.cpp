/*
 * Makes card prefabs out of procedural meshes and small generated sprites. The constructor builds
 * everything the cards have in common once, into Shared; Frame then returns a function that
 * assembles one card under a given parent and stores its parts in the card's CardController, which
 * works through those pointers. The prefab holds Shared itself, not the CardTemplates object.
 * Parts are layered towards -Z, the side the card is seen from, so their depths and sorting orders
 * depend on one another and should be changed together.
 */
#include "content/CardTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "content/LevelDressing.h"
#include "content/RoadLayers.h"
#include "game/battle/CardController.h"
#include "game/battle/CardFrameController.h"
#include "game/battle/CardLod.h"
#include "game/battle/FillController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoPlayer.h"

namespace Game {

using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Card body size in metres; the body's origin is its centre.
constexpr float kW = 1.0f, kH = 1.4f;
// The picture square.
constexpr float kPicture = 0.8f;

struct FrameStyle {
    Color frame, bevel, banner;
    int gems; // little gems on the frame's corners (fancier frames)
};

// One row per frame index, so a change of kFrameCount needs a matching change here; a row left out
// would be zero-filled rather than reported.
const FrameStyle kStyles[CardTemplates::kFrameCount] = {
    {Color(0.25f, 0.52f, 0.95f), Color(0.6f, 0.8f, 1.0f), Color(0.12f, 0.27f, 0.62f), 0},
    {Color(0.9f, 0.3f, 0.3f), Color(1.0f, 0.7f, 0.62f), Color(0.55f, 0.12f, 0.15f), 0},
    {Color(0.3f, 0.75f, 0.4f), Color(0.7f, 0.95f, 0.7f), Color(0.12f, 0.42f, 0.2f), 2},
    {Color(0.95f, 0.72f, 0.2f), Color(1.0f, 0.92f, 0.6f), Color(0.6f, 0.4f, 0.05f), 2},
    {Color(0.6f, 0.35f, 0.9f), Color(0.85f, 0.72f, 1.0f), Color(0.32f, 0.15f, 0.55f), 4},
    {Color(0.2f, 0.2f, 0.26f), Color(0.75f, 0.78f, 0.85f), Color(0.08f, 0.08f, 0.1f), 4},
};

// Each layer's front lies a little nearer the viewer than the one behind it: the body's at z
// -0.035, the bevel's at -0.04, the picture panel's at -0.05. The backdrop sprites Frame puts at
// -0.052 clear the panel by only 2 mm, so a thicker panel would hide them.
Mesh FrameMesh(const FrameStyle& s) {
    Mesh m("CardFrame");
    ArtKit::Add(m, MeshBuilder::RoundedBox({kW, kH, 0.07f}, 0.09f, s.frame, 3), {});
    ArtKit::Add(m, MeshBuilder::RoundedBox({kW - 0.07f, kH - 0.07f, 0.02f}, 0.07f, s.bevel, 2),
                {0, 0, -0.03f});
    ArtKit::Add(m, MeshBuilder::RoundedBox({kPicture + 0.06f, kPicture + 0.06f, 0.02f}, 0.05f, s.frame, 2),
                {0, 0.1f, -0.04f});
    const float cx = kW * 0.5f - 0.08f, cy = kH * 0.5f - 0.08f;
    for (int i = 0; i < s.gems; ++i) {
        // Even gems go to negative x and odd ones to positive x; the first pair sits at the
        // bottom, the second at the top. A style with two gems therefore has them at (-0.42,
        // -0.62) and (0.42, -0.62), and one with four adds the same pair at y 0.62.
        float x = (i % 2 ? 1.0f : -1.0f) * cx, y = (i < 2 ? -1.0f : 1.0f) * cy;
        if (s.gems == 2) y = -cy;
        ArtKit::Add(m, MeshBuilder::Sphere(0.045f, Color(0.95f, 0.95f, 1.0f), 10, 8), {x, y, -0.05f});
    }
    return m;
}

Mesh BannerMesh(const FrameStyle& s) {
    Mesh m("CardBanner");
    ArtKit::Add(m, MeshBuilder::RoundedBox({kW - 0.08f, 0.2f, 0.05f}, 0.05f, s.banner, 2), {});
    return m;
}

// Both cylinders are turned 90 degrees about X so that their flat ends face the viewer. The face
// is slightly deeper than the rim and shifted forward, which puts its front at z -0.0295 against
// the rim's -0.025; at equal depth the two colours would flicker.
Mesh BadgeMesh(Color face, Color rim) {
    Mesh m("CardBadge");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.15f, 0.05f, rim, 24), {}, {90, 0, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.12f, 0.055f, face, 24), {0, 0, -0.002f}, {90, 0, 0});
    return m;
}

Mesh StarMesh(Color color) {
    std::vector<Vector2> profile;
    // Ten points 36 degrees apart, alternating between the outer radius 0.11 and the inner 0.05,
    // give five tips. Starting at 90 degrees puts the first tip straight up; point 5, at 270
    // degrees, is an inner one, so the star stands on two tips.
    for (int i = 0; i < 10; ++i) {
        float a = 1.5707963f + static_cast<float>(i) * 3.14159265f / 5.0f;
        float r = i % 2 == 0 ? 0.11f : 0.05f;
        profile.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return MeshBuilder::Extrude(profile, 0.04f, color);
}

// A white disc (edge antialiased) or ring, for tinted sprites.
std::shared_ptr<engine::Texture> Disc(int size, float inner) {
    auto t = std::make_shared<engine::Texture>(size, size, Color::clear());
    t->name = inner > 0 ? "CardRing" : "CardDisc";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, so the disc touches the texture's edges. With
            // size 64 the first centre is at -0.984 and px, one pixel's width in these units, is
            // 0.03125. Alpha climbs from 0 to 1 over that one pixel inwards from the rim; a ring
            // with inner 0.78 fades the same way at its hole and is solid from about 0.811 to
            // 0.969.
            float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float px = 2.0f / size;
            float a = std::clamp((1.0f - d) / px, 0.0f, 1.0f);
            if (inner > 0) a *= std::clamp((d - inner) / px, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    t->Apply();
    return t;
}

} // namespace

// Owned jointly by the CardTemplates object and every prefab it hands out, so the meshes and
// sprites last as long as either needs them. Cards share these objects: changing one changes it on
// every card that uses it.
struct CardTemplates::Shared {
    std::shared_ptr<ArtKit> kit;
    std::shared_ptr<engine::Sprite> disc, ring, glowDot;
    std::shared_ptr<Mesh> banner[kFrameCount], frame[kFrameCount], power, star;
    std::shared_ptr<engine::Material> rewarded;
};

CardTemplates::CardTemplates(std::shared_ptr<ArtKit> kit) : _shared(std::make_shared<Shared>()) {
    Shared& s = *_shared;
    s.kit = std::move(kit);
    // The last argument is pixels per metre: 64 / 0.32 makes the disc 0.32 m wide, and 64 / 0.4
    // makes the ring 0.4 m. The ring's hole has a radius of 0.78 * 0.2 = 0.156 m, just under the
    // disc's 0.16, so the ring surrounds the coin without a gap.
    s.disc = engine::Sprite::Create(Disc(64, 0.0f), {}, {0.5f, 0.5f}, 64.0f / 0.32f);
    s.ring = engine::Sprite::Create(Disc(64, 0.78f), {}, {0.5f, 0.5f}, 64.0f / 0.4f);
    for (int i = 0; i < kFrameCount; ++i) {
        s.frame[i] = std::make_shared<Mesh>(FrameMesh(kStyles[i]));
        s.banner[i] = std::make_shared<Mesh>(BannerMesh(kStyles[i]));
    }
    s.power = std::make_shared<Mesh>(BadgeMesh(Color(1.0f, 0.35f, 0.3f), Color(0.7f, 0.12f, 0.15f)));
    s.star = std::make_shared<Mesh>(StarMesh(Color(1.0f, 0.85f, 0.15f)));
    // Rewarded cards: a gleaming golden body.
    s.rewarded = std::make_shared<engine::Material>(*s.kit->opaqueMaterial());
    s.rewarded->name = "RewardedCard";
    s.rewarded->SetColor(Color(1.0f, 0.86f, 0.45f));
    s.rewarded->SetColor("_EmissionColor", Color(0.25f, 0.18f, 0.0f));
}

CardTemplates::~CardTemplates() = default;

// The returned function captures the shared art and the clamped index by value, never `this`, so
// it may be called after the CardTemplates object is gone. An index of -1 gives frame 0 and one of
// 9 gives frame 5.
engine::Prefab CardTemplates::Frame(int index) const {
    index = std::clamp(index, 0, kFrameCount - 1);
    std::shared_ptr<Shared> shared = _shared;
    return [shared, index](Transform* parent) {
        Shared& s = *shared;
        ArtKit& kit = *s.kit;
        GameObject* root = GameObject::Create("Card", parent);
        root->SetLayer(RoadLayers::LayerOf(RoadLayers::Card));
        auto* card = root->AddComponent<CardController>();
        auto* box = root->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        // Raised by half its height, the trigger reaches from the root's origin up to 1.8 m. The
        // body, 1.4 m tall and centred at 1.05, covers 0.35 to 1.75 within it.
        box->SetSize({1.3f, 1.8f, 0.6f});
        box->SetCenter({0, 0.9f, 0});
        root->AddComponent<CardFrameController>();
        GameObject* body = GameObject::Create("Body", root->transform());
        Transform* b = body->transform();
        b->SetLocalPosition({0, 1.05f, 0});
        card->card = b;
        root->AddComponent<CardLod>()->card = body;

        card->renderer = kit.AddPart("Frame", b, s.frame[index]);
        auto sprite = [&](const char* name, Vector3 at, int order) {
            GameObject* go = GameObject::Create(name, b);
            go->transform()->SetLocalPosition(at);
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            // The orders run backdrops 0, picture and video 1, cost coin 2, fill ring 3, texts 5.
            // A new sprite has to fit into this sequence as well as into the z offsets.
            r->sortingOrder = order;
            return r;
        };
        // Backdrops and picture: the content's sprites, stretched over the picture square.
        auto fit = [](engine::SpriteRenderer* r, float size) {
            r->transform()->SetLocalScale({size, size, 1.0f});
        };
        card->cardBackground = sprite("Background", {0, 0.1f, -0.052f}, 0);
        card->rewardedBackground = sprite("RewardedBackground", {0, 0.1f, -0.052f}, 0);
        card->rewardedBackground->sprite = s.disc;
        card->rewardedBackground->color = Color(1.0f, 0.8f, 0.25f, 1.0f);
        // Scales the 0.32 m disc to 0.832 m, so it reaches just past the 0.8 m picture square.
        card->rewardedBackground->transform()->SetLocalScale({2.6f, 2.6f, 1});
        card->characterImage = sprite("Picture", {0, 0.1f, -0.054f}, 1);
        // A scale of 1 is right for sprites already made 0.8 m wide, as portraits are by
        // CardArt::kPortraitMetres. Sprites with another pixel density would need their own factor
        // here.
        fit(card->cardBackground, 1.0f);
        fit(card->characterImage, 1.0f);
        // A video card's animated picture, in the still picture's place; shown by the card.
        card->videoRenderer = sprite("Video", {0, 0.1f, -0.054f}, 1);
        fit(card->videoRenderer, 1.0f);
        card->videoPlayer = card->videoRenderer->gameObject()->AddComponent<engine::VideoPlayer>();
        card->videoPlayer->targetSprite = card->videoRenderer;
        card->videoRenderer->gameObject()->SetActive(false);

        card->nameTagRenderer = kit.AddPart("NameTag", b, s.banner[index], {0, -0.5f, -0.05f});
        card->nameText = kit.AddLabel("Name", b, "", 0.13f, {0, -0.5f, -0.085f}, Color::white(),
                                      Color(0, 0, 0, 0.6f), 0.1f);
        card->nameText->sortingOrder = 5;

        card->costBackground = sprite("Cost", {-0.36f, 0.62f, -0.07f}, 2);
        card->costBackground->sprite = s.disc;
        // The label and the fill ring are children of the coin, so they follow it when it moves or
        // is hidden. Their offsets put the ring in front of the coin and the number in front of
        // the ring.
        Transform* cost = card->costBackground->transform();
        card->costText = kit.AddLabel("CostLabel", cost, "", 0.15f, {0, 0, -0.01f}, Color::white(),
                                      Color(0.1f, 0.1f, 0.1f, 0.8f), 0.14f);
        card->costText->sortingOrder = 5;
        GameObject* fill = GameObject::Create("Fill", cost);
        fill->transform()->SetLocalPosition({0, 0, -0.005f});
        auto* ring = fill->AddComponent<engine::SpriteRenderer>(s.ring);
        ring->color = Color(1.0f, 0.85f, 0.2f, 1.0f);
        ring->sortingOrder = 3;
        auto* meter = root->AddComponent<FillController>();
        meter->renderer = ring;
        card->fillController = meter;

        kit.AddPart("PowerBadge", b, s.power, {0.36f, 0.62f, -0.06f});
        card->powerText = kit.AddLabel("Power", b, "", 0.15f, {0.36f, 0.62f, -0.1f}, Color::white(),
                                       Color(0.35f, 0.0f, 0.05f, 1.0f), 0.14f);
        card->powerText->sortingOrder = 5;

        auto stars = [&](const char* name, int n) {
            GameObject* go = GameObject::Create(name, b);
            go->transform()->SetLocalPosition({0, kH * 0.5f + 0.16f, -0.02f});
            for (int i = 0; i < n; ++i) {
                // Centres the row on the card: two stars stand at x -0.12 and 0.12, three at
                // -0.24, 0 and 0.24 with the middle one raised by 0.06. Both rows start switched
                // off.
                float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 0.24f;
                float y = n == 3 && i == 1 ? 0.06f : 0.0f;
                kit.AddPart("Star", go->transform(), s.star, {x, y, 0});
            }
            go->SetActive(false);
            return go;
        };
        card->star2 = stars("Star2", 2);
        card->star3 = stars("Star3", 3);

        GameObject* glow = GameObject::Create("Glow", b);
        glow->transform()->SetLocalPosition({0, 0, 0.05f});
        auto* ps = glow->AddComponent<engine::ParticleSystem>();
        ps->main.loop = true;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = {0.6f, 1.0f};
        ps->main.startSpeed = {0.2f, 0.6f};
        ps->main.startSize = {0.25f, 0.45f};
        ps->main.startColor = Color(1.0f, 0.9f, 0.4f, 0.8f);
        // Enough for the steady state: 18 particles a second living at most 1 s keep about 18
        // alive, so the cap does not cut the emission short.
        ps->main.maxParticles = 24;
        ps->main.playOnAwake = true;
        ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
        ps->emission.rateOverTime = 18.0f;
        ps->shape.shapeType = engine::ParticleSystem::ShapeType::Box;
        ps->shape.boxSize = {kW, kH, 0.05f};
        ps->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
        glow->SetActive(false);
        card->cardGlowParticle = ps;
        card->rewardedMaterial = s.rewarded;
        LevelDressing::AddCardSorting(root, card);
        return root;
    };
}

} // namespace Game
