/*
 * Builds a demo scene in code and animates a few parts of it. Awake first fills the world (render
 * settings, camera, light, road, characters, cards, props), then lays a canvas of sample widgets
 * over it. Both builders keep pointers in members: the public ones let callers reach the widgets,
 * while _spinners, timer and _dissolve are what Update changes each frame. SampleLooks supplies
 * the characters in a fixed order, and BuildWorld picks from it by index. The small helpers at the
 * top place, colour and label the widgets.
 */
#include "tools/ArtGallery.h"

#include <cmath>

#include "art/CardBuilder.h"
#include "art/CharacterBuilder.h"
#include "art/PropBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {

namespace {

using L = CharacterLook;

// The parse result is not checked, so callers must pass a well-formed colour; the ones here are
// six hex digits without a leading #.
Color Hex(const char* hex) {
    Color c;
    Color::TryParseHex(hex, c);
    return c;
}

// A white rounded panel with a darker rim, for 9-slicing (border 24 px).
std::shared_ptr<Sprite> PanelSprite() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n, Color::clear());
    t->name = "GalleryPanel";
    const float r = 20.0f, rim = 5.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Signed distance to a rounded square. The fabs folds the four corners into one, and
            // subtracting 12 (32 - 20) leaves zero along the straight core. For pixel (0, 32), qx
            // is 31.5 - 12 = 19.5 and qy is 0, so d is -0.5; for pixel (0, 0) both are 19.5 and d
            // is about 7.6.
            float qx = std::fmax(std::fabs(px - n * 0.5f) - (n * 0.5f - r), 0.0f);
            float qy = std::fmax(std::fabs(py - n * 0.5f) - (n * 0.5f - r), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy) - r; // < 0 inside
            // Turns distance into coverage over one pixel of edge: -0.5 or less is opaque, 0 is
            // half covered, 0.5 or more is clear. This smooths the corners.
            float a = Mathf::Clamp01(0.5f - d);
            // Within 5 pixels of the outline the shade is the rim's 0.82. Further in it is 0.95
            // for rows 0 to 31 and 1.0 for the rest, a step that falls in the stretched middle
            // when the sprite is sliced. Greys near white let the image colour tint it.
            float shade = d > -rim ? 0.82f : (py < n * 0.5f ? 0.95f : 1.0f);
            t->SetPixel(x, y, Color(shade, shade, shade, a));
        }
    t->Apply();
    return Sprite::Create(t);
}

// Both anchors take the same point, so the widget keeps a fixed size when its parent grows; pos is
// the offset from that point.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Adds the image to the object rt already sits on, so call it once per widget. A radius of half
// the side makes a circle, as with 18 on the 36-unit dropdown arrow.
Image* Panel(RectTransform* rt, Color c, float radius) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor(c);
    img->SetCornerRadius(radius);
    return img;
}

// The text gets a child of its own, stretched over the parent; a caller can narrow it afterwards
// through rectTransform. It is no raycast target, so presses go to the widget behind it.
Text* Label(Transform* parent, const char* text, float size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform* rt = RectTransform::Create("Text", parent);
    rt->SetStretch({0, 0}, {1, 1});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    return t;
}

// Stacks three boxes of equal size: root, lip and face. The lip sits 8 units lower, so a darker
// strip shows below the face. Only the root's image stays a raycast target, and the Button is
// added to that same object, so a press on the face reaches it.
Button* MakeButton(Transform* parent, const char* name, const char* text, Vector2 pos, Vector2 size,
                   Color color) {
    RectTransform* rt = Box(name, parent, {0.5f, 0.5f}, pos, size);
    // A darker lip under the face makes it read as pressable.
    RectTransform* lip = Box("Lip", rt->transform(), {0.5f, 0.5f}, {0, -8}, size);
    Panel(lip, ArtKit::Tone(color, -0.3f), 28)->SetRaycastTarget(false);
    // The lip has to stay behind the face: it goes first here, and the face is created afterwards
    // as the next sibling.
    lip->transform()->SetAsFirstSibling();
    Panel(rt, color, 28);
    RectTransform* face = Box("Face", rt->transform(), {0.5f, 0.5f}, {0, 0}, size);
    Panel(face, color, 28)->SetRaycastTarget(false);
    Text* t = Label(face->transform(), text, 52, Color::white());
    t->SetBold(true);
    t->SetOutline(true, ArtKit::Tone(color, -0.5f), 3.0f);
    t->SetShadow(true, Color(0, 0, 0, 0.25f), {0, -3});
    return rt->gameObject()->AddComponent<Button>();
}

} // namespace

// BuildWorld depends on this order: index 2 gets the collider, index 8 dissolves, and 1, 4 and 7
// appear on the cards and play the Win clip. Add new looks at the end. Each block starts from
// CharacterLook's defaults and overrides just the fields it names.
std::vector<CharacterLook> ArtGallery::SampleLooks() {
    std::vector<CharacterLook> looks;
    {
        L l; // a one-eyed slime
        l.body = L::Body::Blob, l.head = L::Head::Merged, l.eyes = 1, l.mouth = L::Mouth::Smile;
        l.pattern = L::Pattern::Spots, l.accessories = {L::Accessory::Antennae};
        l.primary = Hex("7BD957"), l.secondary = Hex("B8F08F"), l.accent = Hex("FF8AC8");
        l.height = 0.9f, l.arms = false;
        looks.push_back(l);
    }
    {
        L l; // a horned brute
        l.body = L::Body::Box, l.head = L::Head::Box, l.mouth = L::Mouth::Fangs,
        l.pattern = L::Pattern::Belly;
        l.accessories = {L::Accessory::HornsBig};
        l.primary = Hex("F0544F"), l.secondary = Hex("FFD2A6"), l.accent = Hex("FFF1C9");
        l.width = 1.3f, l.height = 1.15f, l.eyeSize = 0.8f;
        looks.push_back(l);
    }
    {
        L l; // a long-eared bunny
        l.body = L::Body::Round, l.head = L::Head::Round, l.mouth = L::Mouth::Smile,
        l.pattern = L::Pattern::Belly;
        l.accessories = {L::Accessory::EarsLong, L::Accessory::Nose, L::Accessory::Tail};
        l.primary = Hex("FF9ECF"), l.secondary = Hex("FFFFFF"), l.accent = Hex("FFFFFF");
        l.height = 0.95f, l.headSize = 1.15f;
        looks.push_back(l);
    }
    {
        L l; // a winged bat
        l.body = L::Body::Pear, l.head = L::Head::Wide, l.mouth = L::Mouth::Fangs,
        l.pattern = L::Pattern::None;
        l.accessories = {L::Accessory::EarsPointy, L::Accessory::Wings};
        l.primary = Hex("8E6CE8"), l.secondary = Hex("D9C9FF"), l.accent = Hex("5B3FB8");
        l.eyeColor = Hex("8B1030"), l.height = 1.0f;
        looks.push_back(l);
    }
    {
        L l; // a three-eyed robot
        l.body = L::Body::Box, l.head = L::Head::Box, l.eyes = 3, l.mouth = L::Mouth::Grin;
        l.pattern = L::Pattern::Stripes, l.accessories = {L::Accessory::Antennae, L::Accessory::Gem};
        l.primary = Hex("FFD23F"), l.secondary = Hex("5C6B80"), l.accent = Hex("FF5A5A");
        l.height = 1.05f;
        looks.push_back(l);
    }
    {
        L l; // a spiky dino
        l.body = L::Body::Tall, l.head = L::Head::Round, l.mouth = L::Mouth::Grin,
        l.pattern = L::Pattern::Belly;
        l.accessories = {L::Accessory::Spikes, L::Accessory::Tail, L::Accessory::HornsSmall};
        l.primary = Hex("FF9A3C"), l.secondary = Hex("FFE7A8"), l.accent = Hex("FFF4D6");
        l.height = 1.2f;
        looks.push_back(l);
    }
    {
        L l; // a tusked yeti
        l.body = L::Body::Round, l.head = L::Head::Merged, l.mouth = L::Mouth::Tusks,
        l.pattern = L::Pattern::Belly;
        l.accessories = {L::Accessory::HornsSmall, L::Accessory::EarsRound};
        l.primary = Hex("8FD3FF"), l.secondary = Hex("FFFFFF"), l.accent = Hex("3D6FB6");
        l.width = 1.2f, l.height = 1.1f;
        looks.push_back(l);
    }
    {
        L l; // a shelled beaky
        l.body = L::Body::Pear, l.head = L::Head::Round, l.mouth = L::Mouth::Beak,
        l.pattern = L::Pattern::None;
        l.accessories = {L::Accessory::Shell};
        l.primary = Hex("66C28A"), l.secondary = Hex("C9A46A"), l.accent = Hex("FFB53D");
        l.height = 0.95f;
        looks.push_back(l);
    }
    {
        L l; // a crowned king
        l.body = L::Body::Slim, l.head = L::Head::Cone, l.mouth = L::Mouth::Smile,
        l.pattern = L::Pattern::None;
        l.accessories = {L::Accessory::Crown, L::Accessory::Cape, L::Accessory::Nose};
        l.primary = Hex("4FC7C0"), l.secondary = Hex("FFF0D9"), l.accent = Hex("D6304B");
        l.height = 1.25f;
        looks.push_back(l);
    }
    return looks;
}

// The public widget pointers are filled by Awake and are null until it has run.
ArtGallery* ArtGallery::Create() {
    GameObject* go = GameObject::Create("Gallery");
    return go->AddComponent<ArtGallery>();
}

void ArtGallery::Awake() {
    BuildWorld();
    BuildUi();
}

void ArtGallery::Update() {
    float dt = Time::deltaTime();
    // Turns each blade 240 degrees a second about its own z axis, one turn in 1.5 s. Scaling by dt
    // keeps the speed independent of the frame rate, and multiplying on the right applies the turn
    // in the blade's local frame.
    for (Transform* t : _spinners)
        t->SetLocalRotation(t->localRotation() * Quaternion::Euler(0, 0, -240.0f * dt));
    // The sine is mapped to a fill between 0 and 1, with a full swing about every 7.9 s (2 pi /
    // 0.8).
    if (timer) timer->SetFillAmount(0.5f + 0.5f * std::sin(Time::time() * 0.8f));
    // Reveal over 1.5 s, hold, vanish, hold.
    if (_dissolve) {
        float t = std::fmod(Time::time(), 5.0f);
        // The cycle lasts 5 s. At t = 0.75 the cutoff is 0.5, from 1.5 to 3 it stays 1, at 3.75 it
        // is back at 0.5, and from 4.5 it is 0. It starts and ends at 0, so the wrap does not
        // jump.
        float cut = t < 1.5f ? t / 1.5f : (t < 3.0f ? 1.0f : (t < 4.5f ? 1.0f - (t - 3.0f) / 1.5f : 0.0f));
        _dissolve->SetFloat("_Cutoff", cut);
    }
}

void ArtGallery::BuildWorld() {
    RenderWorld* rw = RenderWorld::Get();
    // A reference, so the writes below change the render world's own settings rather than a copy.
    RenderSettings& s = rw->settings;
    s.fog = true;
    s.fogMode = RenderSettings::FogMode::Linear;
    s.fogStartDistance = 18.0f;
    s.fogEndDistance = 60.0f;
    // Fog, horizon and lower sky share one colour, so ground fading out between 18 and 60 units
    // merges into the sky without a visible edge. Change the three together.
    s.fogColor = Hex("CFE8FF");
    s.skyTopColor = Hex("5FB4FF");
    s.skyHorizonColor = Hex("CFE8FF");
    s.skyBottomColor = Hex("CFE8FF");
    s.ambientLight = Hex("A9B8D6");

    // The camera and the sun are created without a parent, unlike the scenery, which hangs under
    // this object's transform.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camera = camGo->AddComponent<Camera>();
    camera->fieldOfView = 56.0f;
    camera->farClipPlane = 120.0f;
    // From 6.6 up and pitched 29 degrees down, the view's centre meets the ground about 11.9 units
    // ahead, near z = 3.3, between the line-up (z 0 to 2) and the cards (z 6.4).
    camGo->transform()->SetPosition({0.0f, 6.6f, -8.6f});
    camGo->transform()->SetEulerAngles({29.0f, 0.0f, 0.0f});

    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Hex("FFF6E8");
    light->intensity = 0.95f;
    light->shadows = Light::Shadows::Soft;
    sun->transform()->SetEulerAngles({48.0f, -35.0f, 0.0f});

    Transform* root = transform();
    // Grass and the road.
    auto grass = std::make_shared<Mesh>(MeshBuilder::Plane({80.0f, 140.0f}, Hex("8CD867"), 1, 1));
    // Lies 0.02 below the road's origin, so the two flat surfaces do not compete for the same
    // depth.
    _kit.AddPart("Grass", root, grass, {0, -0.02f, 50.0f});
    PropBuilder::BuildRoad(_kit, 60.0f, RoadLook{}, root)->transform()->SetLocalPosition({0, 0, -6.0f});

    // The line-up: two rows of characters on the road, each idling.
    std::vector<CharacterLook> looks = SampleLooks();
    for (size_t i = 0; i < looks.size(); ++i) {
        // The first five looks fill the front row and the rest the back row, so the nine samples
        // split into five and four.
        int row = i < 5 ? 0 : 1;
        int inRow = row == 0 ? static_cast<int>(i) : static_cast<int>(i) - 5;
        int count = row == 0 ? 5 : static_cast<int>(looks.size()) - 5;
        float spacing = row == 0 ? 1.2f : 1.45f;
        // Centres each row on x = 0. Five at 1.2 apart stand at -2.4, -1.2, 0, 1.2 and 2.4; four
        // at 1.45 apart stand at about -2.18, -0.73, 0.73 and 2.18. The float factor keeps the
        // half step an even count needs.
        float x = (static_cast<float>(inRow) - (count - 1) * 0.5f) * spacing;
        float z = row == 0 ? 0.0f : 2.0f;
        CharacterBuilder::Options opt;
        opt.name = "Look " + std::to_string(i);
        CharacterParts parts = CharacterBuilder::Build(_kit, looks[i], root, opt);
        parts.root->transform()->SetLocalPosition({x, 0.0f, z});
        // The yaw varies with the place in the row: 194.4 degrees at x = -2.4, 180 in the middle
        // and 165.6 at x = 2.4.
        parts.root->transform()->SetLocalRotation(Quaternion::Euler(0, 180.0f - x * 6.0f, 0));
        // Each figure needs a controller of its own, because its clip is built from the parts of
        // its own look.
        auto controller = std::make_shared<AnimatorController>("Gallery");
        ClipParts cp = CharacterBuilder::PartsFor(looks[i]);
        // Indices 1, 4 and 7 play Win in the state named Idle. The others pass Idle a number that
        // grows with the index, 1.6 for the first and 3.2 for the last, so no two idle clips are
        // built with the same one.
        controller->AddState("Idle", i % 3 == 1 ? ClipLibrary::Win(cp, 1.2f)
                                                : ClipLibrary::Idle(cp, 1.6f + 0.2f * i));
        parts.root->AddComponent<Animator>(controller);
        // Kept so that Update can drive its cutoff. With fewer than nine looks it would stay null,
        // and Update skips it then.
        if (i == 8) _dissolve = _kit.Dissolve(parts.root, Hex("7FF3FF"));
        if (i == 2) {
            auto* box = parts.root->AddComponent<BoxCollider>();
            // The box is centred half a height up because the figure's origin is at its feet: a
            // height of 2 puts the centre at 1 and the box from 0 to 2. PressCounter gets its
            // presses through this collider.
            box->SetCenter({0, parts.height * 0.5f, 0});
            box->SetSize({parts.radius * 2.0f, parts.height, parts.radius * 2.0f});
            pressTarget = parts.root->AddComponent<PressCounter>();
        }
    }

    // Cards behind the characters.
    for (int i = 0; i < 3; ++i) {
        CardLook card;
        // Picks looks 1, 4 and 7 (brute, robot, beaky), which match the three names below. The
        // modulo keeps the index in range for a shorter list, which must still hold at least one
        // look.
        card.monster = looks[static_cast<size_t>(i * 3 + 1) % looks.size()];
        const char* names[3] = {"Brute", "Robo", "Shelly"};
        card.name = names[i];
        // The three cards cost 10, 25 and 40, have power 4, 7 and 10, and carry one to three
        // stars.
        card.cost = 10 + 15 * i;
        card.power = 4 + 3 * i;
        card.stars = i + 1;
        const Color frames[3] = {Hex("4F8DF5"), Hex("B06CF0"), Hex("F5B83D")};
        const Color backs[3] = {Hex("DDEBFF"), Hex("F0E2FF"), Hex("FFF3D6")};
        card.frame = frames[i];
        card.backdrop = backs[i];
        CardParts parts = CardBuilder::Build(_kit, card, root);
        // Places the cards at x = -2.25, 0 and 2.25; the outer two are also turned by 12 degrees
        // in opposite directions.
        parts.root->transform()->SetLocalPosition({(static_cast<float>(i) - 1.0f) * 2.25f, 1.2f, 6.4f});
        parts.root->transform()->SetLocalRotation(
            Quaternion::Euler(-8.0f, (static_cast<float>(i) - 1.0f) * 12.0f, 0));
        parts.root->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    }

    // Road things: money, a key, obstacles and a gate.
    for (int i = 0; i < 4; ++i)
        PropBuilder::BuildMoneyPile(_kit, 2 + i * 3, root)
            ->transform()
            ->SetLocalPosition({-1.35f + 0.9f * i, 0, 4.2f});
    PropBuilder::BuildKey(_kit, root)->transform()->SetLocalPosition({2.4f, 0.2f, 4.2f});
    PropBuilder::Build(_kit, PropBuilder::Kind::Coin, root)
        ->transform()
        ->SetLocalPosition({-2.4f, 0.1f, 4.2f});
    GateLook gate;
    gate.text = "?";
    gate.color = Hex("B06CF0");
    gate.width = 3.6f;
    PropBuilder::BuildGate(_kit, gate, root)->transform()->SetLocalPosition({0, 0, 10.0f});
    PropBuilder::Build(_kit, PropBuilder::Kind::Barrier, root)
        ->transform()
        ->SetLocalPosition({-0.6f, 0, 14.0f});
    GameObject* saw = PropBuilder::Build(_kit, PropBuilder::Kind::Saw, root);
    saw->transform()->SetLocalPosition({1.2f, 0, 17.0f});
    // Only the blade child turns, not the whole saw. If the prop has no child of that name,
    // nothing is added and Update has nothing to spin.
    if (Transform* blade = saw->transform()->Find("Blade")) _spinners.push_back(blade);
    PropBuilder::Build(_kit, PropBuilder::Kind::SpikeRoller, root)
        ->transform()
        ->SetLocalPosition({0, 0, 20.0f});

    // Factory pieces and scenery at the sides.
    MachineLook machine;
    PropBuilder::BuildMachine(_kit, machine, root)->transform()->SetLocalPosition({-5.0f, 0, 7.0f});
    PropBuilder::BuildConveyor(_kit, 3.0f, root)->transform()->SetLocalPosition({-3.3f, 0, 5.5f});
    PropBuilder::Build(_kit, PropBuilder::Kind::Chest, root)->transform()->SetLocalPosition({4.6f, 0, 1.0f});
    PropBuilder::Build(_kit, PropBuilder::Kind::GiftBox, root, 1)
        ->transform()
        ->SetLocalPosition({-4.4f, 0, 1.2f});
    PropBuilder::Build(_kit, PropBuilder::Kind::Platform, root)
        ->transform()
        ->SetLocalPosition({4.8f, 0, 6.5f});
    struct Place {
        PropBuilder::Kind kind;
        float x, z;
    };
    const Place scenery[] = {
        {PropBuilder::Kind::TreeRound, -6.5f, 12.0f}, {PropBuilder::Kind::TreePine, 6.5f, 11.0f},
        {PropBuilder::Kind::TreeRound, 7.5f, 18.0f},  {PropBuilder::Kind::TreePine, -7.0f, 20.0f},
        {PropBuilder::Kind::Bush, -3.6f, -2.0f},      {PropBuilder::Kind::Bush, 3.7f, -2.4f},
        {PropBuilder::Kind::Rock, 5.5f, 3.5f},        {PropBuilder::Kind::Flowers, -3.5f, 3.0f},
        {PropBuilder::Kind::Flowers, 3.4f, 3.8f},     {PropBuilder::Kind::LampPost, 3.0f, 8.5f},
        {PropBuilder::Kind::LampPost, -3.0f, 8.5f},   {PropBuilder::Kind::Crate, -4.6f, 3.8f},
        {PropBuilder::Kind::Barrel, 5.3f, 9.0f},      {PropBuilder::Kind::TrafficCone, 2.4f, 13.5f},
        {PropBuilder::Kind::Fence, -6.0f, 4.5f},      {PropBuilder::Kind::Fence, 6.2f, 14.5f},
        {PropBuilder::Kind::Wall, -1.4f, 24.0f},      {PropBuilder::Kind::TreeRound, -9.0f, 28.0f},
        {PropBuilder::Kind::TreePine, 9.0f, 26.0f},   {PropBuilder::Kind::TreeRound, 10.0f, 36.0f},
    };
    // Each piece gets its table position, 0 to 19, as its variant. Inserting an entry in the
    // middle shifts the variant of all that follow, so append new ones to keep the present look.
    uint32_t variant = 0;
    for (const Place& p : scenery)
        PropBuilder::Build(_kit, p.kind, root, variant++)->transform()->SetLocalPosition({p.x, 0, p.z});

    // Sparkles over the cards.
    GameObject* fx = GameObject::Create("Sparkles", root);
    fx->transform()->SetLocalPosition({0, 3.2f, 5.0f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startLifetime = {1.2f, 2.0f};
    ps->main.startSpeed = {0.4f, 1.2f};
    ps->main.startSize = {0.12f, 0.28f};
    ps->main.startColor = {Hex("FFF27A"), Hex("FFB0E0")};
    // A slightly negative value makes the sparkles drift up instead of falling.
    ps->main.gravityModifier = -0.02f;
    // At 24 a second and lifetimes of 1.2 to 2 s, roughly 29 to 48 sparkles are alive once the
    // effect has settled.
    ps->emission.rateOverTime = 24.0f;
    ps->shape.shapeType = ParticleSystem::ShapeType::Box;
    ps->shape.boxSize = {6.0f, 1.5f, 0.5f};
    // Automatic seeding is off so that the fixed seed below applies and the sparkles follow the
    // same random sequence on each run.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 7;
    // A new material made for this system alone, so setting _Blend on it does not touch other
    // particles. It must be assigned before sharedMaterial() is used on the next line.
    ps->SetSharedMaterial(std::make_shared<Material>("Particle"));
    ps->sharedMaterial()->SetFloat("_Blend", 1.0f);
}

void ArtGallery::BuildUi() {
    // The canvas hangs under this object's transform, so the widgets belong to the gallery and go
    // with it.
    Canvas* canvas = Canvas::Create("Gallery UI", transform());
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // Zero scales by width alone: a 540 wide window draws everything at half size whatever its
    // height. The banner is therefore anchored to the top edge and the tray to the bottom, and the
    // gap between them takes up the difference.
    canvas->SetMatchWidthOrHeight(0.0f);
    Transform* c = canvas->transform();
    std::shared_ptr<Sprite> panelSprite = PanelSprite();

    // Title banner.
    RectTransform* banner = Box("Banner", c, {0.5f, 1.0f}, {0, -95}, {960, 150});
    Panel(banner, Color(1, 1, 1, 0.82f), 36);
    title = Label(banner->transform(), "Monster Parade Gallery", 58, Hex("3A3F7A"));
    title->SetBold(true);
    // Narrows the label to the upper part of the banner. The line below takes 0 to 0.5, so the two
    // bands overlap by 0.05 of the height, 7.5 of 150 units.
    title->rectTransform()->SetStretch({0, 0.45f}, {1, 1});
    chineseText = Label(banner->transform(), "怪兽大游行 · 卡牌 金币 钥匙", 44, Hex("E0527A"));
    chineseText->rectTransform()->SetStretch({0, 0}, {1, 0.5f});

    // The widget tray along the bottom.
    RectTransform* tray = Box("Tray", c, {0.5f, 0.0f}, {0, 340}, {1040, 650});
    Image* trayImage = tray->gameObject()->AddComponent<Image>();
    trayImage->SetSprite(panelSprite);
    trayImage->SetType(Image::Type::Sliced);
    // A border of 24 covers the sprite's 20 pixel corner and 5 pixel rim, so these keep their
    // shape while only the middle 16 pixels stretch.
    trayImage->SetBorder({24, 24, 24, 24});
    trayImage->SetColor(Color(1, 1, 1, 0.93f));
    Transform* t = tray->transform();

    playButton = MakeButton(t, "Play", "PLAY", {-250, 225}, {420, 130}, Hex("4CCB5A"));
    // The handler captures this, so the button must not outlive the gallery; parenting the canvas
    // to transform() ties the two together.
    playButton->onClick.Subscribe([this] { ++playClicks; });
    shopButton = MakeButton(t, "Shop", "商店 Shop", {230, 225}, {440, 130}, Hex("FF9A3C"));
    shopButton->onClick.Subscribe([this] { ++shopClicks; });

    // Toggle with a label.
    RectTransform* toggleRt = Box("Toggle", t, {0.5f, 0.5f}, {-420, 70}, {80, 80});
    Panel(toggleRt, Hex("E3E8F2"), 18);
    toggle = toggleRt->gameObject()->AddComponent<Toggle>();
    RectTransform* check = Box("Check", toggleRt->transform(), {0.5f, 0.5f}, {0, 0}, {52, 52});
    Image* checkImage = Panel(check, Hex("4F8DF5"), 12);
    // Presses on the check mark have to reach the box below it, which carries the Toggle.
    checkImage->SetRaycastTarget(false);
    // The graphic is handed over before the state is set, so the toggle already has a mark to show
    // for it.
    toggle->SetGraphic(checkImage);
    toggle->SetIsOn(true);
    RectTransform* toggleLabel = Box("ToggleLabel", t, {0.5f, 0.5f}, {-250, 70}, {240, 80});
    Label(toggleLabel->transform(), "Sound 声音", 40, Hex("3A3F7A"), TextAnchor::MiddleLeft);

    // Slider: track, fill and handle.
    RectTransform* sliderRt = Box("Slider", t, {0.5f, 0.5f}, {230, 70}, {460, 44});
    // The track's image is the only raycast target of the slider; fill, handle and knob are
    // switched off, so presses and drags on them land here. The radius of 22 is half the height of
    // 44, which rounds the ends.
    Panel(sliderRt, Hex("E3E8F2"), 22);
    slider = sliderRt->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = RectTransform::Create("Fill Area", sliderRt->transform());
    fillArea->SetStretch({0, 0}, {1, 1});
    RectTransform* fill = RectTransform::Create("Fill", fillArea->transform());
    fill->SetStretch({0, 0}, {1, 1});
    Panel(fill, Hex("FFC83D"), 22)->SetRaycastTarget(false);
    RectTransform* handleArea = RectTransform::Create("Handle Area", sliderRt->transform());
    handleArea->SetStretch({0, 0}, {1, 1});
    RectTransform* handle = RectTransform::Create("Handle", handleArea->transform());
    handle->SetSizeDelta({64, 30});
    Image* handleImage = Panel(handle, Color::white(), 32);
    handleImage->SetRaycastTarget(false);
    RectTransform* knob = Box("Knob", handle->transform(), {0.5f, 0.5f}, {0, 0}, {44, 44});
    Panel(knob, Hex("FF9A3C"), 22)->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // The range is set before the value, so that 35 is read on the scale of 0 to 100 and puts the
    // handle about a third along.
    slider->SetRange(0, 100);
    slider->SetValue(35);

    // Dropdown.
    RectTransform* ddRt = Box("Dropdown", t, {0.5f, 0.5f}, {-250, -70}, {420, 96});
    Panel(ddRt, Hex("EEF3FB"), 20);
    dropdown = ddRt->gameObject()->AddComponent<Dropdown>();
    RectTransform* caption = RectTransform::Create("Label", ddRt->transform());
    // The inset of 70 on the right leaves room for the arrow, which is 36 wide and centred 40 from
    // the edge, thus covering 22 to 58.
    caption->SetStretch({0, 0}, {1, 1}, {28, 0}, {-70, 0});
    Text* captionText = caption->gameObject()->AddComponent<Text>();
    captionText->SetFontSize(40);
    captionText->SetColor(Hex("3A3F7A"));
    captionText->SetAlignment(TextAnchor::MiddleLeft);
    captionText->SetRaycastTarget(false);
    dropdown->SetCaptionText(captionText);
    dropdown->AddOptions({"Quality: Low", "Quality: High", "画质: 高"});
    // Selects "Quality: High". The options must be in place first, or index 1 would have no entry;
    // listeners are not told of this initial choice.
    dropdown->SetValueWithoutNotify(1);
    RectTransform* arrow = Box("Arrow", ddRt->transform(), {1.0f, 0.5f}, {-40, 0}, {36, 36});
    Panel(arrow, Hex("4F8DF5"), 18)->SetRaycastTarget(false);

    // A radial timer and a wrapped paragraph.
    RectTransform* timerBack = Box("TimerBack", t, {0.5f, 0.5f}, {110, -70}, {110, 110});
    Panel(timerBack, Hex("E3E8F2"), 55)->SetRaycastTarget(false);
    // Sits on the same centre as the back disc. With 96 against 110 units across, a ring 7 units
    // wide stays visible around it.
    RectTransform* timerRt = Box("Timer", t, {0.5f, 0.5f}, {110, -70}, {96, 96});
    timer = timerRt->gameObject()->AddComponent<Image>();
    timer->SetColor(Hex("E0527A"));
    timer->SetType(Image::Type::Filled);
    timer->SetFillMethod(Image::FillMethod::Radial360);
    timer->SetFillOrigin(2);
    // Only a starting value; Update overwrites it each frame.
    timer->SetFillAmount(0.7f);
    timer->SetCornerRadius(48);
    timer->SetRaycastTarget(false);
    RectTransform* para = Box("Paragraph", t, {0.5f, 0.5f}, {345, -70}, {300, 120});
    Text* paraText = Label(para->transform(), "Collect coins, merge monsters! 收集金币，合成怪兽！", 28,
                           Hex("5A607F"), TextAnchor::MiddleLeft);
    paraText->SetWrap(true);

    // Horizontal scroll list of coloured chips.
    RectTransform* view = Box("Scroll View", t, {0.5f, 0.5f}, {0, -225}, {960, 130});
    Panel(view, Hex("EEF3FB"), 24);
    // Clips the chips to the view, since the row is wider than the space it scrolls in.
    view->gameObject()->AddComponent<RectMask>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform* content = RectTransform::Create("Content", view->transform());
    // Pinned to the view's left edge over its full height. With the pivot on the left too, the
    // content grows to the right when its width is set.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({16, 16, 14, 14});
    row->SetSpacing(14);
    // The layout sets the chips' height but leaves their width alone, which is why each chip gives
    // 150 for the width and 0 for the height.
    row->SetChildControlSize(false, true);
    row->SetChildForceExpand(false, true);
    // Sets the content width from the row: ten chips of 150, nine gaps of 14 and two paddings of
    // 16 make 1658, against a view of 960, so 698 units can be scrolled.
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    const char* chips[] = {"+10", "x2", "★ 3", "钻石", "500", "Key", "Gift", "Spin", "Boss", "Lane"};
    const Color chipColors[] = {Hex("4CCB5A"), Hex("4F8DF5"), Hex("FFC83D"), Hex("B06CF0"), Hex("FF9A3C")};
    // The bound of 10 must match the number of chip texts. The five colours repeat, so chips 0 and
    // 5 share one.
    for (int i = 0; i < 10; ++i) {
        RectTransform* chip = RectTransform::Create("Chip", content->transform());
        chip->SetSizeDelta({150, 0});
        Panel(chip, chipColors[i % 5], 20);
        Text* label = Label(chip->transform(), chips[i], 40, Color::white());
        label->SetBold(true);
        label->SetOutline(true, Color(0, 0, 0, 0.35f), 2.0f);
    }
}

} // namespace engine
