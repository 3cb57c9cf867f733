/*
 * Generates primitive meshes and merges meshes into one another. A shape describes itself as flat
 * grids, as rows swept around Y, or as a 2D outline, and the helpers turn that into vertices and
 * triangles gathered in a Parts, whose Finish moves them into a Mesh with a colour and bounds.
 * Triangles are wound so that Cross(b - a, c - a) points along the intended normal, which is why
 * the order of axes, rows and outline points matters. Append works on finished meshes instead: it
 * first completes the target's attributes, then adds the source's vertices, indices and submesh
 * ranges.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Collects vertex data before it becomes a Mesh.
struct Parts {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    // Appends to all three arrays together so that they stay the same length, and returns the new
    // vertex's index for use in Triangle.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    uint32_t count() const { return static_cast<uint32_t>(positions.size()); }

    // Moves the arrays out, so the Parts is spent afterwards. Positions must be in the mesh before
    // SetColor and RecalculateBounds, because both read them; with the order reversed, the colour
    // array would come out empty.
    Mesh Finish(const char* name, Color color) {
        Mesh mesh(name);
        mesh.EditPositions() = std::move(positions);
        mesh.EditNormals() = std::move(normals);
        mesh.EditUvs() = std::move(uvs);
        mesh.EditIndices() = std::move(indices);
        mesh.SetColor(color);
        mesh.RecalculateBounds();
        return mesh;
    }
};

// A grid of vertices at center + u * us[i] + v * vs[j] (u, v unit axes),
// facing Cross(v, u). Returns the index of its first vertex.
uint32_t AddGrid(Parts& parts, Vector3 center, Vector3 u, Vector3 v, const std::vector<float>& us,
                 const std::vector<float>& vs) {
    // Taken before any vertex is added, so several grids can share one Parts. Both coordinate
    // lists must be non-empty, because front() and back() are read below, and must ascend, or the
    // winding would turn against the normal.
    const uint32_t first = parts.count();
    const Vector3 normal = Vector3::Cross(v, u).normalized();
    const size_t nu = us.size(), nv = vs.size();
    const float spanU = us.back() - us.front(), spanV = vs.back() - vs.front();
    for (size_t i = 0; i < nu; ++i)
        for (size_t j = 0; j < nv; ++j) {
            // Texture coordinates follow the distance along the axis, not the line number, so
            // unevenly spaced lines do not stretch the texture. A grid with no extent gets 0
            // instead of a division by zero.
            Vector2 uv{spanU > 0 ? (us[i] - us.front()) / spanU : 0.0f,
                       spanV > 0 ? (vs[j] - vs.front()) / spanV : 0.0f};
            parts.Add(center + u * us[i] + v * vs[j], normal, uv);
        }
    for (size_t i = 0; i + 1 < nu; ++i)
        for (size_t j = 0; j + 1 < nv; ++j) {
            // The v index runs fastest, so a step in u skips nv vertices. With nv = 2 and first =
            // 0, the first cell has p00 = 0, p01 = 1, p10 = 2 and p11 = 3, giving triangles (0, 1,
            // 2) and (2, 1, 3).
            uint32_t p00 = first + static_cast<uint32_t>(i * nv + j);
            uint32_t p01 = p00 + 1;
            uint32_t p10 = p00 + static_cast<uint32_t>(nv);
            uint32_t p11 = p10 + 1;
            parts.Triangle(p00, p01, p10);
            parts.Triangle(p10, p01, p11);
        }
    return first;
}

// Returns segments + 1 evenly spaced values from -half to half: half = 1 with 2 segments gives -1,
// 0, 1. segments must be at least 1, since it is the divisor.
std::vector<float> Uniform(float half, int segments) {
    std::vector<float> out;
    for (int i = 0; i <= segments; ++i)
        out.push_back(-half + 2.0f * half * static_cast<float>(i) / segments);
    return out;
}

// One row of a surface of revolution: radius rho at height y, with the
// normal's radial and vertical parts, and the v texture coordinate.
struct Row {
    // nRho and nY need not have unit length, because Lathe normalizes the result. A rho of exactly
    // 0 marks a tip on the axis, so a value that is merely close to 0 is handled as an ordinary
    // ring.
    float rho, y, nRho, nY, v;
};

// Sweeps rows (listed so that the surface's outside is on the right going
// from row to row, e.g. bottom to top on a convex body) around Y.
void Lathe(Parts& parts, const std::vector<Row>& rows, int segments) {
    const uint32_t first = parts.count();
    // One column more than there are segments: the last lies on the first in space but carries u =
    // 1 instead of 0, so the texture does not run backwards across the closing segment.
    const uint32_t columns = static_cast<uint32_t>(segments) + 1;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    for (const Row& row : rows)
        for (int k = 0; k <= segments; ++k) {
            // A point on the axis is a tip: give it the normal and uv of the
            // middle of the face it closes.
            float a = step * (row.rho == 0.0f ? static_cast<float>(k) + 0.5f : static_cast<float>(k));
            float c = std::cos(a), s = std::sin(a);
            // The cosine and sine of a rounded 2 * PI are not exactly 1 and 0, which could leave a
            // hairline crack between the first and last columns. The angle itself is kept for the
            // u coordinate.
            if (k == segments && row.rho != 0.0f) c = 1.0f, s = 0.0f; // exact seam
            parts.Add({row.rho * c, row.y, row.rho * s},
                      Vector3(row.nRho * c, row.nY, row.nRho * s).normalized(),
                      {a / (2.0f * Mathf::PI), row.v});
        }
    for (uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            uint32_t a0 = first + r * columns + k, b0 = a0 + 1;
            uint32_t a1 = a0 + columns, b1 = a1 + 1;
            // At a tip, the row's points coincide and one triangle of each quad would have no
            // area, so it is left out. A sphere of 16 by 12 segments gets 16 * 12 * 2 - 2 * 16 =
            // 352 triangles.
            if (rows[r].rho != 0.0f) parts.Triangle(a0, a1, b0);
            if (rows[r + 1].rho != 0.0f) parts.Triangle(b0, a1, b1);
        }
}

// Flat disc at height y facing up (+Y) or down.
void Disc(Parts& parts, float radius, float y, bool up, int segments) {
    // The centre is added first and the rim follows it directly, so rim point k has index center +
    // 1 + k.
    const uint32_t center = parts.Add({0, y, 0}, up ? Vector3::up() : Vector3::down(), {0.5f, 0.5f});
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        float c = std::cos(step * k), s = std::sin(step * k);
        parts.Add({radius * c, y, radius * s}, up ? Vector3::up() : Vector3::down(),
                  {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
        // The rim needs no duplicate seam point because its texture coordinates are a flat
        // projection. The modulo closes the circle: with 16 segments, k = 15 joins rim point 15 to
        // rim point 0.
        uint32_t p0 = center + 1 + k, p1 = center + 1 + (k + 1) % static_cast<uint32_t>(segments);
        if (up)
            parts.Triangle(center, p1, p0);
        else
            parts.Triangle(center, p0, p1);
    }
}

float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Half the sum of the cross products of neighbouring points, positive for an anticlockwise
// outline. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; an empty outline
// gives 0.
float SignedArea(std::span<const Vector2> poly) {
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i)
        area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    return area * 0.5f;
}

// The orientation is 1 for anticlockwise and -1 for clockwise corners, so one test serves both
// windings. Points on an edge count as inside, which makes Triangulate refuse an ear that another
// point touches.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float orientation) {
    return Cross2(b - a, p - a) * orientation >= 0.0f && Cross2(c - b, p - b) * orientation >= 0.0f &&
           Cross2(a - c, p - c) * orientation >= 0.0f;
}

// Ear clipping of a simple polygon; triangles come out in the polygon's winding.
void Triangulate(std::span<const Vector2> poly, std::vector<uint32_t>& out) {
    // ring holds the indices of the points not yet cut off. Each pass of the loop removes one of
    // them or stops, so it terminates. A square 0, 1, 2, 3 first yields (3, 0, 1), and the
    // remaining ring (1, 2, 3) becomes the last triangle.
    std::vector<uint32_t> ring(poly.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<uint32_t>(i);
    const float orientation = SignedArea(poly) >= 0.0f ? 1.0f : -1.0f;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            uint32_t ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
            Vector2 a = poly[ip], b = poly[ic], c = poly[in];
            float turn = Cross2(b - a, c - b) * orientation;
            // This also removes repeated points, because an edge of zero length makes the cross
            // product 0.
            if (std::fabs(turn) < 1e-9f) { // collinear: drop the point, no triangle
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) continue; // reflex corner
            bool empty = true;
            // A convex corner is an ear only if no other remaining point lies in its triangle;
            // otherwise the cut would cover area outside the polygon.
            for (uint32_t other : ring) {
                if (other == ip || other == ic || other == in) continue;
                if (InTriangle(poly[other], a, b, c, orientation)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back(ip);
            out.push_back(ic);
            out.push_back(in);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break; // not a simple polygon: leave the rest open
    }
    // After an early stop the ring still has more than three points, so nothing is added here.
    // Three collinear points are dropped as well.
    if (ring.size() == 3 &&
        std::fabs(Cross2(poly[ring[1]] - poly[ring[0]], poly[ring[2]] - poly[ring[1]])) > 1e-9f)
        out.insert(out.end(), ring.begin(), ring.end());
}

// Determinant of the upper-left 3x3 part, which leaves out translation. Its sign tells whether the
// transform mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 because two mirrorings
// make a rotation.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

Mesh MeshBuilder::Box(Vector3 size, Color color) {
    // Six separate grids of four vertices give 24 vertices and 36 indices. Faces share no
    // vertices, so each keeps its own flat normal.
    Parts parts;
    const Vector3 h = size * 0.5f;
    const Vector3 X = Vector3::right(), Y = Vector3::up(), Z = Vector3::forward();
    // (centre, u, v) per face, with Cross(v, u) pointing out.
    AddGrid(parts, X * h.x, Z, Y, Uniform(h.z, 1), Uniform(h.y, 1));
    // Negating u alone turns the face around: Cross(Y, Z) is X, and Cross(Y, -Z) is -X. The
    // opposite faces below use the same trick.
    AddGrid(parts, -X * h.x, -Z, Y, Uniform(h.z, 1), Uniform(h.y, 1));
    AddGrid(parts, Y * h.y, X, Z, Uniform(h.x, 1), Uniform(h.z, 1));
    AddGrid(parts, -Y * h.y, -X, Z, Uniform(h.x, 1), Uniform(h.z, 1));
    AddGrid(parts, Z * h.z, -X, Y, Uniform(h.x, 1), Uniform(h.y, 1));
    AddGrid(parts, -Z * h.z, X, Y, Uniform(h.x, 1), Uniform(h.y, 1));
    return parts.Finish("Box", color);
}

Mesh MeshBuilder::Plane(Vector2 size, Color color, int segmentsX, int segmentsZ) {
    Parts parts;
    // Cross(forward, right) is up, so the plane faces +Y. The segment counts are raised to at
    // least 1 because Uniform divides by them.
    AddGrid(parts, Vector3::zero(), Vector3::right(), Vector3::forward(),
            Uniform(size.x * 0.5f, std::max(1, segmentsX)), Uniform(size.y * 0.5f, std::max(1, segmentsZ)));
    return parts.Finish("Plane", color);
}

Mesh MeshBuilder::Cylinder(float radius, float height, Color color, int segments) {
    segments = std::max(3, segments);
    Parts parts;
    const float h = height * 0.5f;
    // The side is two rows with purely radial normals. The caps add their own rim vertices with
    // vertical normals, which keeps the edge between them hard.
    Lathe(parts, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
    Disc(parts, radius, h, true, segments);
    Disc(parts, radius, -h, false, segments);
    return parts.Finish("Cylinder", color);
}

Mesh MeshBuilder::Cone(float radius, float height, Color color, int segments) {
    segments = std::max(3, segments);
    Parts parts;
    const float h = height * 0.5f;
    // The normal (height, radius) is perpendicular to the slope, which runs (-radius, height) from
    // base to apex. With radius 3 and height 4 it is (4, 3), normalized by Lathe to (0.8, 0.6).
    Lathe(parts, {{radius, -h, height, radius, 0}, {0, h, height, radius, 1}}, segments);
    Disc(parts, radius, -h, false, segments);
    return parts.Finish("Cone", color);
}

Mesh MeshBuilder::Sphere(float radius, Color color, int longitude, int latitude) {
    longitude = std::max(3, longitude);
    latitude = std::max(2, latitude);
    std::vector<Row> rows;
    for (int j = 0; j <= latitude; ++j) {
        float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(j) / latitude;
        // The cosine of a rounded PI / 2 is not exactly 0, so the poles are forced to 0 for Lathe
        // to recognise them as tips.
        float c = (j == 0 || j == latitude) ? 0.0f : std::cos(phi), s = std::sin(phi);
        rows.push_back({radius * c, radius * s, c, s, static_cast<float>(j) / latitude});
    }
    Parts parts;
    Lathe(parts, rows, longitude);
    return parts.Finish("Sphere", color);
}

Mesh MeshBuilder::Capsule(float radius, float height, Color color, int segments, int hemisphereRings) {
    segments = std::max(3, segments);
    hemisphereRings = std::max(1, hemisphereRings);
    const float half = Mathf::Max(height * 0.5f - radius, 0.0f); // half the straight part
    const float total = 2.0f * (half + radius);
    std::vector<Row> rows;
    // Side 0 is the lower hemisphere from pole to equator, side 1 the upper from equator to pole.
    // The straight wall has no rows of its own: Lathe creates it by joining the two equators.
    for (int side = 0; side < 2; ++side) {
        const float offset = side == 0 ? -half : half;
        for (int j = 0; j <= hemisphereRings; ++j) {
            if (side == 1 && j == 0 && half < 1e-6f) continue; // the two equators coincide
            float t = static_cast<float>(j) / hemisphereRings;
            float phi = 0.5f * Mathf::PI * (side == 0 ? t - 1.0f : t);
            bool pole = (side == 0 && j == 0) || (side == 1 && j == hemisphereRings);
            float c = pole ? 0.0f : std::cos(phi), s = std::sin(phi);
            float y = offset + radius * s;
            // v follows height, not row number. With radius 0.5 and height 2, half is 0.5 and
            // total is 2, so the equators at y = -0.5 and 0.5 get v = 0.25 and 0.75.
            rows.push_back({radius * c, y, c, s, (y + total * 0.5f) / total});
        }
    }
    Parts parts;
    Lathe(parts, rows, segments);
    return parts.Finish("Capsule", color);
}

Mesh MeshBuilder::RoundedBox(Vector3 size, float radius, Color color, int roundSegments) {
    roundSegments = std::max(1, roundSegments);
    const Vector3 h = size * 0.5f;
    const float r = Mathf::Clamp(radius, 0.0f, Mathf::Min(h.x, Mathf::Min(h.y, h.z)));
    // The inner box is what remains after taking the radius off every side; the rounded surface
    // lies at distance r from it.
    const Vector3 inner = h - Vector3::one() * r;
    // Grid lines along one axis: the rounded band at each end in even angle
    // steps, with the flat middle between them.
    auto lines = [&](float half, float in) {
        std::vector<float> out;
        for (int k = 0; k <= roundSegments; ++k) {
            // Each face covers 45 degrees of the rounding, and the neighbouring face covers the
            // rest. The tangent spaces the lines so that they land at equal angles once pulled
            // onto the arc. With half = 1, r = 0.4 and 2 segments, the lines are about -1, -0.766,
            // -0.6, 0.6, 0.766 and 1.
            float a = 0.25f * Mathf::PI * static_cast<float>(roundSegments - k) / roundSegments;
            out.push_back(-(in + r * std::tan(a)));
        }
        for (int k = 0; k <= roundSegments; ++k) {
            float a = 0.25f * Mathf::PI * static_cast<float>(k) / roundSegments;
            float v = in + r * std::tan(a);
            // When the radius uses up the whole half side, in is 0 and both bands meet at 0; this
            // check keeps that line from appearing twice.
            if (v - out.back() > 1e-6f * Mathf::Max(1.0f, half)) out.push_back(v);
        }
        // Pins the outer lines to the exact half size, free of rounding from the tangent, so that
        // neighbouring faces start from the same edge points.
        if (r > 0.0f) out.front() = -half, out.back() = half;
        // With r = 0 the first loop pushes -half several times; merging those copies leaves just
        // the two edges and avoids cells without area.
        out.erase(
            std::unique(out.begin(), out.end(), [](float a, float b) { return std::fabs(a - b) < 1e-7f; }),
            out.end());
        return out;
    };
    const std::vector<float> lx = lines(h.x, inner.x), ly = lines(h.y, inner.y), lz = lines(h.z, inner.z);
    Parts parts;
    const Vector3 X = Vector3::right(), Y = Vector3::up(), Z = Vector3::forward();
    AddGrid(parts, X * h.x, Z, Y, lz, ly);
    AddGrid(parts, -X * h.x, -Z, Y, lz, ly);
    AddGrid(parts, Y * h.y, X, Z, lx, lz);
    AddGrid(parts, -Y * h.y, -X, Z, lx, lz);
    AddGrid(parts, Z * h.z, -X, Y, lx, ly);
    AddGrid(parts, -Z * h.z, X, Y, lx, ly);
    if (r > 0.0f) {
        // Pull every point onto the rounded surface: the nearest point of the
        // inner box pushed out by the radius.
        for (size_t i = 0; i < parts.positions.size(); ++i) {
            Vector3 p = parts.positions[i];
            // Clamping to the inner box finds its nearest point. On the flat part of a face the
            // point stays where it is. For a cube of size 2 with r = 0.4, corner (1, 1, 1) has
            // core (0.6, 0.6, 0.6) and moves to about 0.831 on each axis. Edge points held by two
            // faces get matching positions and normals, so the shading runs smoothly across.
            Vector3 core = Vector3::Min(Vector3::Max(p, -inner), inner);
            Vector3 n = (p - core).normalized();
            if (n.sqrMagnitude() == 0.0f) continue;
            parts.positions[i] = core + n * r;
            parts.normals[i] = n;
        }
    }
    return parts.Finish("RoundedBox", color);
}

Mesh MeshBuilder::Torus(float majorRadius, float minorRadius, Color color, int majorSegments,
                        int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    std::vector<Row> rows;
    for (int j = 0; j <= minorSegments; ++j) {
        // The modulo makes the last row repeat the first exactly, closing the tube without a gap,
        // while v still reaches 1. With the default 24 by 12 segments there are 13 rows of 25
        // vertices.
        float phi = 2.0f * Mathf::PI * static_cast<float>(j % minorSegments) / minorSegments;
        float c = std::cos(phi), s = std::sin(phi);
        rows.push_back(
            {majorRadius + minorRadius * c, minorRadius * s, c, s, static_cast<float>(j) / minorSegments});
    }
    Parts parts;
    Lathe(parts, rows, majorSegments);
    return parts.Finish("Torus", color);
}

Mesh MeshBuilder::Extrude(std::span<const Vector2> profile, float length, Color color, bool closed) {
    Parts parts;
    // Too few points for an edge, or for a closed outline, give an empty mesh rather than a
    // failure.
    if (profile.size() < 2 || (closed && profile.size() < 3)) return parts.Finish("Extrude", color);
    std::vector<Vector2> points(profile.begin(), profile.end());
    // Faces look to the left of the direction of travel: a closed outline must
    // run clockwise for them to look outwards.
    if (closed && SignedArea(points) > 0.0f) std::reverse(points.begin(), points.end());
    const float z0 = -length * 0.5f, z1 = length * 0.5f;
    // A closed outline has one more edge, from the last point back to the first; the modulo below
    // wraps for it.
    const size_t edges = closed ? points.size() : points.size() - 1;
    float perimeter = 0.0f;
    for (size_t i = 0; i < edges; ++i)
        perimeter += Vector2::Distance(points[i], points[(i + 1) % points.size()]);
    float run = 0.0f;
    for (size_t i = 0; i < edges; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % points.size()];
        Vector2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-7f) continue;
        // The direction turned a quarter to the left. On the clockwise square (0,0), (0,1), (1,1),
        // (1,0) the first edge runs (0, 1) and its normal is (-1, 0), away from the square.
        Vector3 n = Vector3(-d.y, d.x, 0.0f) / len;
        float ua = perimeter > 0 ? run / perimeter : 0.0f,
              ub = perimeter > 0 ? (run + len) / perimeter : 1.0f;
        run += len;
        // Every edge gets four vertices of its own, so corners of the profile stay hard even where
        // the points approximate a curve.
        uint32_t a0 = parts.Add({a.x, a.y, z0}, n, {ua, 0});
        uint32_t b0 = parts.Add({b.x, b.y, z0}, n, {ub, 0});
        uint32_t a1 = parts.Add({a.x, a.y, z1}, n, {ua, 1});
        uint32_t b1 = parts.Add({b.x, b.y, z1}, n, {ub, 1});
        parts.Triangle(a0, a1, b0);
        parts.Triangle(b0, a1, b1);
    }
    if (closed) {
        std::vector<uint32_t> tris;
        // The outline is triangulated once and the result serves both caps; its indices refer to
        // points, so each cap adds its own first to them.
        Triangulate(points, tris);
        Vector2 mn = points[0], mx = points[0];
        for (Vector2 p : points)
            mn = Vector2::Min(mn, p), mx = Vector2::Max(mx, p);
        Vector2 extent = mx - mn;
        for (int cap = 0; cap < 2; ++cap) {
            const float z = cap == 0 ? z1 : z0;
            const Vector3 n = cap == 0 ? Vector3::forward() : Vector3::back();
            const uint32_t first = parts.count();
            for (Vector2 p : points)
                parts.Add({p.x, p.y, z}, n,
                          {extent.x > 0 ? (p.x - mn.x) / extent.x : 0.0f,
                           extent.y > 0 ? (p.y - mn.y) / extent.y : 0.0f});
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                uint32_t i = tris[t], j = tris[t + 1], k = tris[t + 2];
                // A triangle faces +Z when it runs anticlockwise in the XY view.
                bool facesFront = Cross2(points[j] - points[i], points[k] - points[i]) > 0.0f;
                // Cap 0 must face +Z and cap 1 -Z. A clockwise outline yields triangles facing -Z,
                // so they are swapped for cap 0 and kept for cap 1.
                if (facesFront != (cap == 0)) std::swap(j, k);
                parts.Triangle(first + i, first + j, first + k);
            }
        }
    }
    return parts.Finish("Extrude", color);
}

void MeshBuilder::Append(Mesh& target, const Mesh& source, const Matrix4x4& transform, bool asNewSubMesh) {
    // These sizes are read before anything grows, because they are the offsets for the appended
    // vertices and indices. source must be a different mesh from target, since its arrays are read
    // while the target's are being extended.
    const size_t base = target.positions().size();
    const size_t n = source.positions().size();
    const size_t indexBase = target.indices().size();

    // Fill attributes that only one side carries.
    if (base > 0 && !target.hasNormals() && source.hasNormals()) target.RecalculateNormals();
    // These fills must run before the new positions are added, because SetColor and
    // RecalculateNormals cover as many vertices as the target has at that moment.
    if (base > 0 && !target.hasColors() && source.hasColors()) target.SetColor(Color::white());
    if (base > 0 && !target.hasUvs() && source.hasUvs()) target.EditUvs().assign(base, Vector2::zero());
    const bool wantNormals = target.hasNormals() || source.hasNormals();
    const bool wantColors = target.hasColors() || source.hasColors();
    const bool wantUvs = target.hasUvs() || source.hasUvs();

    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
    // turns the slope (1, -1, 0) into (2, -1, 0), and the normal (1, 1, 0) must become (0.5, 1,
    // 0). The transform therefore has to be invertible.
    const Matrix4x4 normalMatrix = transform.inverse().transpose();
    const bool mirrored = Determinant3(transform) < 0.0f;

    std::vector<Vector3>& positions = target.EditPositions();
    positions.reserve(base + n);
    for (const Vector3& p : source.positions())
        positions.push_back(transform.MultiplyPoint3x4(p));

    if (wantNormals) {
        std::vector<Vector3> faceNormals;
        const std::vector<Vector3>* sourceNormals = &source.normals();
        if (!source.hasNormals()) {
            // source is const, so its missing normals are computed on a copy. The result is kept
            // in faceNormals because the copy ends with this block while sourceNormals is still
            // needed.
            Mesh copy = source;
            copy.RecalculateNormals();
            faceNormals = copy.normals();
            sourceNormals = &faceNormals;
        }
        std::vector<Vector3>& normals = target.EditNormals();
        normals.reserve(base + n);
        for (const Vector3& v : *sourceNormals)
            normals.push_back(normalMatrix.MultiplyVector(v).normalized());
    }
    if (wantColors) {
        std::vector<Color>& colors = target.EditColors();
        if (source.hasColors())
            colors.insert(colors.end(), source.colors().begin(), source.colors().end());
        else
            colors.resize(base + n, Color::white());
    }
    if (wantUvs) {
        std::vector<Vector2>& uvs = target.EditUvs();
        if (source.hasUvs())
            uvs.insert(uvs.end(), source.uvs().begin(), source.uvs().end());
        else
            uvs.resize(base + n, Vector2::zero());
    }

    std::vector<uint32_t>& indices = target.EditIndices();
    indices.reserve(indexBase + source.indices().size());
    const std::vector<uint32_t>& src = source.indices();
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
        // Source indices move up by the target's old vertex count: with base 24, (0, 1, 2) becomes
        // (24, 25, 26). Under a mirroring transform it becomes (24, 26, 25), since mirroring alone
        // would turn the triangle inside out.
        uint32_t a = src[i] + static_cast<uint32_t>(base), b = src[i + 1] + static_cast<uint32_t>(base),
                 c = src[i + 2] + static_cast<uint32_t>(base);
        indices.push_back(a);
        indices.push_back(mirrored ? c : b);
        indices.push_back(mirrored ? b : c);
    }

    std::vector<SubMesh>& subs = target.EditSubMeshes();
    // Measured from the list itself because an incomplete triangle at the source's end is not
    // copied: 7 source indices add only 6.
    const uint32_t added = static_cast<uint32_t>(indices.size() - indexBase);
    if (asNewSubMesh) {
        // A target without submeshes implicitly draws as one range, so that range is written down
        // before others join it. Appending 12 indices to 36 gives {0, 36} and {36, 12}.
        if (subs.empty() && indexBase > 0) subs.push_back({0, static_cast<uint32_t>(indexBase)});
        for (int i = 0; i < source.subMeshCount(); ++i) {
            SubMesh s = source.GetSubMesh(i);
            subs.push_back({static_cast<uint32_t>(indexBase) + s.indexStart, s.indexCount});
        }
    } else if (!subs.empty()) {
        // This relies on the last submesh ending where the old index list ended. With no submeshes
        // nothing needs doing, as the implicit range already covers the whole list.
        subs.back().indexCount += added;
    }
    target.RecalculateBounds();
}

} // namespace engine
