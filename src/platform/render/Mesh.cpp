/*
 * Fills, clears and checks the arrays of a triangle mesh and derives bounds and normals from them.
 * The setters write through the Edit accessors, which is where the version moves, so an uploader
 * can tell that its copy is stale. Positions have to come first: SetColor and RecalculateNormals
 * size their output from the current vertex count. The setters leave the bounds alone, so a change
 * of positions needs RecalculateBounds afterwards.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

namespace engine {

SubMesh Mesh::GetSubMesh(int index) const {
    // Without submeshes the index is ignored, so even -1 or 5 gives the whole list. Once submeshes
    // are set, an index out of range gives an empty range instead.
    if (_submeshes.empty()) return {0, static_cast<uint32_t>(_indices.size())};
    if (index < 0 || index >= static_cast<int>(_submeshes.size())) return {};
    return _submeshes[static_cast<size_t>(index)];
}

void Mesh::SetPositions(std::span<const Vector3> positions) {
    EditPositions().assign(positions.begin(), positions.end());
}
void Mesh::SetNormals(std::span<const Vector3> normals) {
    EditNormals().assign(normals.begin(), normals.end());
}
void Mesh::SetColors(std::span<const Color> colors) {
    EditColors().assign(colors.begin(), colors.end());
}
void Mesh::SetUvs(std::span<const Vector2> uvs) {
    EditUvs().assign(uvs.begin(), uvs.end());
}
void Mesh::SetIndices(std::span<const uint32_t> indices) {
    EditIndices().assign(indices.begin(), indices.end());
}
void Mesh::SetSubMeshes(std::span<const SubMesh> submeshes) {
    EditSubMeshes().assign(submeshes.begin(), submeshes.end());
}
void Mesh::SetColor(Color color) {
    EditColors().assign(_positions.size(), color);
}

void Mesh::Clear() {
    _positions.clear();
    _normals.clear();
    _colors.clear();
    _uvs.clear();
    _indices.clear();
    _submeshes.clear();
    _bounds = Bounds();
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_positions.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from the first point rather than zero keeps the origin out of the box: points at x
    // = 5 and x = 7 give 5 to 7, not 0 to 7.
    Vector3 mn = _positions[0], mx = _positions[0];
    for (const Vector3& p : _positions) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    _bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3>& normals = EditNormals();
    normals.assign(_positions.size(), Vector3::zero());
    const size_t n = _positions.size();
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // A triangle with a bad index is skipped whole, since the sums below would write past the
        // end of normals.
        if (a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 face = Vector3::Cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& v : normals)
        v = v.normalized();
}

bool Mesh::IsValid(std::string* error) const {
    auto fail = [error](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    const size_t n = _positions.size();
    if (!_normals.empty() && _normals.size() != n) return fail("normal count differs from vertex count");
    if (!_colors.empty() && _colors.size() != n) return fail("colour count differs from vertex count");
    if (!_uvs.empty() && _uvs.size() != n) return fail("uv count differs from vertex count");
    if (_indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (size_t i = 0; i < _indices.size(); ++i)
        if (_indices[i] >= n) return fail(Log::Str("index ", i, " is out of range: ", _indices[i]));
    for (size_t i = 0; i < _submeshes.size(); ++i) {
        const SubMesh& s = _submeshes[i];
        // The sum is done in size_t: where that is 64 bits wide, start 4294967295 plus count 3
        // stays 4294967298, while 32-bit arithmetic would wrap it to 2 and let the range pass.
        if (s.indexStart % 3 != 0 || s.indexCount % 3 != 0 ||
            static_cast<size_t>(s.indexStart) + s.indexCount > _indices.size())
            return fail(Log::Str("submesh ", i, " is outside the index list"));
    }
    return true;
}

} // namespace engine
