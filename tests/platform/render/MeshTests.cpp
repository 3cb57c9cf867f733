/*
 * Checks generated meshes by their geometry instead of by stored vertex lists, then the Mesh
 * class's validation and versioning and the renderer's choice of detail level. Cases() pairs each
 * builder call with its expected size and volume, and one test runs every case through the shared
 * helpers. Those helpers derive face normals from the index order, so a winding mistake shows up
 * as a wrong normal, a negative volume or an unmatched edge. Validity is checked before the
 * helpers run, because they index the vertex arrays without range checks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kPi = Mathf::PI;

// Positions snapped to a fine grid, so the duplicated vertices of seams and
// hard edges count as one point when checking that a surface is closed.
using Key = std::array<long, 3>;
// Rounds to steps of 0.0001, so 0.50004 and 0.49996 both become 5000. Details finer than that
// would merge into one point.
Key Weld(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Here t is the offset of the triangle's first index, not the triangle's number. The result is not
// normalised: its length is twice the triangle's area, which the volume and degeneracy checks
// depend on.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    const auto& p = m.positions();
    const auto& i = m.indices();
    return Vector3::Cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
}

// Volume enclosed by a closed mesh; positive when its faces look outwards.
float SignedVolume(const Mesh& m) {
    // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of this
    // dot product. Parts outside a closed surface cancel, so the origin need not lie inside the
    // mesh. The sum runs in double to limit rounding over many small terms.
    double v = 0;
    // Writing t + 2 < size avoids the unsigned wrap that size - 2 would have on an empty mesh, and
    // skips an incomplete last triangle.
    for (size_t t = 0; t + 2 < m.indices().size(); t += 3)
        v += Vector3::Dot(m.positions()[m.indices()[t]], FaceNormal(m, t));
    return static_cast<float>(v / 6.0);
}

// Every triangle has area and its corners' normals agree with its face.
void ExpectWellFormedFaces(const Mesh& m) {
    // Equal counts make the normal lookups below valid. A failed ASSERT returns from this helper
    // only, and the calling test carries on.
    ASSERT_EQ(m.normals().size(), m.positions().size());
    for (size_t t = 0; t + 2 < m.indices().size(); t += 3) {
        Vector3 face = FaceNormal(m, t);
        // The length is twice the area, so the limit corresponds to an area of 5e-8.
        ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << t / 3;
        for (int k = 0; k < 3; ++k) {
            Vector3 n = m.normals()[m.indices()[t + k]];
            ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
            // Any angle below 90 degrees passes, which leaves room for smooth normals that lean
            // away from their flat face.
            ASSERT_GT(Vector3::Dot(n, face.normalized()), 0.0f)
                << "triangle " << t / 3 << " is wound against its normals";
        }
    }
}

// Closed and consistently wound: each welded edge is used once in each direction.
void ExpectClosed(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    const auto& i = m.indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the loop: for k = 2 the edge runs from the third corner back to
            // the first.
            Key a = Weld(m.positions()[i[t + k]]), b = Weld(m.positions()[i[t + (k + 1) % 3]]);
            ++edges[{a, b}];
        }
    // A flipped triangle walks its edges in the same direction as its neighbours and raises a
    // count to two; a hole leaves an edge with no reverse.
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "edge used twice in the same direction";
        auto reverse = edges.find({edge.second, edge.first});
        ASSERT_TRUE(reverse != edges.end()) << "open edge";
        ASSERT_EQ(reverse->second, 1);
    }
}

void ExpectVector(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The mesh is built through a function so that construction happens inside the test, under the
// case's trace name. The volume also selects the checks: zero means a flat surface facing up.
struct BuilderCase {
    std::string name;
    std::function<Mesh()> build;
    Vector3 size;
    float volume;    // expected enclosed volume (closed shapes); 0 for open ones
    float tolerance; // relative, for the polygonal approximation
};

// Adds the inner box, the six face slabs, twelve quarter cylinders along the edges and eight
// corner pieces that form one sphere. For size 2, 1, 3 and r = 0.25 the inner box is 1.5 by 0.5 by
// 2.5, giving 1.875 + 2.875 + 0.884 + 0.065, about 5.70. Twice r must not exceed the shortest
// side.
float RoundedBoxVolume(Vector3 s, float r) {
    float a = s.x - 2 * r, b = s.y - 2 * r, c = s.z - 2 * r;
    return a * b * c + 2 * r * (a * b + b * c + a * c) + kPi * r * r * (a + b + c) +
           4.0f / 3.0f * kPi * r * r * r;
}

// Concave, area 4, centred on its bounds.
const std::vector<Vector2> kLShape = {{-1, -1.5f}, {1, -1.5f}, {1, -0.5f}, {0, -0.5f}, {0, 1.5f}, {-1, 1.5f}};

std::vector<BuilderCase> Cases() {
    const Color c{0.2f, 0.4f, 0.6f, 1.0f};
    // The same outline in the opposite order must give the same outward-facing solid, with volume
    // 4 * 2 = 8.
    std::vector<Vector2> lReversed(kLShape.rbegin(), kLShape.rend());
    // The lambdas capture by value because c and lReversed are locals that no longer exist when
    // the test calls build.
    return {
        {"Box",
         [=] {
             return MeshBuilder::Box({2, 1, 3}, c);
         },
         {2, 1, 3},
         6.0f,
         1e-4f},
        {"RoundedBox",
         [=] {
             return MeshBuilder::RoundedBox({2, 1, 3}, 0.25f, c, 4);
         },
         {2, 1, 3},
         RoundedBoxVolume({2, 1, 3}, 0.25f),
         0.01f},
        {"RoundedBoxSharp",
         [=] {
             return MeshBuilder::RoundedBox({2, 1, 3}, 0.0f, c);
         },
         {2, 1, 3},
         6.0f,
         1e-4f},
        {"RoundedBoxAllRound",
         [=] {
             // The radius is half the side, so the flat parts shrink to nothing and a sphere
             // remains. Faces left with no area would fail the degeneracy check.
             return MeshBuilder::RoundedBox({1, 1, 1}, 0.5f, c, 6);
         },
         {1, 1, 1},
         4.0f / 3.0f * kPi * 0.125f,
         0.02f},
        {"Cylinder",
         [=] { return MeshBuilder::Cylinder(0.5f, 2, c, 24); },
         {1, 2, 1},
         kPi * 0.25f * 2,
         0.02f},
        {"Cone", [=] { return MeshBuilder::Cone(0.5f, 2, c, 24); }, {1, 2, 1}, kPi * 0.25f * 2 / 3, 0.02f},
        {"Sphere", [=] { return MeshBuilder::Sphere(1, c, 24, 16); }, {2, 2, 2}, 4.0f / 3.0f * kPi, 0.03f},
        {"Capsule",
         [=] { return MeshBuilder::Capsule(0.5f, 3, c, 24, 6); },
         {1, 3, 1},
         kPi * 0.25f * 2 + 4.0f / 3.0f * kPi * 0.125f,
         0.02f},
        {"CapsuleNoStraightPart",
         [=] { return MeshBuilder::Capsule(0.5f, 0.5f, c, 24, 6); },
         {1, 1, 1},
         4.0f / 3.0f * kPi * 0.125f,
         0.03f},
        {"Torus",
         [=] { return MeshBuilder::Torus(1, 0.25f, c, 32, 16); },
         {2.5f, 0.5f, 2.5f},
         2 * kPi * kPi * 0.0625f,
         0.04f},
        {"ExtrudeConcave", [=] { return MeshBuilder::Extrude(kLShape, 2, c); }, {2, 3, 2}, 8.0f, 1e-4f},
        {"ExtrudeConcaveOtherWinding",
         [=] { return MeshBuilder::Extrude(lReversed, 2, c); },
         {2, 3, 2},
         8.0f,
         1e-4f},
        {"Plane",
         [=] {
             return MeshBuilder::Plane({2, 3}, c, 4, 3);
         },
         {2, 0, 3},
         0,
         0},
    };
}

} // namespace

TEST(MeshBuilderTest, ShapesAreClosedOutwardAndBounded) {
    const Color c{0.2f, 0.4f, 0.6f, 1.0f};
    for (const BuilderCase& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        Mesh m = tc.build();
        std::string error;
        ASSERT_TRUE(m.IsValid(&error)) << error;
        ASSERT_GT(m.triangleCount(), 0);
        ExpectWellFormedFaces(m);
        if (tc.volume > 0) {
            ExpectClosed(m);
            // The tolerance is relative: 0.01 on a volume of 5.7 allows 0.057. Flat facets cut
            // inside a curved surface, so round shapes need more room than boxes.
            EXPECT_NEAR(SignedVolume(m), tc.volume, tc.volume * tc.tolerance);
        } else {
            for (size_t t = 0; t < m.indices().size(); t += 3)
                ExpectVector(FaceNormal(m, t).normalized(), Vector3::up(), 1e-5f);
        }
        // Much tighter than the volume check, so round shapes need vertices exactly at their
        // extremes. Segment counts such as 24 and 32 divide by four, which lets a vertex fall on
        // each axis direction.
        ExpectVector(m.bounds().size(), tc.size, 1e-4f);
        ExpectVector(m.bounds().center, Vector3::zero(), 1e-4f);
        ASSERT_EQ(m.colors().size(), m.positions().size());
        for (const Color& col : m.colors())
            ASSERT_EQ(col, c);
        ASSERT_EQ(m.uvs().size(), m.positions().size());
    }
}

TEST(MeshBuilderTest, OpenProfileFacesLeftOfItsDirection) {
    // A road strip listed from left to right faces up; reversed, it faces down.
    const std::vector<Vector2> strip = {{-2, 0}, {-1.5f, 0}, {1.5f, 0}, {2, 0}};
    // The last argument leaves the profile open: no closing side and no end caps.
    Mesh up = MeshBuilder::Extrude(strip, 1, Color::white(), false);
    Mesh down =
        MeshBuilder::Extrude(std::vector<Vector2>(strip.rbegin(), strip.rend()), 1, Color::white(), false);
    // Four points make three segments with two triangles each.
    ASSERT_EQ(up.triangleCount(), 6);
    ExpectWellFormedFaces(up);
    ExpectWellFormedFaces(down);
    for (size_t t = 0; t < up.indices().size(); t += 3) {
        ExpectVector(FaceNormal(up, t).normalized(), Vector3::up(), 1e-5f);
        ExpectVector(FaceNormal(down, t).normalized(), Vector3::down(), 1e-5f);
    }
    // The depth of 1 is centred on z = 0.
    ExpectVector(up.bounds().min(), {-2, 0, -0.5f}, 1e-6f);
    ExpectVector(up.bounds().max(), {2, 0, 0.5f}, 1e-6f);
}

TEST(MeshBuilderTest, AppendTransformsPartsIntoOneClosedMesh) {
    // A prop from two parts: a box and a rotated, moved and mirrored cone.
    Mesh prop = MeshBuilder::Box({1, 1, 1}, Color::red());
    Mesh cone = MeshBuilder::Cone(0.5f, 1, Color::blue(), 16);
    const Quaternion tilt = Quaternion::Euler(0, 0, 90);
    // The negative x scale mirrors the cone and would turn its faces inwards, so Append has to
    // reverse their winding. The tilt lays the cone's height of 1 along x, and the move puts it at
    // 2.5 to 3.5, clear of the box. The final true starts a new submesh.
    MeshBuilder::Append(prop, cone, Matrix4x4::TRS({3, 0, 0}, tilt, {-1, 1, 1}), true);
    ASSERT_TRUE(prop.IsValid());
    // The box has 24 vertices, four for each of six faces, so that hard edges keep separate
    // normals.
    EXPECT_EQ(prop.vertexCount(), 24 + cone.vertexCount());
    ExpectWellFormedFaces(prop);
    ExpectClosed(prop);
    // Rotation, translation and a unit mirror keep the volume, so the parts simply add up; a cone
    // left inside out would subtract.
    EXPECT_NEAR(SignedVolume(prop), 1.0f + SignedVolume(cone), 1e-4f);
    ExpectVector(prop.bounds().min(), {-0.5f, -0.5f, -0.5f}, 1e-5f);
    ExpectVector(prop.bounds().max(), {3.5f, 0.5f, 0.5f}, 1e-5f);
    ASSERT_EQ(prop.subMeshCount(), 2);
    // 6 faces * 2 triangles * 3 indices = 36.
    EXPECT_EQ(prop.GetSubMesh(0), (SubMesh{0, 36}));
    EXPECT_EQ(prop.GetSubMesh(1).indexCount, static_cast<uint32_t>(cone.indexCount()));
    EXPECT_EQ(prop.colors().front(), Color::red());
    EXPECT_EQ(prop.colors().back(), Color::blue());

    // Parts without colours or normals are completed.
    Mesh bare;
    // In this order the cross product of the edges, (0,0,1) x (1,0,0), is (0,1,0), so the normal
    // filled in by Append must point up.
    bare.SetPositions(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    bare.SetIndices(std::vector<uint32_t>{0, 1, 2});
    MeshBuilder::Append(prop, bare, Matrix4x4::identity());
    ASSERT_TRUE(prop.IsValid());
    EXPECT_EQ(prop.colors().back(), Color::white());
    ExpectVector(prop.normals().back(), Vector3::up(), 1e-5f);
    EXPECT_EQ(prop.subMeshCount(), 2); // joined the last submesh
    EXPECT_EQ(prop.GetSubMesh(1).indexStart + prop.GetSubMesh(1).indexCount,
              static_cast<uint32_t>(prop.indexCount()));
}

TEST(MeshTest, RecalculateNormalsAndValidation) {
    Mesh m = MeshBuilder::Plane({1, 1}, Color::white(), 2, 2);
    // Leaves no normals at all, so RecalculateNormals has to size the array from the positions as
    // well as fill it.
    m.EditNormals().clear();
    m.RecalculateNormals();
    for (const Vector3& n : m.normals())
        ExpectVector(n, Vector3::up(), 1e-6f);

    std::string error;
    // Every case starts from a fresh copy of the valid mesh, so each failure has a single cause.
    Mesh broken = m;
    // An index equal to the vertex count is the smallest one out of range.
    broken.EditIndices().push_back(static_cast<uint32_t>(m.vertexCount()));
    EXPECT_FALSE(broken.IsValid(&error));
    broken = m;
    broken.EditUvs().pop_back();
    EXPECT_FALSE(broken.IsValid(&error));
    broken = m;
    // The range runs one triangle past the end of the index list.
    broken.SetSubMeshes(std::vector<SubMesh>{{0, static_cast<uint32_t>(m.indexCount() + 3)}});
    EXPECT_FALSE(broken.IsValid(&error));
    EXPECT_NE(error.find("submesh"), std::string::npos);
}

TEST(MeshTest, EveryEditMovesTheVersion) {
    Mesh m;
    // The edits share one mesh and run in list order, so the vertex set by the first is there for
    // the later ones. Setting an empty index list counts as an edit too.
    std::vector<std::function<void()>> edits = {
        [&] {
            m.SetPositions(std::vector<Vector3>{{0, 0, 0}});
        },
        [&] { m.EditNormals().push_back(Vector3::up()); },
        [&] { m.SetColor(Color::red()); },
        [&] { m.EditUvs().push_back({}); },
        [&] { m.SetIndices(std::vector<uint32_t>{}); },
        [&] { m.RecalculateNormals(); },
        [&] { m.Clear(); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // Taken again before each edit, so one that leaves the version alone cannot hide behind an
        // earlier change.
        uint32_t before = m.version();
        edits[i]();
        EXPECT_NE(m.version(), before) << "edit " << i;
    }
}

TEST(MeshRendererTest, TheLowDetailMeshStandsInOnlyBelowItsShareOfTheView) {
    auto full = std::make_shared<Mesh>(MeshBuilder::Sphere(1.0f));
    auto low = std::make_shared<Mesh>(MeshBuilder::Sphere(1.0f, Color::white(), 6, 4));
    struct Case {
        bool hasLow;
        float below, fraction;
        bool drawsLow;
    };
    // The row where the fraction equals the threshold of 0.05 expects the full mesh, so the switch
    // happens strictly below it.
    const Case cases[] = {
        {false, 0.05f, 0.01f, false}, // nothing to stand in
        {true, 0.0f, 0.01f, false},   // no threshold: always the full mesh
        {true, 0.05f, 0.01f, true},   {true, 0.05f, 0.05f, false}, {true, 0.05f, 0.5f, false},
    };
    for (const Case& c : cases) {
        // A new renderer for each case keeps the low-detail mesh of one row from carrying over to
        // the next.
        MeshRenderer r(full);
        if (c.hasLow) r.lowDetailMesh = low;
        r.lowDetailBelow = c.below;
        EXPECT_EQ(r.MeshForViewFraction(c.fraction), c.drawsLow ? low : full)
            << c.hasLow << " " << c.below << " " << c.fraction;
    }
}
