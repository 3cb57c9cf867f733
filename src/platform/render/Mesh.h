#pragma once
// Triangle mesh data: positions, optional normals, colours and uvs, 32-bit
// indices and optional submeshes. Plain data; a GPU backend uploads it again
// whenever version() has moved since its last upload.
//
// Conventions: every attribute array is either empty or one entry per vertex
// (an empty colour array reads as white). Triangles are clockwise seen from
// their front side, so Cross(b - a, c - a) points out of the surface. With no
// submeshes set, the whole index list is one submesh.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    constexpr bool operator==(const SubMesh& o) const = default;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& positions() const { return _positions; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Color>& colors() const { return _colors; }
    const std::vector<Vector2>& uvs() const { return _uvs; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<SubMesh>& submeshes() const { return _submeshes; }

    int vertexCount() const { return static_cast<int>(_positions.size()); }
    int indexCount() const { return static_cast<int>(_indices.size()); }
    int triangleCount() const { return indexCount() / 3; }
    bool hasNormals() const { return !_normals.empty(); }
    bool hasColors() const { return !_colors.empty(); }
    bool hasUvs() const { return !_uvs.empty(); }
    // At least one: the whole index list when no submeshes are set.
    int subMeshCount() const { return _submeshes.empty() ? 1 : static_cast<int>(_submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    // Replace one attribute array (bumps the version).
    void SetPositions(std::span<const Vector3> positions);
    void SetNormals(std::span<const Vector3> normals);
    void SetColors(std::span<const Color> colors);
    void SetUvs(std::span<const Vector2> uvs);
    void SetIndices(std::span<const uint32_t> indices);
    void SetSubMeshes(std::span<const SubMesh> submeshes);
    // Every vertex gets this colour.
    void SetColor(Color color);

    // Writable arrays for builders. Each call bumps the version, so call it
    // before editing in the same frame; capacity is kept across edits, so
    // rebuilding a mesh of the same size allocates nothing.
    std::vector<Vector3>& EditPositions() {
        ++_version;
        return _positions;
    }
    std::vector<Vector3>& EditNormals() {
        ++_version;
        return _normals;
    }
    std::vector<Color>& EditColors() {
        ++_version;
        return _colors;
    }
    std::vector<Vector2>& EditUvs() {
        ++_version;
        return _uvs;
    }
    std::vector<uint32_t>& EditIndices() {
        ++_version;
        return _indices;
    }
    std::vector<SubMesh>& EditSubMeshes() {
        ++_version;
        return _submeshes;
    }

    // Empties every array, keeping capacity.
    void Clear();

    // Bounds of the positions as of the last RecalculateBounds (or SetBounds).
    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    // Smooth normals: area-weighted face normals summed at each vertex (split
    // vertices where a hard edge is wanted).
    void RecalculateNormals();

    // Counter bumped on every change to the data.
    uint32_t version() const { return _version; }
    void MarkChanged() { ++_version; }

    // True when the arrays fit together: attribute sizes, indices in range,
    // whole triangles, submeshes inside the index list. Otherwise `error`
    // (when given) says what is wrong.
    bool IsValid(std::string* error = nullptr) const;

private:
    // First what culling reads every frame (bounds and the triangle count), together.
    Bounds _bounds;
    uint32_t _version = 0;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _submeshes;
    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<Vector2> _uvs;
    std::string _name;
};

} // namespace engine
