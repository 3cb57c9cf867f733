#pragma once
// Procedural meshes for the game's art: every shape is centred on the origin,
// Y up, closed unless it is a plane or an open profile, with outward normals,
// uvs, one vertex colour and up-to-date bounds. Faces that meet at a hard
// edge get their own vertices; curved surfaces share vertices and normals.
// Append merges parts into one mesh so a whole prop draws as one.
#include <span>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // Box of the given size.
    static Mesh Box(Vector3 size, Color color = Color::white());
    // Flat rectangle in the XZ plane facing +Y, size.x along X and size.y along Z.
    static Mesh Plane(Vector2 size, Color color = Color::white(), int segmentsX = 1, int segmentsZ = 1);
    // Upright cylinder (axis Y) from -height/2 to height/2, with both caps.
    static Mesh Cylinder(float radius, float height, Color color = Color::white(), int segments = 16);
    // Upright cone: base of the radius at -height/2, apex at height/2.
    static Mesh Cone(float radius, float height, Color color = Color::white(), int segments = 16);
    // UV sphere: `longitude` segments around Y, `latitude` segments pole to pole.
    static Mesh Sphere(float radius, Color color = Color::white(), int longitude = 16, int latitude = 12);
    // Upright capsule of total height `height` (at least 2 * radius), axis Y.
    static Mesh Capsule(float radius, float height, Color color = Color::white(), int segments = 16,
                        int hemisphereRings = 4);
    // Box whose edges and corners are rounded with `radius` (clamped to half the
    // smallest side) in `roundSegments` steps per quarter turn.
    static Mesh RoundedBox(Vector3 size, float radius, Color color = Color::white(), int roundSegments = 3);
    // Ring in the XZ plane around Y: tube of minorRadius at majorRadius from the centre.
    static Mesh Torus(float majorRadius, float minorRadius, Color color = Color::white(),
                      int majorSegments = 24, int minorSegments = 12);
    // A 2D profile (x across, y up) swept along Z from -length/2 to length/2.
    // Closed profiles (a simple polygon in either winding) get end caps and
    // outward faces; an open profile is a strip whose faces look to the left of
    // the direction its points run (a profile listed from -x to +x faces up).
    static Mesh Extrude(std::span<const Vector2> profile, float length, Color color = Color::white(),
                        bool closed = true);

    // Appends source to target, transformed by `transform` (normals by its
    // inverse transpose; a mirroring transform keeps the winding outward).
    // Attributes that only one side has are filled for the other (white
    // colours, zero uvs, normals from the faces). With asNewSubMesh the
    // source's submeshes stay separate; otherwise they join target's last one.
    static void Append(Mesh& target, const Mesh& source, const Matrix4x4& transform,
                       bool asNewSubMesh = false);
    static void Append(Mesh& target, const Mesh& source, Vector3 position,
                       Quaternion rotation = Quaternion::identity(), Vector3 scale = Vector3::one()) {
        Append(target, source, Matrix4x4::TRS(position, rotation, scale));
    }
};

} // namespace engine
