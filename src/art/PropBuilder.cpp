/*
 * Builds props, roads, gates and machines out of simple coloured shapes. The mesh functions append
 * shapes to one Mesh, mostly with the ground at y = 0, and the public builders create a
 * GameObject, fetch the mesh through the kit's cache under a key and attach it as a part, often
 * with a shadow. Whatever changes a mesh's shape or baked colours therefore belongs in its key.
 * Pieces that move or need another material, such as a lid, a blade or a glass panel, are parts of
 * their own with their own local origin.
 */
#include "art/PropBuilder.h"

#include <cmath>
#include <functional>
#include <vector>

#include "art/ArtKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace engine {

namespace {

using K = PropBuilder::Kind;

// Palette shared across props: kGold, for instance, colours flower centres, chest bands, gift
// ribbons, the coin and the key, so changing it here recolours them together.
const Color kTrunk{0.55f, 0.36f, 0.22f, 1.0f};
const Color kLeaf{0.38f, 0.78f, 0.32f, 1.0f};
const Color kWood{0.82f, 0.58f, 0.32f, 1.0f};
const Color kWoodDark{0.6f, 0.4f, 0.22f, 1.0f};
const Color kMetal{0.62f, 0.66f, 0.74f, 1.0f};
const Color kDark{0.22f, 0.24f, 0.3f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
const Color kGoldDark{0.9f, 0.6f, 0.12f, 1.0f};
const Color kRed{0.95f, 0.3f, 0.3f, 1.0f};
const Color kWhite{0.97f, 0.97f, 0.97f, 1.0f};
const Color kStone{0.66f, 0.68f, 0.74f, 1.0f};

// A small deterministic hash for variant-dependent values in 0..1.
float Vary(uint32_t variant, uint32_t salt) {
    // Unsigned arithmetic wraps, so the result is the same on each run. The salt separates traits
    // of one variant: a tree takes its height from salt 1 and its leaf colour from salt 2. The low
    // 16 bits divided by 65535 give a range that includes both 0 and 1.
    uint32_t x = variant * 747796405u + salt * 2891336453u + 1u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFF) / 65535.0f;
}

Color Tint(Color c, float t) {
    return ArtKit::Tone(c, t);
}

// The trunk is 1.0 to 1.6 tall and the crown is placed relative to its top, so the two stay joined
// at any height. Subtracting 0.5 centres the colour shift: 0..1 becomes -0.15..0.15.
Mesh TreeRound(uint32_t v) {
    Mesh m("TreeRound");
    float h = 1.0f + Vary(v, 1) * 0.6f;
    ArtKit::Add(m, MeshBuilder::Cylinder(0.14f, h, kTrunk, 8), {0, h * 0.5f, 0});
    Color leaf = Tint(kLeaf, (Vary(v, 2) - 0.5f) * 0.3f);
    ArtKit::Add(m, MeshBuilder::Sphere(0.75f, leaf, 10, 7), {0, h + 0.45f, 0});
    ArtKit::Add(m, MeshBuilder::Sphere(0.5f, Tint(leaf, 0.12f), 9, 6), {0.45f, h + 0.2f, 0.15f});
    ArtKit::Add(m, MeshBuilder::Sphere(0.55f, Tint(leaf, -0.1f), 9, 6), {-0.4f, h + 0.25f, -0.2f});
    // Shading comes last so that it covers the shapes added above.
    ArtKit::ShadeByHeight(m, 0.7f, 1.05f);
    return m;
}

Mesh TreePine(uint32_t v) {
    Mesh m("TreePine");
    // h is where the foliage starts, not the trunk's length. The trunk runs 0.3 further, to end
    // inside the lowest cone, whose base is at about h - 0.05.
    float h = 0.5f + Vary(v, 1) * 0.3f;
    ArtKit::Add(m, MeshBuilder::Cylinder(0.13f, h + 0.3f, kTrunk, 8), {0, (h + 0.3f) * 0.5f, 0});
    Color leaf = Tint(Color(0.2f, 0.62f, 0.4f), (Vary(v, 2) - 0.5f) * 0.25f);
    for (int i = 0; i < 3; ++i) {
        // Each tier is 22% of the first one's size smaller than the tier below: 1.0, 0.78, 0.56.
        // Centres rise by 0.55, less than a cone's height, so the tiers overlap without gaps.
        float k = 1.0f - 0.22f * static_cast<float>(i);
        ArtKit::Add(m, MeshBuilder::Cone(0.8f * k, 1.0f * k, Tint(leaf, 0.06f * static_cast<float>(i)), 12),
                    {0, h + 0.45f + 0.55f * static_cast<float>(i), 0});
    }
    ArtKit::ShadeByHeight(m, 0.7f, 1.05f);
    return m;
}

Mesh Bush(uint32_t v) {
    Mesh m("Bush");
    Color leaf = Tint(kLeaf, (Vary(v, 3) - 0.5f) * 0.3f);
    ArtKit::Add(m, MeshBuilder::Sphere(0.45f, leaf, 9, 6), {0, 0.42f, 0});
    ArtKit::Add(m, MeshBuilder::Sphere(0.35f, Tint(leaf, 0.1f), 8, 5), {0.4f, 0.33f, 0.1f});
    ArtKit::Add(m, MeshBuilder::Sphere(0.32f, Tint(leaf, -0.08f), 8, 5), {-0.38f, 0.3f, -0.05f});
    // Even variants carry blossoms. Build() passes 0 to 2, so 0 and 2 bloom and 1 stays plain.
    // Steps of 1.7 radians, about 97 degrees, spread the four round the bush.
    if (v % 2 == 0)
        for (int i = 0; i < 4; ++i)
            ArtKit::Add(m, MeshBuilder::Sphere(0.06f, Color(1.0f, 0.45f, 0.55f), 6, 4),
                        {std::sin(i * 1.7f) * 0.4f, 0.52f + 0.1f * (i % 2), std::cos(i * 1.7f) * 0.35f});
    ArtKit::ShadeByHeight(m, 0.7f, 1.05f);
    return m;
}

Mesh Rock(uint32_t v) {
    Mesh m("Rock");
    Color c = Tint(kStone, (Vary(v, 4) - 0.5f) * 0.2f);
    // The squash to 0.7 makes the half height 0.35 while the centre is at 0.33, so the rock sinks
    // 0.02 into the ground instead of touching it at one point. The yaw of up to 90 degrees shows
    // other facets per variant.
    ArtKit::Add(m, MeshBuilder::Sphere(0.5f, c, 7, 5), {0, 0.33f, 0}, {0, Vary(v, 5) * 90.0f, 0},
                {1.2f, 0.7f, 1.0f});
    ArtKit::Add(m, MeshBuilder::Sphere(0.3f, Tint(c, 0.08f), 6, 4), {0.42f, 0.28f, 0.1f}, {0, 30, 0});
    ArtKit::ShadeByHeight(m, 0.7f, 1.05f);
    return m;
}

Mesh Flowers(uint32_t v) {
    Mesh m("Flowers");
    const Color petals[4] = {
        {1.0f, 0.45f, 0.6f, 1}, {1.0f, 0.85f, 0.3f, 1}, {0.7f, 0.55f, 1.0f, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        // Steps of 2.4 radians are close to the golden angle, which keeps the six stems from
        // lining up. The radius cycles through 0.15, 0.275 and 0.4, and the variant turns the
        // whole bunch a little.
        float a = static_cast<float>(i) * 2.4f + Vary(v, 6);
        float r = 0.15f + 0.25f * static_cast<float>(i % 3) / 2.0f;
        Vector3 p{std::sin(a) * r, 0, std::cos(a) * r};
        float h = 0.25f + 0.1f * static_cast<float>(i % 2);
        ArtKit::Add(m, MeshBuilder::Cylinder(0.015f, h, Color(0.3f, 0.65f, 0.3f), 5),
                    p + Vector3(0, h * 0.5f, 0));
        // Adding the variant shifts the colour sequence: the first flower takes petals[0] in
        // variant 0 and petals[1] in variant 1. The index wraps at 4, the size of the array.
        ArtKit::Add(m, MeshBuilder::Sphere(0.07f, petals[(i + v) % 4], 6, 4), p + Vector3(0, h, 0), {},
                    {1.0f, 0.6f, 1.0f});
        ArtKit::Add(m, MeshBuilder::Sphere(0.03f, kGold, 6, 4), p + Vector3(0, h + 0.03f, 0));
    }
    return m;
}

Mesh Fence() {
    Mesh m("Fence");
    for (int i = 0; i < 3; ++i)
        ArtKit::Add(m, MeshBuilder::Box({0.12f, 0.8f, 0.12f}, kWhite), {-0.9f + 0.9f * i, 0.4f, 0});
    // The rails are 2.0 long and reach 0.1 past the centres of the end posts, so fences set 2
    // apart along X meet. Their offset in z puts the front face at 0.08, clear of the posts' face
    // at 0.06.
    for (float y : {0.3f, 0.6f})
        ArtKit::Add(m, MeshBuilder::Box({2.0f, 0.1f, 0.06f}, kWhite), {0, y, 0.05f});
    ArtKit::ShadeByHeight(m, 0.8f, 1.02f);
    return m;
}

Mesh LampPost() {
    Mesh m("LampPost");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.16f, 0.2f, kDark, 10), {0, 0.1f, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.06f, 2.6f, kDark, 8), {0, 1.4f, 0});
    ArtKit::Add(m, MeshBuilder::Sphere(0.22f, Color(1.0f, 0.95f, 0.7f), 9, 6), {0, 2.85f, 0});
    ArtKit::Add(m, MeshBuilder::Cone(0.26f, 0.18f, kDark, 10), {0, 3.08f, 0});
    return m;
}

Mesh Crate() {
    Mesh m("Crate");
    ArtKit::Add(m, MeshBuilder::Box({0.8f, 0.8f, 0.8f}, kWood), {0, 0.4f, 0});
    // The bands are 0.84 across against the box's 0.8, so they stand 0.02 proud on each side.
    // Faces at equal depth would flicker.
    for (int s = -1; s <= 1; s += 2) {
        ArtKit::Add(m, MeshBuilder::Box({0.84f, 0.1f, 0.84f}, kWoodDark), {0, 0.4f + s * 0.35f, 0});
        ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.84f, 0.84f}, kWoodDark), {s * 0.37f, 0.4f, 0});
    }
    ArtKit::Add(m, MeshBuilder::Box({0.9f, 0.1f, 0.1f}, kWoodDark), {0, 0.4f, -0.41f}, {0, 0, 45});
    ArtKit::Add(m, MeshBuilder::Box({0.9f, 0.1f, 0.1f}, kWoodDark), {0, 0.4f, 0.41f}, {0, 0, -45});
    ArtKit::ShadeByHeight(m, 0.8f, 1.03f);
    return m;
}

Mesh Barrel() {
    Mesh m("Barrel");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.38f, 0.95f, Color(0.35f, 0.6f, 0.9f), 16), {0, 0.475f, 0});
    for (float y : {0.15f, 0.8f})
        ArtKit::Add(m, MeshBuilder::Torus(0.38f, 0.035f, kMetal, 16, 6), {0, y, 0});
    ArtKit::ShadeByHeight(m, 0.8f, 1.03f);
    return m;
}

Mesh TrafficCone() {
    Mesh m("TrafficCone");
    ArtKit::Add(m, MeshBuilder::Box({0.6f, 0.06f, 0.6f}, Color(1.0f, 0.5f, 0.15f)), {0, 0.03f, 0});
    ArtKit::Add(m, MeshBuilder::Cone(0.25f, 0.8f, Color(1.0f, 0.5f, 0.15f), 14), {0, 0.46f, 0});
    // At this height the cone's radius is about 0.11, so a band of 0.17 shows as a collar round
    // it.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.17f, 0.1f, kWhite, 14), {0, 0.5f, 0});
    return m;
}

Mesh Barrier() {
    Mesh m("Barrier");
    // The posts stand at x = -1.2 and 1.2, inside the ends of the board: six stripes of 0.45 make
    // it 2.7 long, from -1.35 to 1.35.
    for (int s = -1; s <= 1; s += 2) {
        ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.9f, 0.1f}, kMetal), {s * 1.2f, 0.45f, 0});
        ArtKit::Add(m, MeshBuilder::Box({0.5f, 0.08f, 0.4f}, kDark), {s * 1.2f, 0.04f, 0});
    }
    // Red and white stripes.
    for (int i = 0; i < 6; ++i)
        ArtKit::Add(m, MeshBuilder::Box({0.45f, 0.3f, 0.12f}, i % 2 ? kWhite : kRed),
                    {-1.125f + 0.45f * i, 0.75f, 0});
    return m;
}

Mesh SpikeRoller() {
    Mesh m("SpikeRoller");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.35f, 2.6f, kWoodDark, 14), {0, 0.62f, 0}, {0, 0, 90});
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 6; ++k) {
            // Six spikes sit 60 degrees apart, and odd rings are turned by half a step so that
            // neighbouring rings interleave.
            float ang = static_cast<float>(k) * 60.0f + (i % 2) * 30.0f;
            float rad = ang * Mathf::Deg2Rad;
            // Angle 0 points up, and the same angle about X tilts the cone along dir, so its tip
            // faces outwards. At 0.45 from the axis a spike spans 0.31 to 0.59: its base is buried
            // in the roller of radius 0.35, and the lowest tip stays 0.03 above the ground.
            Vector3 dir{0, std::cos(rad), std::sin(rad)};
            ArtKit::Add(m, MeshBuilder::Cone(0.08f, 0.28f, kMetal, 6),
                        Vector3(-1.1f + 0.44f * i, 0.62f, 0) + dir * 0.45f, {ang, 0, 0});
        }
    for (int s = -1; s <= 1; s += 2)
        ArtKit::Add(m, MeshBuilder::Cylinder(0.4f, 0.08f, kRed, 14), {s * 1.32f, 0.62f, 0}, {0, 0, 90});
    return m;
}

Mesh SawStand() {
    Mesh m("SawStand");
    ArtKit::Add(m, MeshBuilder::Box({1.8f, 0.3f, 0.5f}, Color(0.95f, 0.75f, 0.2f)), {0, 0.15f, 0});
    // The stripes are 0.01 larger than the stand in height and depth, which keeps their faces from
    // coinciding with its own.
    for (int i = 0; i < 5; ++i)
        ArtKit::Add(m, MeshBuilder::Box({0.2f, 0.31f, 0.51f}, kDark), {-0.8f + 0.4f * i, 0.15f, 0},
                    {0, 0, 30});
    return m;
}

Mesh SawBlade() {
    // Modelled around the hub, with the disc's axis along Z, so that turning the part about its
    // local Z spins the blade in place.
    Mesh m("SawBlade");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.7f, 0.06f, kMetal, 24), {}, {90, 0, 0});
    for (int i = 0; i < 12; ++i) {
        float ang = static_cast<float>(i) * 30.0f;
        float rad = ang * Mathf::Deg2Rad;
        // The position uses sin for x and cos for y, so angle 0 is the top and the angle runs
        // clockwise; the roll of -ang points the tooth outwards. Teeth span 0.64 to 0.86 from the
        // hub and so overlap the disc's edge at 0.7.
        ArtKit::Add(m, MeshBuilder::Cone(0.1f, 0.22f, kMetal, 4),
                    {std::sin(rad) * 0.75f, std::cos(rad) * 0.75f, 0}, {0, 0, -ang}, {1.0f, 1.0f, 0.3f});
    }
    ArtKit::Add(m, MeshBuilder::Cylinder(0.15f, 0.1f, kRed, 12), {}, {90, 0, 0});
    return m;
}

Mesh Wall() {
    Mesh m("Wall");
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i) {
            // The middle row is shifted by half the 0.6 spacing to form a brick bond. Its fourth
            // brick would land at x = 1.2 and is skipped, which leaves rows of 4, 3 and 4.
            float off = row % 2 ? 0.3f : 0.0f;
            float x = -0.9f + 0.6f * i + off;
            if (x > 1.0f) continue;
            Color c =
                Tint(Color(0.95f, 0.55f, 0.4f), (Vary(static_cast<uint32_t>(row * 7 + i), 9) - 0.5f) * 0.15f);
            ArtKit::Add(m, MeshBuilder::RoundedBox({0.56f, 0.36f, 0.5f}, 0.05f, c, 1),
                        {x, 0.2f + 0.4f * row, 0});
        }
    return m;
}

Mesh ChestBase() {
    Mesh m("ChestBase");
    ArtKit::Add(m, MeshBuilder::Box({1.0f, 0.5f, 0.7f}, Color(0.75f, 0.42f, 0.2f)), {0, 0.25f, 0});
    for (int s = -1; s <= 1; s += 2)
        ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.52f, 0.72f}, kGold), {s * 0.4f, 0.25f, 0});
    ArtKit::Add(m, MeshBuilder::Box({0.16f, 0.2f, 0.06f}, kGold), {0, 0.42f, 0.36f});
    return m;
}

// The lid pivots at its back bottom edge (local origin).
Mesh ChestLid() {
    Mesh m("ChestLid");
    // A whole cylinder serves as the lid. Its axis lies 0.35, one radius, in front of the hinge,
    // so its back touches the origin. When closed, the lower half is hidden inside the base.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.35f, 1.0f, Color(0.8f, 0.46f, 0.22f), 14), {0, 0, 0.35f},
                {0, 0, 90}, {1.0f, 1.0f, 1.0f});
    for (int s = -1; s <= 1; s += 2)
        ArtKit::Add(m, MeshBuilder::Cylinder(0.36f, 0.1f, kGold, 14), {s * 0.4f, 0, 0.35f}, {0, 0, 90});
    return m;
}

Mesh GiftBox(uint32_t v) {
    Mesh m("GiftBox");
    const Color boxes[3] = {{0.95f, 0.35f, 0.45f, 1}, {0.35f, 0.6f, 1.0f, 1}, {0.6f, 0.4f, 0.95f, 1}};
    Color box = boxes[v % 3];
    ArtKit::Add(m, MeshBuilder::RoundedBox({0.7f, 0.6f, 0.7f}, 0.05f, box, 2), {0, 0.3f, 0});
    ArtKit::Add(m, MeshBuilder::RoundedBox({0.78f, 0.14f, 0.78f}, 0.04f, Tint(box, -0.1f), 2), {0, 0.62f, 0});
    // The ribbons reach y = 0.72, just over the lid's top at 0.69, and cross there under the bow.
    // On the sides they stand 0.01 out from the box.
    ArtKit::Add(m, MeshBuilder::Box({0.14f, 0.72f, 0.72f}, kGold), {0, 0.36f, 0});
    ArtKit::Add(m, MeshBuilder::Box({0.72f, 0.72f, 0.14f}, kGold), {0, 0.36f, 0});
    for (int s = -1; s <= 1; s += 2)
        ArtKit::Add(m, MeshBuilder::Torus(0.12f, 0.04f, kGold, 12, 6), {s * 0.12f, 0.78f, 0},
                    {0, 0, 90 + s * 30.0f});
    return m;
}

Mesh Platform() {
    Mesh m("Platform");
    ArtKit::Add(m, MeshBuilder::Cylinder(1.0f, 0.2f, kMetal, 28), {0, 0.1f, 0});
    // The green disc is 0.02 higher than the metal one, so the wider disc shows as a rim round it.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.85f, 0.22f, Color(0.35f, 0.85f, 0.5f), 28), {0, 0.11f, 0});
    ArtKit::Add(m, MeshBuilder::Torus(0.6f, 0.04f, kWhite, 24, 6), {0, 0.225f, 0});
    return m;
}

Mesh CoinMesh() {
    Mesh m("Coin");
    ArtKit::Add(m, MeshBuilder::Cylinder(0.3f, 0.08f, kGoldDark, 20), {0, 0.35f, 0}, {90, 0, 0});
    // The brighter disc is 0.01 thicker than the dark one, so it shows on both faces and leaves a
    // dark rim. With its centre at 0.35 and a radius of 0.3, the coin hovers 0.05 above the
    // ground.
    ArtKit::Add(m, MeshBuilder::Cylinder(0.23f, 0.09f, kGold, 20), {0, 0.35f, 0}, {90, 0, 0});
    return m;
}

// Centred on the origin rather than resting on the ground, because MoneyPile() places and turns
// each bill about its middle.
Mesh Bill(uint32_t i) {
    Mesh m("Bill");
    Color paper = Tint(Color(0.45f, 0.82f, 0.45f), (Vary(i, 11) - 0.5f) * 0.1f);
    ArtKit::Add(m, MeshBuilder::Box({0.46f, 0.05f, 0.24f}, paper), {});
    ArtKit::Add(m, MeshBuilder::Box({0.1f, 0.055f, 0.245f}, Color(0.9f, 0.95f, 0.8f)), {});
    return m;
}

Mesh MoneyPile(int bills) {
    Mesh m("MoneyPile");
    // Two columns side by side, filled bottom up, each bill slightly turned.
    for (int i = 0; i < bills; ++i) {
        // Even bills go left and odd ones right, so five bills give rows 0, 1, 2 on the left and
        // 0, 1 on the right.
        int col = i % 2, row = i / 2;
        float x = (col == 0 ? -0.13f : 0.13f) + (Vary(static_cast<uint32_t>(i), 12) - 0.5f) * 0.04f;
        float z = (col == 0 ? 0.05f : -0.06f);
        // The quarter turn lays a bill's 0.24 side across X, which fits the 0.26 between the
        // columns; the jitter is at most 12 degrees either way. Rows rise by 0.055, the thickness
        // of the bill's centre stripe, so stacked bills touch without cutting into each other.
        float yaw = 90.0f + (Vary(static_cast<uint32_t>(i), 13) - 0.5f) * 24.0f;
        ArtKit::Add(m, Bill(static_cast<uint32_t>(i)), {x, 0.03f + 0.055f * row, z}, {0, yaw, 0});
    }
    ArtKit::ShadeByHeight(m, 0.82f, 1.04f);
    return m;
}

Mesh KeyMesh() {
    Mesh m("Key");
    ArtKit::Add(m, MeshBuilder::Torus(0.2f, 0.07f, kGold, 18, 8), {0, 0.95f, 0}, {90, 0, 0});
    ArtKit::Add(m, MeshBuilder::Cylinder(0.06f, 0.6f, kGold, 10), {0, 0.48f, 0});
    ArtKit::Add(m, MeshBuilder::Box({0.18f, 0.07f, 0.06f}, kGold), {0.1f, 0.26f, 0});
    ArtKit::Add(m, MeshBuilder::Box({0.13f, 0.07f, 0.06f}, kGold), {0.08f, 0.38f, 0});
    // With 4 by 2 segments the sphere comes out as a faceted jewel rather than a ball.
    ArtKit::Add(m, MeshBuilder::Sphere(0.05f, Color(0.4f, 0.9f, 1.0f), 4, 2), {0, 0.95f, 0.07f});
    return m;
}

} // namespace

// Returns the new root, or null for a kind that no case handles. The variant is reduced to 0..2,
// so variant 7 looks like variant 1 and a kind has at most three meshes however many props are
// placed.
GameObject* PropBuilder::Build(ArtKit& kit, Kind kind, Transform* parent, uint32_t variant) {
    uint32_t v = variant % 3;
    GameObject* go = nullptr;
    // Covers the kinds made of one mesh. It sets go for the return below, and a shadow size of 0
    // means no shadow. The name is also the cache key, so two kinds must not share one.
    auto simple = [&](const char* name, float shadow, const std::function<Mesh()>& build) {
        go = GameObject::Create(name, parent);
        kit.AddPart("Model", go->transform(), kit.Cached(ArtKit::Key(name, v), build));
        if (shadow > 0.0f) kit.AddShadow(go->transform(), shadow);
    };
    switch (kind) {
    case K::TreeRound:
        simple("TreeRound", 1.1f, [&] { return TreeRound(v); });
        break;
    case K::TreePine:
        simple("TreePine", 1.0f, [&] { return TreePine(v); });
        break;
    case K::Bush:
        simple("Bush", 0.8f, [&] { return Bush(v); });
        break;
    case K::Rock:
        simple("Rock", 0.8f, [&] { return Rock(v); });
        break;
    case K::Flowers:
        simple("Flowers", 0.0f, [&] { return Flowers(v); });
        break;
    case K::Fence:
        simple("Fence", 0.0f, [] { return Fence(); });
        break;
    case K::LampPost:
        simple("LampPost", 0.35f, [] { return LampPost(); });
        break;
    case K::Crate:
        simple("Crate", 0.75f, [] { return Crate(); });
        break;
    case K::Barrel:
        simple("Barrel", 0.55f, [] { return Barrel(); });
        break;
    case K::TrafficCone:
        simple("TrafficCone", 0.45f, [] { return TrafficCone(); });
        break;
    case K::Barrier:
        simple("Barrier", 0.0f, [] { return Barrier(); });
        break;
    case K::SpikeRoller:
        simple("SpikeRoller", 0.0f, [] { return SpikeRoller(); });
        break;
    case K::Wall:
        simple("Wall", 0.0f, [] { return Wall(); });
        break;
    case K::GiftBox:
        simple("GiftBox", 0.6f, [&] { return GiftBox(v); });
        break;
    case K::Platform:
        simple("Platform", 0.0f, [] { return Platform(); });
        break;
    case K::Coin:
        simple("Coin", 0.3f, [] { return CoinMesh(); });
        break;
    case K::Saw: {
        go = GameObject::Create("Saw", parent);
        kit.AddPart("Stand", go->transform(), kit.Cached(ArtKit::Key("SawStand"), [] { return SawStand(); }));
        // The blade is a separate part, so it can turn while the stand keeps still. At 0.95 with
        // teeth reaching 0.86, it clears the ground by 0.09 and dips into the stand.
        kit.AddPart("Blade", go->transform(), kit.Cached(ArtKit::Key("SawBlade"), [] { return SawBlade(); }),
                    {0, 0.95f, 0});
        break;
    }
    case K::Chest: {
        go = GameObject::Create("Chest", parent);
        kit.AddPart("Base", go->transform(),
                    kit.Cached(ArtKit::Key("ChestBase"), [] { return ChestBase(); }));
        // The offset is the base's top back edge, which puts the lid's pivot on the hinge line:
        // turning the part about X opens the chest.
        kit.AddPart("Lid", go->transform(), kit.Cached(ArtKit::Key("ChestLid"), [] { return ChestLid(); }),
                    {0, 0.5f, -0.35f});
        kit.AddShadow(go->transform(), 0.8f);
        break;
    }
    }
    return go;
}

namespace {
// The road's top between the kerbs, and its two sides.
void AddRoadSurface(Mesh& m, const RoadLook& look, float length, Color top, Color side) {
    // Four segments along the length give the top vertices to bend with; one flat quad would stay
    // straight.
    const int seg = 4;
    const float w = look.width, t = look.thickness;
    // The top leaves 0.35 free on each side for a kerb: a width of 4 gives 3.3. AddRoadTrim() uses
    // the same 0.35, and the two must change together or a gap or overlap appears.
    const float inner = w - 2.0f * (look.curbs ? 0.35f : 0.0f);
    ArtKit::Add(m, MeshBuilder::Plane({inner, length}, top, 2, seg), {0, 0, 0});
    // Split along the length so they bend with the road.
    ArtKit::Add(m, MeshBuilder::Plane({t, length}, side, 1, seg), {-w * 0.5f, -t * 0.5f, 0}, {0, 0, 90});
    ArtKit::Add(m, MeshBuilder::Plane({t, length}, side, 1, seg), {w * 0.5f, -t * 0.5f, 0}, {0, 0, -90});
}

// Kerbs along both edges and the two lane marks.
void AddRoadTrim(Mesh& m, const RoadLook& look, float length) {
    const float w = look.width;
    const float curb = look.curbs ? 0.35f : 0.0f;
    const float inner = w - 2.0f * curb;
    if (look.curbs)
        for (int s = -1; s <= 1; s += 2)
            for (int half = 0; half < 2; ++half) {
                // Two half-length kerbs in alternating colours: on a tile of length 4 they are
                // centred at z = -1 and 1. Tiles laid end to end continue the A, B, A, B pattern.
                float z = -length * 0.25f + length * 0.5f * half;
                Color c = half == 0 ? look.curbA : look.curbB;
                ArtKit::Add(m, MeshBuilder::Box({curb, 0.14f, length * 0.5f}, c),
                            {s * (w * 0.5f - curb * 0.5f), 0.07f - 0.02f, z});
            }
    if (look.laneMarks)
        for (int s = -1; s <= 1; s += 2)
            ArtKit::Add(m, MeshBuilder::Plane({0.12f, length * 0.45f}, look.lane, 1, 2),
                        {s * inner / 6.0f, 0.005f, 0});
}

// Packs the sizes in thousandths, with the length shifted by 20 bits and the thickness by 40: a
// length of 4 enters as 4000 << 20. Sizes are truncated, so differences below a thousandth can
// share a key.
uint64_t RoadShapeKey(const RoadLook& look, float length) {
    return static_cast<uint64_t>(look.width * 1000.0f) ^ (static_cast<uint64_t>(length * 1000.0f) << 20) ^
           (static_cast<uint64_t>(look.thickness * 1000.0f) << 40) ^ (look.curbs ? 1u : 0u) ^
           (look.laneMarks ? 2u : 0u);
}
} // namespace

// One mesh with surface and trim together and the colours baked into it. RoadTileSplit() makes the
// same geometry as two meshes and leaves the surface colour open.
std::shared_ptr<Mesh> PropBuilder::RoadTile(ArtKit& kit, const RoadLook& look, float length) {
    uint64_t key =
        ArtKit::Key("road", look.surface.ToRGBA8() ^ (static_cast<uint64_t>(look.curbA.ToRGBA8()) << 32),
                    RoadShapeKey(look, length));
    return kit.Cached(key, [&] {
        Mesh m("RoadTile");
        AddRoadSurface(m, look, length, look.surface, look.side);
        AddRoadTrim(m, look, length);
        return m;
    });
}

PropBuilder::RoadTileParts PropBuilder::RoadTileSplit(ArtKit& kit, const RoadLook& look, float length) {
    const uint64_t shape = RoadShapeKey(look, length);
    RoadTileParts parts;
    // The surface is white with grey sides and its key holds the shape alone, so roads of
    // different colours share it. The caller has to supply the surface colour when drawing.
    parts.surface = kit.Cached(ArtKit::Key("roadsurface", 0, shape), [&] {
        Mesh m("RoadSurface");
        AddRoadSurface(m, look, length, Color::white(),
                       Color(kRoadSideShade, kRoadSideShade, kRoadSideShade));
        return m;
    });
    // Kerb and lane colours are baked in here, so they are part of this key.
    parts.trim = kit.Cached(
        ArtKit::Key("roadtrim", look.curbA.ToRGBA8() ^ (static_cast<uint64_t>(look.curbB.ToRGBA8()) << 32),
                    shape ^ look.lane.ToRGBA8()),
        [&] {
            Mesh m("RoadTrim");
            AddRoadTrim(m, look, length);
            return m;
        });
    return parts;
}

GameObject* PropBuilder::BuildRoad(ArtKit& kit, float length, const RoadLook& look, Transform* parent) {
    GameObject* go = GameObject::Create("Road", parent);
    const float tile = 4.0f;
    // Rounds up to whole tiles, so the road may overrun the request: a length of 10 gives three
    // tiles and 12. Zero or less still gives one tile.
    int n = Mathf::Max(1, static_cast<int>(std::ceil(length / tile)));
    auto mesh = RoadTile(kit, look, tile);
    for (int i = 0; i < n; ++i)
        kit.AddPart("Tile", go->transform(), mesh, {0, 0, tile * (static_cast<float>(i) + 0.5f)});
    return go;
}

GameObject* PropBuilder::BuildMoneyPile(ArtKit& kit, int bills, Transform* parent) {
    // Clamped before the key is made, so 12 and 50 bills share one mesh and at most twelve are
    // ever cached. Zero shows one bill.
    bills = Mathf::Clamp(bills, 1, 12);
    GameObject* go = GameObject::Create("MoneyPile", parent);
    kit.AddPart("Model", go->transform(), kit.Cached(ArtKit::Key("money", static_cast<uint64_t>(bills)), [&] {
        return MoneyPile(bills);
    }));
    kit.AddShadow(go->transform(), 0.42f);
    return go;
}

GameObject* PropBuilder::BuildKey(ArtKit& kit, Transform* parent) {
    GameObject* go = GameObject::Create("Key", parent);
    kit.AddPart("Model", go->transform(), kit.Cached(ArtKit::Key("key"), [] { return KeyMesh(); }));
    kit.AddShadow(go->transform(), 0.35f);
    return go;
}

GameObject* PropBuilder::BuildGate(ArtKit& kit, const GateLook& look, Transform* parent) {
    GameObject* go = GameObject::Create("Gate", parent);
    float w = look.width, h = look.height;
    // Width and height go in as hundredths, 16 bits apart: 3 by 2.5 gives 300 | 250 << 16. The
    // width has to stay below 655.36 to keep out of the height's bits.
    uint64_t key = ArtKit::Key("gate", look.color.ToRGBA8(),
                               static_cast<uint64_t>(w * 100.0f) | (static_cast<uint64_t>(h * 100.0f) << 16));
    kit.AddPart("Frame", go->transform(), kit.Cached(key, [&] {
        Mesh m("GateFrame");
        for (int s = -1; s <= 1; s += 2) {
            ArtKit::Add(m, MeshBuilder::Cylinder(0.14f, h, kWhite, 12), {s * w * 0.5f, h * 0.5f, 0});
            ArtKit::Add(m, MeshBuilder::Sphere(0.2f, look.color, 9, 6), {s * w * 0.5f, h + 0.05f, 0});
            ArtKit::Add(m, MeshBuilder::Cylinder(0.22f, 0.12f, ArtKit::Tone(look.color, -0.2f), 12),
                        {s * w * 0.5f, 0.06f, 0});
        }
        ArtKit::Add(m, MeshBuilder::RoundedBox({w + 0.1f, 0.3f, 0.22f}, 0.08f, look.color, 2),
                    {0, h - 0.1f, 0});
        return m;
    }));
    uint64_t panelKey =
        ArtKit::Key("gatepanel", look.color.ToRGBA8(),
                    static_cast<uint64_t>(w * 100.0f) | (static_cast<uint64_t>(h * 100.0f) << 16));
    // Separate from the frame because it is translucent and drawn with the glass material. For a
    // height of 2.5 the panel runs from 0.1 to 2.15, just under the beam at 2.25. The size
    // subtractions need a gate wider than 0.2 and taller than 0.45.
    kit.AddPart("Panel", go->transform(),
                kit.Cached(panelKey,
                           [&] {
                               Mesh m = MeshBuilder::Box({w - 0.2f, h - 0.45f, 0.04f},
                                                         ArtKit::Tone(look.color, 0.25f).WithAlpha(0.38f));
                               m.SetName("GatePanel");
                               return m;
                           }),
                {0, (h - 0.45f) * 0.5f + 0.1f, 0}, kit.glassMaterial());
    // The label is added outside the cached meshes, so gates with different texts still share
    // them. It sits on the -Z side, in front of the panel.
    if (!look.text.empty())
        kit.AddLabel("Label", go->transform(), look.text, 0.7f, {0, h * 0.55f, -0.1f}, Color::white(),
                     ArtKit::Tone(look.color, -0.45f), 0.1f);
    return go;
}

GameObject* PropBuilder::BuildMachine(ArtKit& kit, const MachineLook& look, Transform* parent) {
    GameObject* go = GameObject::Create("Machine", parent);
    // Sizes in hundredths take 16 bits each, and the two flags sit at bits 60 and 61, above the
    // height's field. Another option that alters the model needs a bit of its own here.
    uint64_t key = ArtKit::Key(
        "machine", look.body.ToRGBA8() ^ (static_cast<uint64_t>(look.trim.ToRGBA8()) << 32),
        static_cast<uint64_t>(look.width * 100) | (static_cast<uint64_t>(look.depth * 100) << 16) |
            (static_cast<uint64_t>(look.height * 100) << 32) | (look.funnel ? 1ull << 60 : 0) |
            (look.chimney ? 1ull << 61 : 0));
    kit.AddPart("Model", go->transform(), kit.Cached(key, [&] {
        Mesh m("Machine");
        float w = look.width, d = look.depth, h = look.height;
        ArtKit::Add(m, MeshBuilder::RoundedBox({w + 0.1f, 0.2f, d + 0.1f}, 0.05f, look.trim, 2),
                    {0, 0.1f, 0});
        // The body stands on the 0.2 plinth, which is why the heights above it start from 0.2 + h.
        ArtKit::Add(m, MeshBuilder::RoundedBox({w, h, d}, 0.15f, look.body, 3), {0, 0.2f + h * 0.5f, 0});
        ArtKit::Add(m, MeshBuilder::Box({w + 0.02f, 0.12f, d + 0.02f}, look.trim), {0, 0.2f + h * 0.75f, 0});
        // Control panel with three buttons on the front.
        ArtKit::Add(m,
                    MeshBuilder::RoundedBox({w * 0.5f, h * 0.28f, 0.1f}, 0.04f, Color(0.9f, 0.92f, 0.96f), 2),
                    {0, 0.2f + h * 0.42f, d * 0.5f + 0.03f});
        const Color buttons[3] = {{0.95f, 0.3f, 0.3f, 1}, {1.0f, 0.85f, 0.25f, 1}, {0.35f, 0.85f, 0.4f, 1}};
        for (int i = 0; i < 3; ++i)
            ArtKit::Add(m, MeshBuilder::Sphere(0.07f, buttons[i], 10, 6),
                        {(static_cast<float>(i) - 1.0f) * w * 0.13f, 0.2f + h * 0.42f, d * 0.5f + 0.09f});
        if (look.funnel) {
            // Turned upside down so that the wide end opens upwards. The tip lies slightly inside
            // the body, and the ring below it in the code rims the opening at nearly the cone's
            // top.
            ArtKit::Add(m, MeshBuilder::Cone(w * 0.32f, h * 0.45f, kMetal, 16),
                        {-w * 0.15f, 0.2f + h + h * 0.2f, 0}, {180, 0, 0});
            ArtKit::Add(m, MeshBuilder::Torus(w * 0.3f, 0.05f, look.trim, 18, 6),
                        {-w * 0.15f, 0.2f + h + h * 0.42f, 0});
        }
        if (look.chimney) {
            // The pipe starts 0.05 h below the roof, so no gap shows, and ends at 0.55 h above it,
            // where the dark cap is centred.
            ArtKit::Add(m, MeshBuilder::Cylinder(0.16f, h * 0.6f, look.trim, 10),
                        {w * 0.3f, 0.2f + h + h * 0.25f, -d * 0.2f});
            ArtKit::Add(m, MeshBuilder::Cylinder(0.22f, 0.1f, kDark, 10),
                        {w * 0.3f, 0.2f + h + h * 0.55f, -d * 0.2f});
        }
        // Output chute on the right.
        ArtKit::Add(m, MeshBuilder::Box({0.6f, 0.1f, 0.6f}, kMetal), {w * 0.5f + 0.25f, 0.5f, 0},
                    {0, 0, -20});
        ArtKit::ShadeByHeight(m, 0.8f, 1.03f);
        return m;
    }));
    kit.AddShadow(go->transform(), Mathf::Max(look.width, look.depth) * 0.75f);
    return go;
}

GameObject* PropBuilder::BuildConveyor(ArtKit& kit, float length, Transform* parent) {
    GameObject* go = GameObject::Create("Conveyor", parent);
    // Rounds to whole pieces of length 1: 2.4 gives two and 0.3 still gives one. BuildRoad()
    // rounds up instead.
    int n = Mathf::Max(1, static_cast<int>(std::round(length)));
    const auto& piece = kit.Cached(ArtKit::Key("conveyor"), [] {
        Mesh m("ConveyorPiece");
        for (int s = -1; s <= 1; s += 2) {
            ArtKit::Add(m, MeshBuilder::Box({0.08f, 0.2f, 1.0f}, kMetal), {s * 0.5f, 0.45f, 0});
            ArtKit::Add(m, MeshBuilder::Box({0.08f, 0.4f, 0.08f}, kDark), {s * 0.5f, 0.2f, 0});
        }
        ArtKit::Add(m, MeshBuilder::Box({0.92f, 0.06f, 1.0f}, kDark), {0, 0.5f, 0});
        // Rollers 0.33 apart leave 0.34 to the first roller of the next piece, so the spacing
        // looks even across joints.
        for (int i = 0; i < 3; ++i)
            ArtKit::Add(m, MeshBuilder::Cylinder(0.05f, 0.94f, Color(0.95f, 0.75f, 0.2f), 8),
                        {0, 0.47f, -0.33f + 0.33f * i}, {0, 0, 90});
        return m;
    });
    // Pieces are centred on their origin, so the belt starts at z = 0 and runs along +Z.
    for (int i = 0; i < n; ++i)
        kit.AddPart("Piece", go->transform(), piece, {0, 0, static_cast<float>(i) + 0.5f});
    return go;
}

} // namespace engine
