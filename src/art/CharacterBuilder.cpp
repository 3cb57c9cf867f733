/*
 * Turns a CharacterLook into a jointed figure. Measure derives the sizes in an Anatomy, the mesh
 * functions model body, head, arm and leg around their own joints from it, and Build hangs the
 * results in a tree: head and arms under the body, body and legs under the root. The same mesh
 * functions run twice, with a full and a low Detail, and the results are cached under the look's
 * hash. Meshes must therefore depend on nothing but the look, and joint positions in Build must
 * agree with the origins Measure assumed.
 */
#include "art/CharacterBuilder.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

using A = CharacterLook::Accessory;

const Color kWhite{0.98f, 0.98f, 0.97f, 1.0f};
const Color kMouth{0.32f, 0.08f, 0.1f, 1.0f};
const Color kBlush{1.0f, 0.55f, 0.6f, 1.0f};
const Color kGem{0.35f, 0.95f, 1.0f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.2f, 1.0f};

// Sizes of a look, in metres. Body space has its origin at the hips; head space at the neck.
struct Anatomy {
    float H = 1.0f;
    bool hasLegs = true, hasArms = true, merged = false;
    float legLen = 0.0f, legR = 0.0f;
    float bodyW = 0.0f, bodyH = 0.0f, bodyD = 0.0f;
    float headW = 0.0f, headH = 0.0f, headD = 0.0f;
    float armLen = 0.0f, armR = 0.0f;
    Vector3 neck;      // body space
    Vector3 shoulder;  // body space, right side (x > 0)
    float hipX = 0.0f; // root space, right side
    // The face: centre and half sizes of the surface the features sit on (head space).
    Vector3 faceCenter;    // where features are placed from
    // Differs from faceCenter on merged figures, where the face sits above the middle of the body
    // but its features still follow the curve of the whole body.
    Vector3 surfaceCenter; // centre of the ellipsoid they sit on
    float faceW = 0.0f, faceH = 0.0f, faceD = 0.0f;
    bool flatFace = false;
};

// Half depth of the body at height y (body space), for features on its front or back.
float BodyFrontZ(const CharacterLook& look, const Anatomy& a, float y) {
    // The body spans 0 to bodyH, so t runs from -1 at the hips to 1 at the top. The clamp makes
    // heights outside the body give depth 0 on the rounded shapes instead of the root of a
    // negative number.
    float cy = a.bodyH * 0.5f, hy = a.bodyH * 0.5f;
    float t = Mathf::Clamp((y - cy) / hy, -1.0f, 1.0f);
    switch (look.body) {
    case CharacterLook::Body::Box:
        return a.bodyD * 0.5f;
    case CharacterLook::Body::Tall:
    case CharacterLook::Body::Slim: {
        float r = a.bodyD * 0.5f;
        // Depth is constant along the straight middle and shrinks within bodyW / 2 of either end.
        // With bodyH 1 and bodyW 0.68 the middle reaches 0.16 from the centre. At y = 0.9 cap is
        // 0.24, k about 0.71, and the depth about 0.71 of full.
        float cap = Mathf::Max(0.0f, std::fabs(y - cy) - (hy - a.bodyW * 0.5f));
        float k = cap / Mathf::Max(a.bodyW * 0.5f, 1e-4f);
        return r * std::sqrt(Mathf::Max(0.0f, 1.0f - k * k));
    }
    // Round, Pear and Blob are all treated as one ellipsoid over the full height. For Pear and
    // Blob, whose meshes are two overlapping spheres, this is an approximation, so features there
    // may sit slightly in or out of the surface.
    default:
        return a.bodyD * 0.5f * std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
    }
}

// Every cross-section is taken to have the body's own width to depth ratio, so the front depth
// scales straight to a side width. For a Box this gives bodyW / 2 at any height.
float BodySideX(const CharacterLook& look, const Anatomy& a, float y) {
    return BodyFrontZ(look, a, y) * (a.bodyW / Mathf::Max(a.bodyD, 1e-4f));
}

// Sizes build on each other, so the order matters: legs and head first, then the body height from
// what they leave, then widths, and last the shoulder, hip and face, which need the finished body.
// Input is clamped, so a zero or negative height still gives a figure of 0.1.
Anatomy Measure(const CharacterLook& look) {
    Anatomy a;
    a.H = Mathf::Max(look.height, 0.1f);
    float H = a.H, W = Mathf::Clamp(look.width, 0.5f, 2.0f),
          limbs = Mathf::Clamp(look.limbLength, 0.3f, 2.5f);
    bool blob = look.body == CharacterLook::Body::Blob;
    // A Blob has no legs even when the look asks for them. legLen is then 0, which lets the body
    // fill that height and rest on the ground.
    a.hasLegs = look.legs && !blob;
    a.hasArms = look.arms;
    a.merged = look.head == CharacterLook::Head::Merged;
    bool slim = look.body == CharacterLook::Body::Slim;
    a.legLen = a.hasLegs ? H * 0.2f * limbs * (slim ? 1.4f : 1.0f) : 0.0f;
    a.legR = H * (slim ? 0.055f : 0.075f) * W;
    float hs = Mathf::Clamp(look.headSize, 0.5f, 1.8f);
    float hd = H * 0.42f * hs;
    switch (look.head) {
    case CharacterLook::Head::Wide:
        a.headW = hd * 1.3f, a.headH = hd * 0.82f, a.headD = hd * 0.95f;
        break;
    case CharacterLook::Head::Box:
        a.headW = hd * 1.02f, a.headH = hd * 0.9f, a.headD = hd * 0.9f;
        break;
    case CharacterLook::Head::Cone:
        a.headW = hd * 0.95f, a.headH = hd * 0.9f, a.headD = hd * 0.95f;
        break;
    case CharacterLook::Head::Round:
        a.headW = a.headH = a.headD = hd;
        break;
    // Head sizes stay 0 because the body serves as the head. The face sizes further down come from
    // the body instead.
    case CharacterLook::Head::Merged:
        break;
    }
    // The neck is at 0.9 of the body height, so the body gets what legs and head leave, divided by
    // 0.9. For H = 1, legs 0.2 and a head of 0.42 that is (1 - 0.2 - 0.386) / 0.9, about 0.46.
    // With very long legs or a big head the floor of 0.22 H takes over, and the figure then grows
    // past H.
    if (a.merged)
        a.bodyH = H - a.legLen;
    else
        a.bodyH = Mathf::Max((H - a.legLen - a.headH * 0.92f) / 0.9f, H * 0.22f);
    float widthOfHeight = 1.0f;
    switch (look.body) {
    case CharacterLook::Body::Round:
        widthOfHeight = 1.0f;
        break;
    case CharacterLook::Body::Tall:
        widthOfHeight = 0.68f;
        break;
    case CharacterLook::Body::Box:
        widthOfHeight = 0.95f;
        break;
    case CharacterLook::Body::Pear:
        widthOfHeight = 0.92f;
        break;
    case CharacterLook::Body::Blob:
        widthOfHeight = 1.3f;
        break;
    case CharacterLook::Body::Slim:
        widthOfHeight = 0.5f;
        break;
    }
    // Width follows the body height rather than H, so longer legs or a bigger head also make the
    // body narrower.
    a.bodyW = a.bodyH * widthOfHeight * W;
    a.bodyD = a.bodyW * (look.body == CharacterLook::Body::Box ? 0.8f : 0.9f);
    a.armR = H * (slim ? 0.045f : 0.062f) * W;
    a.armLen = H * 0.3f * limbs * (blob ? 0.55f : 1.0f) * (slim ? 1.25f : 1.0f);
    a.neck = {0.0f, a.bodyH * 0.9f, 0.0f};
    float shoulderY = a.bodyH * (blob ? 0.5f : 0.74f);
    // BodySideX reads bodyW, bodyH and bodyD, so they must be set by now. The arm's centre line is
    // just a quarter of its radius outside the surface, which leaves the arm overlapping the body
    // with no gap at the joint.
    a.shoulder = {BodySideX(look, a, shoulderY) + a.armR * 0.25f, shoulderY, 0.0f};
    // At 1.2 leg radii from the middle the two legs still have 0.4 of a radius between them, so
    // they don't merge on a narrow body.
    a.hipX = Mathf::Max(a.bodyW * 0.22f, a.legR * 1.2f);
    if (a.merged) {
        // Face on the upper front of the body; head space then sits at the body's middle.
        a.faceW = a.bodyW * 0.5f;
        a.faceH = a.bodyH * 0.5f;
        a.faceD = a.bodyD * 0.5f;
        a.faceCenter = {0.0f, a.bodyH * 0.1f, 0.0f};
        a.surfaceCenter = {};
        a.flatFace = look.body == CharacterLook::Body::Box;
    } else {
        a.faceW = a.headW * 0.5f;
        a.faceH = a.headH * 0.5f;
        a.faceD = a.headD * 0.5f;
        // Head space starts at the neck. A centre at 0.46 of the head height sinks the bottom 4%
        // below the neck point, which hides the seam with the body.
        a.faceCenter = {0.0f, a.headH * 0.5f - a.headH * 0.04f, 0.0f};
        a.surfaceCenter = a.faceCenter;
        a.flatFace = look.head == CharacterLook::Head::Box;
    }
    return a;
}

// The point on the face surface at offsets (x, y) from its centre, pushed out by `out`.
Vector3 OnFace(const Anatomy& a, float x, float y, float out = 0.0f) {
    // On a round face z solves the ellipsoid equation: a cheek at 0.62 of the half width and -0.12
    // of the half height leaves 1 - 0.384 - 0.014 = 0.60, so z is about 0.78 of faceD. The floor
    // of 0.05 keeps points beyond the outline at about 0.22 of faceD instead of taking the root of
    // a negative number. `out` moves along z, not along the surface normal.
    Vector3 p = a.faceCenter + Vector3(x, y, 0.0f);
    float z = a.faceD;
    if (!a.flatFace) {
        float u = (p.x - a.surfaceCenter.x) / a.faceW, v = (p.y - a.surfaceCenter.y) / a.faceH;
        z = a.faceD * std::sqrt(Mathf::Max(0.05f, 1.0f - u * u - v * v));
    }
    return {p.x, p.y, a.surfaceCenter.z + z + out};
}

// The round shapes of a figure. The full mesh has the segments as designed; the stand-in
// drawn while the figure is small on screen has about 60% of them around (at least 5; the
// capsules of arms and legs 4 and one ring less) and fewer rings, each shape scaled to the
// volume of its full version, since fewer facets would otherwise shrink the parts.
class Detail {
public:
    explicit constexpr Detail(bool low, bool thin = false) : _low(low), _thin(thin) {}
    // Arms and legs are thin: the capsules of their stand-ins can be coarser still.
    Detail Thin() const { return Detail(_low, true); }

    Mesh Sphere(float r, Color c, int around, int rings) const {
        Mesh full = MeshBuilder::Sphere(r, c, around, rings);
        if (!_low) return full;
        return Matched(full, MeshBuilder::Sphere(r, c, Around(around), SphereRings(rings)), false);
    }
    Mesh Capsule(float r, float h, Color c, int around, int rings) const {
        Mesh full = MeshBuilder::Capsule(r, h, c, around, rings);
        if (!_low) return full;
        return Matched(full, MeshBuilder::Capsule(r, h, c, Around(around, _thin ? 4 : 5), CapRings(rings)),
                       true);
    }
    Mesh Torus(float major, float minor, Color c, int around, int tube) const {
        Mesh full = MeshBuilder::Torus(major, minor, c, around, tube);
        if (!_low) return full;
        // Scaling is uniform, so the ring's major radius grows a little along with the tube.
        return Matched(full, MeshBuilder::Torus(major, minor, c, Around(around), tube >= 4 ? 3 : tube),
                       false);
    }
    Mesh Cone(float r, float h, Color c, int around) const {
        Mesh full = MeshBuilder::Cone(r, h, c, around);
        if (!_low) return full;
        // Scaling across the axis leaves the height alone, so tips and ends stay where the full
        // mesh has them.
        return Matched(full, MeshBuilder::Cone(r, h, c, Around(around)), true);
    }
    Mesh Cylinder(float r, float h, Color c, int around) const {
        Mesh full = MeshBuilder::Cylinder(r, h, c, around);
        if (!_low) return full;
        return Matched(full, MeshBuilder::Cylinder(r, h, c, Around(around)), true);
    }
    // A flat disc of radius r facing +Z (a cone squashed to its base).
    Mesh Disc(float r, Color c, int around) const {
        Mesh out;
        ArtKit::Add(out, Cone(r, r * 0.05f, c, around), {}, {90, 0, 0});
        return out;
    }

private:
    static int Around(int n, int least = 5) {
        if (n <= least) return n;
        return std::max(least, static_cast<int>(std::lround(static_cast<float>(n) * 0.6f)));
    }
    // 7 becomes 4, 5 becomes 4 and 4 becomes 3. Spheres with 3 rings or fewer keep them.
    static int SphereRings(int n) { return n >= 6 ? 4 : (n >= 4 ? n - 1 : n); }
    // 3 becomes 2. A count of 2 drops to 1 on thin capsules and stays elsewhere.
    int CapRings(int n) const { return n >= 3 || (_thin && n == 2) ? n - 1 : n; }
    // Sums the signed tetrahedra between the origin and each triangle, which gives six times the
    // volume of a closed mesh. The factor 6 cancels in the ratio Matched takes, and fabs makes the
    // winding direction irrelevant.
    static float Volume(const Mesh& m) {
        const auto& p = m.positions();
        const auto& idx = m.indices();
        float v = 0.0f;
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            v += Vector3::Dot(p[idx[i]], Vector3::Cross(p[idx[i + 1]], p[idx[i + 2]]));
        return std::fabs(v);
    }
    // `low` scaled about the shape's axis to the volume of `full`: across the axis only
    // (cones, cylinders, capsules keep their length) or in every direction.
    static Mesh Matched(const Mesh& full, Mesh low, bool acrossAxis) {
        // Scaling two directions by k multiplies volume by k squared, and three by k cubed, hence
        // the square or cube root: a ratio of 1.21 across the axis gives k = 1.1. An empty or flat
        // mesh has no usable ratio and is returned unscaled. Positions scale about the origin with
        // Y as the axis, so this must run before the shape is placed.
        float vf = Volume(full), vl = Volume(low);
        if (vf <= 0.0f || vl <= 0.0f) return low;
        float k = acrossAxis ? std::sqrt(vf / vl) : std::cbrt(vf / vl);
        Vector3 scale{k, acrossAxis ? 1.0f : k, k};
        for (Vector3& q : low.EditPositions())
            q = Vector3(q.x * scale.x, q.y * scale.y, q.z * scale.z);
        return low;
    }

    bool _low;
    bool _thin;
};
constexpr Detail kFullDetail{false};
constexpr Detail kLowDetail{true};

// The eyeball is sunk by a quarter of its radius and flattened to 0.62 of it in depth. The pupil
// sits 0.6 of the radius forward, right at the front of that flattened ball, so the two numbers
// have to change together.
void AddEye(Mesh& m, const Anatomy& a, const CharacterLook& look, float x, float y, float r, Detail seg) {
    Vector3 p = OnFace(a, x, y, -r * 0.25f);
    ArtKit::Add(m, seg.Sphere(r, kWhite, 8, 4), p, {}, {1.0f, 1.1f, 0.62f});
    // Pupils look slightly inwards and down: friendlier.
    float inward = x > 0 ? -r * 0.12f : (x < 0 ? r * 0.12f : 0.0f);
    Vector3 pupil = p + Vector3(inward, -r * 0.1f, r * 0.6f);
    ArtKit::Add(m, seg.Disc(r * 0.58f, look.eyeColor, 10), pupil, {}, {1.0f, 1.08f, 1.0f});
    // The glint goes to the +x side in both eyes, not mirrored, so it reads as one light source.
    // Its small extra z keeps it in front of the pupil.
    ArtKit::Add(m, seg.Disc(r * 0.2f, kWhite, 6), pupil + Vector3(r * 0.2f, r * 0.24f, r * 0.03f));
}

void AddFace(Mesh& m, const Anatomy& a, const CharacterLook& look, Detail seg) {
    float fw = a.faceW, fh = a.faceH;
    // The smaller half size drives the features, so a wide or tall face doesn't get oversized eyes
    // and mouth.
    float size = Mathf::Min(fw, fh);
    float es = size * 0.34f * Mathf::Clamp(look.eyeSize, 0.4f, 2.0f);
    float eyeY = fh * 0.16f;
    // Out-of-range counts are clamped: 0 gives one eye and 5 gives three.
    switch (Mathf::Clamp(look.eyes, 1, 3)) {
    case 1:
        AddEye(m, a, look, 0.0f, eyeY, es * 1.45f, seg);
        break;
    case 2:
        AddEye(m, a, look, -fw * 0.38f, eyeY, es, seg);
        AddEye(m, a, look, fw * 0.38f, eyeY, es, seg);
        break;
    // The outer pair is smaller and a little lower than with two eyes, which makes room for the
    // third one above.
    default:
        AddEye(m, a, look, -fw * 0.42f, eyeY - fh * 0.05f, es * 0.85f, seg);
        AddEye(m, a, look, fw * 0.42f, eyeY - fh * 0.05f, es * 0.85f, seg);
        AddEye(m, a, look, 0.0f, eyeY + fh * 0.36f, es * 0.75f, seg);
        break;
    }
    float my = -fh * 0.36f;
    float mw = fw * 0.32f;
    switch (look.mouth) {
    case CharacterLook::Mouth::None:
        break;
    case CharacterLook::Mouth::Smile: {
        float r = size * 0.07f;
        // Five beads at angles from -60 to 60 degrees trace the smile. The middle one is lowest,
        // 0.15 mw under `my`, and the end ones rise about 0.08 mw above it. OnFace is asked per
        // bead so the curve follows the face.
        for (int i = 0; i <= 4; ++i) {
            float t = -1.0f + 2.0f * static_cast<float>(i) / 4.0f;
            float ang = t * 1.05f;
            ArtKit::Add(
                m, seg.Sphere(r, kMouth, 4, 2),
                OnFace(a, std::sin(ang) * mw, my - std::cos(ang) * mw * 0.45f + mw * 0.3f, -r * 0.3f));
        }
        break;
    }
    case CharacterLook::Mouth::Grin: {
        Vector3 c = OnFace(a, 0.0f, my, -size * 0.05f);
        // The sphere has radius 1, so its scale is in half sizes, while the teeth are a unit box
        // scaled in full sizes. The teeth are thus 2 mw wide inside a mouth 3 mw wide.
        ArtKit::Add(m, seg.Sphere(1.0f, kMouth, 8, 4), c, {}, {mw * 1.5f, fh * 0.2f, size * 0.12f});
        ArtKit::Add(m, MeshBuilder::Box({1, 1, 1}, kWhite), c + Vector3(0, fh * 0.08f, size * 0.08f), {},
                    {mw * 2.0f, fh * 0.07f, size * 0.06f});
        break;
    }
    case CharacterLook::Mouth::Fangs: {
        Vector3 c = OnFace(a, 0.0f, my, -size * 0.04f);
        ArtKit::Add(m, seg.Sphere(1.0f, kMouth, 8, 4), c, {}, {mw * 1.1f, fh * 0.15f, size * 0.1f});
        // A half turn about X points the cones down from the mouth.
        for (int s = -1; s <= 1; s += 2)
            ArtKit::Add(m, seg.Cone(size * 0.07f, size * 0.2f, kWhite, 8),
                        c + Vector3(s * mw * 0.55f, -fh * 0.12f, size * 0.08f), {180, 0, 0});
        break;
    }
    case CharacterLook::Mouth::Beak: {
        Vector3 c = OnFace(a, 0.0f, my * 0.6f, 0.0f);
        ArtKit::Add(m, seg.Cone(size * 0.22f, size * 0.5f, look.accent, 8), c + Vector3(0, 0, size * 0.12f),
                    {90, 0, 0}, {1.0f, 1.0f, 0.7f});
        break;
    }
    case CharacterLook::Mouth::Tusks: {
        Vector3 c = OnFace(a, 0.0f, my, -size * 0.04f);
        ArtKit::Add(m, seg.Sphere(1.0f, kMouth, 8, 4), c, {}, {mw * 1.0f, fh * 0.1f, size * 0.08f});
        // The cones keep pointing up, and the angle's sign mirrors with the side so that both lean
        // outwards.
        for (int s = -1; s <= 1; s += 2)
            ArtKit::Add(m, seg.Cone(size * 0.08f, size * 0.32f, kWhite, 8),
                        c + Vector3(s * mw * 0.9f, fh * 0.12f, size * 0.1f), {0, 0, -s * 12.0f});
        break;
    }
    }
    // Blushing cheeks.
    for (int s = -1; s <= 1; s += 2)
        ArtKit::Add(m, seg.Disc(size * 0.12f, kBlush, 7),
                    OnFace(a, s * fw * 0.62f, -fh * 0.12f, size * 0.01f), {}, {1.0f, 0.6f, 1.0f});
    if (look.Has(A::Nose))
        ArtKit::Add(m, seg.Sphere(size * 0.16f, ArtKit::Tone(look.primary, -0.25f), 8, 6),
                    OnFace(a, 0.0f, -fh * 0.08f, 0.0f));
    if (look.Has(A::Gem)) {
        Vector3 p = OnFace(a, 0.0f, fh * 0.62f, 0.0f);
        ArtKit::Add(m, seg.Sphere(size * 0.13f, kGem, 4, 2), p, {0, 45, 0}, {0.8f, 1.1f, 0.6f});
    }
}

// Accessories on top of a head (or of a merged body), around `top` with half sizes fw, fh.
void AddHeadwear(Mesh& m, const CharacterLook& look, Vector3 c, float fw, float fh, Detail seg) {
    // `c` is the centre of the head, so c.y + fh is its top. Offsets slightly under fh sink the
    // base of a piece into the head, and one shared lift would leave gaps on the curved sides.
    // Paired pieces use s = -1 and 1 for position and tilt alike, so both lean outwards. The
    // checks are independent, so a look can wear several pieces at once.
    Color inner = ArtKit::Tone(kBlush, 0.1f);
    if (look.Has(A::HornsSmall))
        for (int s = -1; s <= 1; s += 2)
            ArtKit::Add(m, seg.Cone(fw * 0.17f, fh * 0.55f, look.accent, 6),
                        c + Vector3(s * fw * 0.45f, fh * 0.85f, 0.0f), {0, 0, -s * 22.0f});
    // A thick cone leaning 62 degrees is followed by a thinner, nearly upright one near its tip,
    // and together they read as one bent horn. Moving one cone means moving the other.
    if (look.Has(A::HornsBig))
        for (int s = -1; s <= 1; s += 2) {
            ArtKit::Add(m, seg.Cone(fw * 0.24f, fh * 0.8f, look.accent, 6),
                        c + Vector3(s * fw * 0.78f, fh * 0.62f, 0.0f), {0, 0, -s * 62.0f});
            ArtKit::Add(m, seg.Cone(fw * 0.13f, fh * 0.55f, look.accent, 6),
                        c + Vector3(s * fw * 1.12f, fh * 0.98f, 0.0f), {0, 0, -s * 12.0f});
        }
    if (look.Has(A::Antennae))
        for (int s = -1; s <= 1; s += 2) {
            Vector3 base = c + Vector3(s * fw * 0.32f, fh * 0.9f, 0.0f);
            ArtKit::Add(m, seg.Cylinder(fw * 0.04f, fh * 0.7f, ArtKit::Tone(look.primary, -0.3f), 6),
                        base + Vector3(s * fw * 0.08f, fh * 0.3f, 0), {0, 0, -s * 15.0f});
            ArtKit::Add(m, seg.Sphere(fw * 0.13f, look.accent, 6, 4),
                        base + Vector3(s * fw * 0.18f, fh * 0.68f, 0));
        }
    if (look.Has(A::EarsPointy))
        for (int s = -1; s <= 1; s += 2) {
            Vector3 p = c + Vector3(s * fw * 0.58f, fh * 0.78f, 0.0f);
            ArtKit::Add(m, seg.Cone(fw * 0.3f, fh * 0.7f, look.primary, 6), p, {0, 0, -s * 22.0f},
                        {1.0f, 1.0f, 0.55f});
            // The inner ear is shifted towards +Z because at the same depth it would be hidden
            // inside the outer one.
            ArtKit::Add(m, seg.Cone(fw * 0.18f, fh * 0.5f, inner, 6), p + Vector3(0, -fh * 0.03f, fw * 0.09f),
                        {0, 0, -s * 22.0f}, {1.0f, 1.0f, 0.4f});
        }
    if (look.Has(A::EarsLong))
        for (int s = -1; s <= 1; s += 2) {
            Vector3 p = c + Vector3(s * fw * 0.32f, fh * 1.45f, 0.0f);
            ArtKit::Add(m, seg.Capsule(fw * 0.2f, fh * 1.3f, look.primary, 8, 2), p, {0, 0, -s * 10.0f},
                        {1.0f, 1.0f, 0.5f});
            ArtKit::Add(m, seg.Capsule(fw * 0.11f, fh * 1.0f, inner, 6, 2), p + Vector3(0, 0, fw * 0.08f),
                        {0, 0, -s * 10.0f}, {1.0f, 1.0f, 0.35f});
        }
    if (look.Has(A::EarsRound))
        for (int s = -1; s <= 1; s += 2) {
            Vector3 p = c + Vector3(s * fw * 0.72f, fh * 0.78f, 0.0f);
            ArtKit::Add(m, seg.Sphere(fw * 0.3f, look.primary, 6, 4), p, {}, {1.0f, 1.0f, 0.5f});
            ArtKit::Add(m, seg.Sphere(fw * 0.18f, inner, 6, 4), p + Vector3(0, 0, fw * 0.08f), {},
                        {1.0f, 1.0f, 0.4f});
        }
    if (look.Has(A::Mohawk))
        for (int i = 0; i < 4; ++i) {
            // The row runs from 0.45 fw in front to -0.45 fw at the back. Behind the first cone,
            // each one is smaller, down to 0.64 of full size, and leans 12 degrees further back.
            float z = fw * (0.45f - 0.3f * static_cast<float>(i));
            float k = 1.0f - 0.12f * static_cast<float>(i);
            ArtKit::Add(m, seg.Cone(fw * 0.2f * k, fh * 0.75f * k, look.accent, 6),
                        c + Vector3(0, fh * 0.95f, z), {-12.0f * static_cast<float>(i), 0, 0},
                        {0.35f, 1.0f, 1.0f});
        }
    if (look.Has(A::Crown)) {
        Vector3 base = c + Vector3(0, fh * 0.98f, 0);
        ArtKit::Add(m, seg.Cylinder(fw * 0.46f, fh * 0.22f, kGold, 12), base);
        for (int i = 0; i < 5; ++i) {
            // Points are 72 degrees apart, starting at the front, and at 0.38 fw they stand inside
            // the band's 0.46 fw radius.
            float ang = static_cast<float>(i) / 5.0f * 6.2831853f;
            ArtKit::Add(m, seg.Cone(fw * 0.12f, fh * 0.3f, kGold, 6),
                        base + Vector3(std::sin(ang) * fw * 0.38f, fh * 0.24f, std::cos(ang) * fw * 0.38f));
        }
        ArtKit::Add(m, seg.Sphere(fw * 0.09f, kGem, 4, 2), base + Vector3(0, 0, fw * 0.46f));
    }
    if (look.Has(A::Hat)) {
        // The bobble's offset is worked out for this tilt and height: half of 1.1 fh tilted by 12
        // degrees ends about 0.54 fh up and 0.11 fh to the side. Changing the cone means moving
        // the bobble too.
        Vector3 base = c + Vector3(fw * 0.1f, fh * 1.25f, 0);
        ArtKit::Add(m, seg.Cone(fw * 0.42f, fh * 1.1f, look.accent, 10), base, {0, 0, -12});
        ArtKit::Add(m, seg.Sphere(fw * 0.14f, look.secondary, 6, 4),
                    base + Vector3(fw * 0.12f, fh * 0.55f, 0));
    }
}

// The hips are y = 0 and the body rises to about h. Round shapes are modelled with radius 0.5, so
// scaling by w, h and d gives full sizes directly. Surface details then take their depth from
// BodyFrontZ and BodySideX, so a change to a body shape here needs the matching change there.
Mesh BodyMesh(const CharacterLook& look, const Anatomy& a, Detail seg) {
    Mesh m("Body");
    float w = a.bodyW, h = a.bodyH, d = a.bodyD;
    Color skin = look.primary;
    switch (look.body) {
    case CharacterLook::Body::Round:
        ArtKit::Add(m, seg.Sphere(0.5f, skin, 6, 4), {0, h * 0.5f, 0}, {}, {w, h, d});
        break;
    case CharacterLook::Body::Blob:
        // The lower ball covers 0 to 0.9 h and the upper one about 0.45 h to h. The wide overlap
        // joins them without a visible waist.
        ArtKit::Add(m, seg.Sphere(0.5f, skin, 6, 4), {0, h * 0.45f, 0}, {}, {w, h * 0.9f, d});
        ArtKit::Add(m, seg.Sphere(0.5f, skin, 6, 4), {0, h * 0.72f, 0}, {},
                    {w * 0.62f, h * 0.55f, d * 0.62f});
        break;
    case CharacterLook::Body::Tall:
    case CharacterLook::Body::Slim:
        ArtKit::Add(m, seg.Capsule(0.5f, 1.0f, skin, 12, 3), {0, h * 0.5f, 0}, {}, {w, h, d});
        break;
    case CharacterLook::Body::Box:
        // The corner radius comes from the smallest side, since a radius above half of it would
        // not fit the box.
        ArtKit::Add(m, MeshBuilder::RoundedBox({w, h, d}, Mathf::Min(w, Mathf::Min(h, d)) * 0.28f, skin, 1),
                    {0, h * 0.5f, 0});
        break;
    case CharacterLook::Body::Pear:
        ArtKit::Add(m, seg.Sphere(0.5f, skin, 6, 4), {0, h * 0.36f, 0}, {}, {w, h * 0.72f, d});
        ArtKit::Add(m, seg.Sphere(0.5f, skin, 6, 4), {0, h * 0.7f, 0}, {}, {w * 0.7f, h * 0.55f, d * 0.72f});
        break;
    }
    switch (look.pattern) {
    case CharacterLook::Pattern::None:
        break;
    case CharacterLook::Pattern::Belly: {
        // On merged figures the patch is lower and shorter, leaving the upper front to the face.
        // Its centre is 0.16 d behind the surface with a half depth of 0.2 d, so it bulges out by
        // just 0.04 d.
        float y = h * (a.merged ? 0.3f : 0.42f);
        float bh = h * (a.merged ? 0.38f : 0.5f);
        float z = BodyFrontZ(look, a, y);
        ArtKit::Add(m, seg.Sphere(0.5f, look.secondary, 6, 4), {0, y, z - d * 0.16f}, {},
                    {w * 0.62f, bh, d * 0.4f});
        break;
    }
    case CharacterLook::Pattern::Spots: {
        // Pairs are an angle about Y in radians, with 0 at the front, and a fraction of the body
        // height.
        const float spots[7][2] = {{0.4f, 0.3f},  {-0.9f, 0.55f}, {1.3f, 0.62f}, {2.4f, 0.35f},
                                   {-2.2f, 0.4f}, {3.1f, 0.7f},   {-0.2f, 0.72f}};
        for (const auto& s : spots) {
            float y = h * s[1];
            float rz = BodyFrontZ(look, a, y), rx = BodySideX(look, a, y);
            Vector3 p{std::sin(s[0]) * rx, y, std::cos(s[0]) * rz};
            // Multiplying by 0.96 pulls the spot into the surface but would lower it as well.
            // Adding 0.04 y restores the height, so just x and z move inwards.
            ArtKit::Add(m, seg.Sphere(w * 0.1f, look.secondary, 6, 3), p * 0.96f + Vector3(0, y * 0.04f, 0));
        }
        break;
    }
    case CharacterLook::Pattern::Stripes:
        for (float f : {0.3f, 0.5f, 0.7f}) {
            float y = h * f;
            float rz = BodyFrontZ(look, a, y), rx = BodySideX(look, a, y);
            // A ring of radius 1 scaled by rx and rz lies right on the body's outline at that
            // height. The tube is scaled too, to 0.05 of rx at the sides and 0.035 h vertically.
            ArtKit::Add(m, seg.Torus(1.0f, 0.05f, look.secondary, 12, 3), {0, y, 0}, {},
                        {rx * 1.0f, h * 0.7f, rz * 1.0f});
        }
        break;
    }
    if (look.Has(A::Spikes))
        for (int i = 0; i < 5; ++i) {
            // Spikes run down the back from 0.88 h to 0.28 h, each 10% of the first one's size
            // smaller than the one above. The -70 degrees lay them over towards -Z, and starting
            // at 95% of the depth roots them in the body.
            float y = h * (0.88f - 0.15f * static_cast<float>(i));
            float z = BodyFrontZ(look, a, y);
            float k = 1.0f - 0.1f * static_cast<float>(i);
            ArtKit::Add(m, seg.Cone(w * 0.11f * k, w * 0.26f * k, look.accent, 6), {0, y, -z * 0.95f},
                        {-70, 0, 0});
        }
    if (look.Has(A::Wings))
        for (int s = -1; s <= 1; s += 2)
            ArtKit::Add(m, seg.Sphere(0.5f, ArtKit::Tone(look.accent, 0.15f), 6, 4),
                        {s * w * 0.42f, h * 0.68f, -d * 0.45f}, {0, s * 35.0f, -s * 35.0f},
                        {h * 0.12f, h * 0.5f, h * 0.34f});
    if (look.Has(A::Tail))
        for (int i = 0; i < 4; ++i) {
            // Balls step backwards and shrink while the height grows with the square of t: 0.22,
            // 0.28, 0.46 and 0.76 h. That makes the tail curl upwards, ending in an
            // accent-coloured tip.
            float t = static_cast<float>(i);
            Color c = i == 3 ? look.accent : look.primary;
            ArtKit::Add(m, seg.Sphere(w * (0.13f - 0.02f * t), c, 6, 4),
                        {0, h * (0.22f + 0.06f * t * t), -d * 0.5f - w * 0.14f * t});
        }
    if (look.Has(A::Shell)) {
        ArtKit::Add(m, seg.Sphere(0.5f, ArtKit::Tone(look.secondary, -0.2f), 6, 4),
                    {0, h * 0.52f, -d * 0.22f}, {}, {w * 1.02f, h * 0.82f, d * 0.7f});
        // The ring lies flat until it is turned 90 degrees, so its z scale becomes its height:
        // 0.41 h matches the shell's half height of 0.41 h.
        ArtKit::Add(m, seg.Torus(1.0f, 0.06f, ArtKit::Tone(look.secondary, -0.35f), 14, 4),
                    {0, h * 0.52f, -d * 0.22f}, {90, 0, 0}, {w * 0.5f, 1.0f, h * 0.41f});
    }
    if (look.Has(A::Cape))
        ArtKit::Add(m, MeshBuilder::RoundedBox({w * 0.95f, h * 0.85f, d * 0.06f}, d * 0.025f, look.accent, 2),
                    {0, h * 0.5f, -d * 0.5f}, {-8, 0, 0});
    // Shading covers the whole mesh built so far, so it has to follow the last Add. A part added
    // later would keep its flat colour and stand out.
    ArtKit::ShadeByHeight(m);
    return m;
}

// A merged figure gets no skull here, just the face and headwear. `c` is then the middle of the
// body and faceH half its height, so headwear still lands on top.
Mesh HeadMesh(const CharacterLook& look, const Anatomy& a, Detail seg) {
    Mesh m("Head");
    Color skin = look.primary;
    Vector3 c = a.surfaceCenter;
    if (!a.merged) {
        switch (look.head) {
        case CharacterLook::Head::Box:
            ArtKit::Add(m, MeshBuilder::RoundedBox({a.headW, a.headH, a.headD}, a.headH * 0.22f, skin, 1), c);
            break;
        case CharacterLook::Head::Cone:
            ArtKit::Add(m, seg.Sphere(0.5f, skin, 11, 7), c, {}, {a.headW, a.headH, a.headD});
            ArtKit::Add(m, seg.Cone(a.headW * 0.42f, a.headH * 0.75f, skin, 10),
                        c + Vector3(0, a.headH * 0.55f, 0));
            break;
        default:
            ArtKit::Add(m, seg.Sphere(0.5f, skin, 11, 7), c, {}, {a.headW, a.headH, a.headD});
            break;
        }
    }
    AddFace(m, a, look, seg);
    AddHeadwear(m, look, c, a.faceW, a.faceH, seg);
    ArtKit::ShadeByHeight(m, 0.9f, 1.04f);
    return m;
}

// The origin is the shoulder and the arm hangs along -Y, so rotating its transform swings it at
// the joint. The mesh is symmetric from left to right, which lets both sides share it.
Mesh ArmMesh(const CharacterLook& look, const Anatomy& a, Detail detail) {
    Mesh m("Arm");
    const Detail seg = detail.Thin();
    float r = a.armR, len = a.armLen;
    ArtKit::Add(m, seg.Capsule(r, len, look.primary, 6, 2), {0, -len * 0.5f + r * 0.4f, 0});
    ArtKit::Add(m, seg.Sphere(r * 1.4f, look.secondary, 6, 3), {0, -len + r * 0.6f, 0});
    ArtKit::ShadeByHeight(m, 0.85f, 1.0f);
    return m;
}

// The origin is the hip. The foot is centred 0.45 r ahead and is longer than wide, so it reaches
// 2.35 r forward and 1.45 r back and shows which way the figure faces.
Mesh LegMesh(const CharacterLook& look, const Anatomy& a, Detail detail) {
    Mesh m("Leg");
    const Detail seg = detail.Thin();
    float r = a.legR, len = a.legLen;
    ArtKit::Add(m, seg.Capsule(r, len + r, look.primary, 6, 2), {0, -len * 0.5f + r * 0.3f, 0});
    ArtKit::Add(m, seg.Sphere(1.0f, look.secondary, 6, 3), {0, -len + r * 0.62f, r * 0.45f}, {},
                {r * 1.45f, r * 0.72f, r * 1.9f});
    ArtKit::ShadeByHeight(m, 0.75f, 1.0f);
    return m;
}

} // namespace

// Goes through Measure rather than reading look.arms and look.legs, so the limb names are cleared
// for exactly the limbs Build leaves out. A Blob with legs set to true loses its leg names here
// and its leg objects there.
ClipParts CharacterBuilder::PartsFor(const CharacterLook& look) {
    Anatomy a = Measure(look);
    ClipParts p;
    if (!a.hasArms) p.armL = p.armR = "";
    if (!a.hasLegs) p.legL = p.legR = "";
    p.size = a.H;
    return p;
}

CharacterParts CharacterBuilder::Build(ArtKit& kit, const CharacterLook& look, Transform* parent) {
    return Build(kit, look, parent, Options{});
}

CharacterParts CharacterBuilder::Build(ArtKit& kit, const CharacterLook& look, Transform* parent,
                                       const Options& options) {
    Anatomy a = Measure(look);
    // The hash stands for everything that shapes the meshes, since the Anatomy comes from the look
    // alone. A new look field that the mesh functions read must be part of it, or different looks
    // would share a cached mesh.
    uint64_t h = look.Hash();
    CharacterParts parts;
    parts.root = GameObject::Create(options.name, parent);
    Transform* root = parts.root->transform();
    parts.height = a.H;
    // Arms and headwear are not counted, so they can reach outside this radius. The card picture's
    // fit and the shadow size both build on it.
    parts.radius = Mathf::Max(a.bodyW, a.headW) * 0.5f;

    // Each part with its low-detail stand-in for when the figure is small on screen.
    auto part = [&](const char* name, Transform* parent, const char* kind,
                    Mesh (*build)(const CharacterLook&, const Anatomy&, Detail), Vector3 at) {
        // The key uses `kind`, not the object's name, so left and right limbs get one mesh between
        // them.
        const auto& full = kit.Cached(ArtKit::Key(kind, h), [&] { return build(look, a, kFullDetail); });
        MeshRenderer* r = kit.AddPart(name, parent, full, at);
        r->lowDetailMesh = kit.Cached(ArtKit::Key(kind, h, 1), [&] { return build(look, a, kLowDetail); });
        r->lowDetailBelow = kLowDetailBelow;
        return r->transform();
    };
    parts.body = part("Body", root, "body", BodyMesh, {0, a.legLen, 0});
    // Must match the origin Measure chose: the middle of the body for a merged figure, where
    // surfaceCenter is zero, and the neck otherwise.
    Vector3 headAt = a.merged ? Vector3(0, a.bodyH * 0.5f, 0) : a.neck;
    parts.head = part("Head", parts.body, "head", HeadMesh, headAt);
    // Limbs the look lacks are not created, and their entries in `parts` stay at their defaults.
    // The arms hang from the body, so they follow its movement.
    if (a.hasArms) {
        parts.armL = part("ArmL", parts.body, "arm", ArmMesh, {-a.shoulder.x, a.shoulder.y, a.shoulder.z});
        parts.armR = part("ArmR", parts.body, "arm", ArmMesh, a.shoulder);
        // Opposite signs swing both hands outwards, by about 0.17 of the arm length, which keeps
        // them clear of the body.
        parts.armL->SetLocalEulerAngles({0, 0, -10});
        parts.armR->SetLocalEulerAngles({0, 0, 10});
    }
    // Legs belong to the root, not the body, so moving or squashing the body leaves the feet in
    // place.
    if (a.hasLegs) {
        parts.legL = part("LegL", root, "leg", LegMesh, {-a.hipX, a.legLen, 0});
        parts.legR = part("LegR", root, "leg", LegMesh, {a.hipX, a.legLen, 0});
    }
    if (options.shadow) kit.AddShadow(root, parts.radius * 1.35f);
    return parts;
}

} // namespace engine
