/*
 * Bends copies of source meshes along a spline and writes them into one output mesh, with a
 * submesh per channel. Each frame LateUpdate asks NeedsRebuild, which compares the spline and this
 * object's pose with what the last build recorded; RebuildImmediate then does the whole build.
 * That build first turns each definition into a flat list of transformed vertices tagged with a
 * depth along the piece, counts the output, then places a path frame at each distinct depth and
 * hangs the vertices on it. The prepared data, frames and sort buffer are members that carry no
 * meaning between builds, only their capacity.
 */
#include "platform/spline/SplineMesh.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Determinant of the upper-left 3x3 part, ignoring translation. A negative result means the matrix
// mirrors: scale (-1, 1, 1) gives -1.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Measured in normalised depth, not metres: on a source 2 m long, vertices closer than 0.00002 m
// in z share a ring.
constexpr float kDepthTolerance = 1e-5f;

} // namespace

SplineMesh::SplineMesh() : _mesh(std::make_shared<Mesh>("SplineMesh")) {}

// No rebuild is requested here. With autoUpdate on, NeedsRebuild notices that the pointer differs
// from _builtSpline; with it off, the caller has to ask for the rebuild.
void SplineMesh::SetSpline(SplineComputer* spline) {
    _spline = spline;
}

// The reference points into the channels vector, so adding another channel can invalidate it.
// Adding a channel does not request a rebuild.
SplineMesh::Channel& SplineMesh::AddChannel(const Mesh* source, Channel::Mode mode) {
    Channel& channel = channels.emplace_back();
    channel.mode = mode;
    channel.meshes.push_back({});
    channel.meshes.back().mesh = source;
    return channel;
}

// Only the pointer is swapped; call Rebuild() or RebuildImmediate() afterwards to see the new
// source in the output.
bool SplineMesh::SetSourceMesh(int channel, int definition, const Mesh* source) {
    if (channel < 0 || channel >= static_cast<int>(channels.size()) || definition < 0 ||
        definition >= static_cast<int>(channels[static_cast<size_t>(channel)].meshes.size())) {
        Log::Error(Log::Str("SplineMesh: no mesh definition ", definition, " in channel ", channel));
        return false;
    }
    channels[static_cast<size_t>(channel)].meshes[static_cast<size_t>(definition)].mesh = source;
    return true;
}

void SplineMesh::SetClipRange(double from, double to) {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    // Reversed ends are accepted: (1.2, 0.25) clamps to (1, 0.25) and is stored as 0.25..1, so the
    // range is not negative.
    if (from > to) std::swap(from, to);
    if (from == _clipFrom && to == _clipTo) return;
    _clipFrom = from;
    _clipTo = to;
    if (autoUpdate) _rebuildRequested = true;
}

bool SplineMesh::NeedsRebuild() {
    if (_rebuildRequested) return true;
    if (!autoUpdate) return false;
    SplineComputer* spline = _spline.Get();
    if (!spline) return false;
    if (!_built || spline != _builtSpline || spline->version() != _builtSplineVersion) return true;
    const Transform* t = transform();
    if (t->version() == _builtTransformVersion) return false;
    // Storing the version before the matrix test means a transform that was touched but ended up
    // with the same matrix costs one comparison, not one per frame. If the matrix does differ,
    // LateUpdate rebuilds straight away, so the early store loses nothing.
    _builtTransformVersion = t->version();
    return std::memcmp(t->localToWorldMatrix().m, _builtMatrix.m, sizeof(_builtMatrix.m)) != 0;
}

void SplineMesh::LateUpdate() {
    if (NeedsRebuild()) RebuildImmediate();
}

void SplineMesh::Prepare(const MeshDefinition& definition, Prepared& out) {
    out.source = definition.mesh;
    out.positions.clear();
    out.normals.clear();
    out.depthIndex.clear();
    out.depths.clear();
    out.length = 0.0f;
    out.flip = false;
    const Mesh* src = definition.mesh;
    // A missing or empty source leaves empty arrays and a length of 0, which the piece count and
    // the output loops can handle.
    if (!src || src->vertexCount() == 0) return;

    // The offset is added after this matrix, so it is neither rotated nor scaled and stays in
    // path-relative right and up.
    const Matrix4x4 m =
        Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(definition.rotation), definition.scale);
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    const Matrix4x4 normalMatrix = m.inverse().transpose();
    out.flip = Determinant3(m) < 0.0f;
    const Vector3 offset{definition.offset.x, definition.offset.y, 0.0f};
    const size_t n = src->positions().size();
    out.positions.resize(n);
    float zMin = Mathf::Infinity, zMax = -Mathf::Infinity;
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = m.MultiplyPoint3x4(src->positions()[i]) + offset;
        out.positions[i] = p;
        zMin = Mathf::Min(zMin, p.z);
        zMax = Mathf::Max(zMax, p.z);
    }
    out.normals.resize(n);
    if (src->hasNormals()) {
        for (size_t i = 0; i < n; ++i)
            out.normals[i] = normalMatrix.MultiplyVector(src->normals()[i]).normalized();
    } else {
        // Smooth normals of the transformed source, in the winding it will have.
        std::fill(out.normals.begin(), out.normals.end(), Vector3::zero());
        const std::vector<uint32_t>& idx = src->indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            if (out.flip) std::swap(b, c);
            // The cross product's length is twice the triangle's area, so large faces weigh more
            // in the shared normal.
            Vector3 face =
                Vector3::Cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
            out.normals[a] += face;
            out.normals[b] += face;
            out.normals[c] += face;
        }
        for (Vector3& v : out.normals)
            v = v.normalized();
    }

    // Vertices that share a depth share one frame of the path.
    out.length = zMax - zMin;
    // A source with no depth would divide by zero below. All its vertices get depth 0.5 instead,
    // so a flat quad on a piece from 2 m to 4 m stands at 3 m.
    const bool flat = out.length < 1e-6f;
    _sortScratch.resize(n);
    for (size_t i = 0; i < n; ++i)
        _sortScratch[i] = flat ? 0.5f : (out.positions[i].z - zMin) / out.length;
    out.depthIndex.resize(n);
    std::vector<float>& depths = out.depths;
    depths.assign(_sortScratch.begin(), _sortScratch.end());
    std::sort(depths.begin(), depths.end());
    // Each run of near-equal depths keeps its smallest value: 0, 0.000004, 0.5, 1 becomes 0, 0.5,
    // 1.
    depths.erase(std::unique(depths.begin(), depths.end(),
                             [](float a, float b) { return std::fabs(a - b) < kDepthTolerance; }),
                 depths.end());
    for (size_t i = 0; i < n; ++i) {
        // Searching from slightly below the vertex's depth finds the kept value it was merged
        // into: 0.000004 searches from -0.000006 and lands on 0. The clamp keeps the index valid
        // if rounding runs past the end.
        auto it = std::lower_bound(depths.begin(), depths.end(), _sortScratch[i] - kDepthTolerance);
        out.depthIndex[i] = static_cast<uint32_t>(std::min<size_t>(it - depths.begin(), depths.size() - 1));
    }
}

void SplineMesh::RebuildImmediate() {
    // The request is consumed even when no spline is live, so a missing spline does not cause a
    // retry every frame.
    _rebuildRequested = false;
    SplineComputer* spline = _spline.Get();
    if (!spline) return;
    // Must come before _version, _length and the sampling calls, which read the spline's lazily
    // built data directly.
    spline->EnsureUpToDate();

    const Transform* self = transform();
    _built = true;
    _builtSpline = spline;
    _builtSplineVersion = spline->_version;
    _builtTransformVersion = self->version();
    _builtMatrix = self->localToWorldMatrix();
    const Matrix4x4 toLocal = _builtMatrix.inverse();
    const Matrix4x4 normalToLocal = _builtMatrix.transpose(); // inverse transpose of toLocal

    const float length = spline->_length;
    // Clip percents become metres: on a 20 m spline, 0.25..0.75 gives from = 5 and range = 10.
    const float from = static_cast<float>(_clipFrom) * length;
    const float range = static_cast<float>(_clipTo - _clipFrom) * length;

    // Prepare every definition, then count pieces and output sizes.
    size_t definitions = 0;
    for (const Channel& c : channels)
        definitions += c.meshes.size();
    _prepared.resize(definitions);
    // Definitions of all channels lie in one flat array; channels with 2 and 3 definitions start
    // at 0 and 2.
    _channelFirst.resize(channels.size());
    size_t next = 0;
    for (size_t c = 0; c < channels.size(); ++c) {
        _channelFirst[c] = next;
        for (const MeshDefinition& d : channels[c].meshes)
            Prepare(d, _prepared[next++]);
    }
    // Needs _prepared to be filled. Rounding to the nearest count makes pieces stretch or shrink
    // to fill the range: 10 m with a 3 m source gives 3 pieces of 3.33 m. Only the first
    // definition's length is used, even when several are cycled.
    auto pieceCount = [&](const Channel& channel, size_t first) -> int {
        if (channel.meshes.empty() || range <= 0.0f) return 0;
        if (channel.mode == Channel::Mode::Stretch) return static_cast<int>(channel.meshes.size());
        if (channel.count > 0) return channel.count;
        float piece = channel.spacing > 0.0f ? channel.spacing : _prepared[first].length;
        if (piece < 1e-4f) piece = 1.0f;
        return std::max(1, static_cast<int>(std::lround(range / piece)));
    };
    // This pass must choose and skip pieces exactly as the writing loop does, because that loop
    // writes by index into arrays sized here.
    size_t vertices = 0, indices = 0;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int pieces = pieceCount(channels[c], _channelFirst[c]);
        for (int k = 0; k < pieces; ++k) {
            const Prepared& p =
                _prepared[_channelFirst[c] + static_cast<size_t>(k) % channels[c].meshes.size()];
            if (!p.source) continue;
            vertices += p.positions.size();
            indices += p.source->indices().size();
        }
    }

    Mesh& mesh = *_mesh;
    std::vector<Vector3>& outPositions = mesh.EditPositions();
    std::vector<Vector3>& outNormals = mesh.EditNormals();
    std::vector<Color>& outColors = mesh.EditColors();
    std::vector<Vector2>& outUvs = mesh.EditUvs();
    std::vector<uint32_t>& outIndices = mesh.EditIndices();
    std::vector<SubMesh>& outSubs = mesh.EditSubMeshes();
    outPositions.resize(vertices);
    outNormals.resize(vertices);
    outColors.resize(vertices);
    outUvs.resize(vertices);
    outIndices.resize(indices);
    outSubs.resize(channels.size());

    size_t v = 0, ix = 0;
    SplineSample sample;
    for (size_t c = 0; c < channels.size(); ++c) {
        const Channel& channel = channels[c];
        const int pieces = pieceCount(channel, _channelFirst[c]);
        // A channel without pieces still gets its submesh, with zero indices, so submesh numbers
        // match channel numbers.
        outSubs[c].indexStart = static_cast<uint32_t>(ix);
        for (int k = 0; k < pieces; ++k) {
            const MeshDefinition& def = channel.meshes[static_cast<size_t>(k) % channel.meshes.size()];
            const Prepared& p = _prepared[_channelFirst[c] + static_cast<size_t>(k) % channel.meshes.size()];
            if (!p.source) continue;
            const Mesh& src = *p.source;
            float d0 = from, d1 = from + range;
            if (channel.mode == Channel::Mode::Repeat) {
                // Both ends are computed from k rather than accumulated, so one piece ends exactly
                // where the next begins. With from 5, range 10 and 4 pieces, piece 1 covers
                // 7.5..10.
                d0 = from + range * static_cast<float>(k) / static_cast<float>(pieces);
                d1 = from + range * static_cast<float>(k + 1) / static_cast<float>(pieces);
            }
            // How much the piece is stretched along the path; normals shrink along it.
            const float stretch = p.length > 1e-6f ? (d1 - d0) / p.length : 1.0f;

            _frames.resize(p.depths.size());
            for (size_t j = 0; j < p.depths.size(); ++j) {
                float d = d0 + (d1 - d0) * p.depths[j];
                spline->SampleAt(spline->ParameterAtDistance(d), d, sample);
                Frame& f = _frames[j];
                // Guards only the normals' division. Positions still use the real size, so size 0
                // collapses the ring onto the path.
                const float size = sample.size != 0.0f ? sample.size : 1.0f;
                f.position = toLocal.MultiplyPoint3x4(sample.position);
                f.right = toLocal.MultiplyVector(sample.right * sample.size);
                f.up = toLocal.MultiplyVector(sample.up * sample.size);
                f.normalRight = normalToLocal.MultiplyVector(sample.right / size);
                f.normalUp = normalToLocal.MultiplyVector(sample.up / size);
                f.normalForward = normalToLocal.MultiplyVector(sample.forward / stretch);
                f.color = sample.color;
            }

            const uint32_t base = static_cast<uint32_t>(v);
            const bool hasColors = src.hasColors(), hasUvs = src.hasUvs();
            for (size_t i = 0; i < p.positions.size(); ++i, ++v) {
                const Frame& f = _frames[p.depthIndex[i]];
                const Vector3 q = p.positions[i];
                const Vector3 n = p.normals[i];
                // Source z is absent here because it already selected the frame through
                // depthIndex.
                outPositions[v] = f.position + f.right * q.x + f.up * q.y;
                outNormals[v] = (f.normalRight * n.x + f.normalUp * n.y + f.normalForward * n.z).normalized();
                // White leaves the path's colour unchanged for sources without vertex colours.
                outColors[v] = (hasColors ? src.colors()[i] : Color::white()) * f.color;
                Vector2 uv = hasUvs ? src.uvs()[i] : Vector2::zero();
                outUvs[v] = {uv.x * def.uvScale.x + def.uvOffset.x, uv.y * def.uvScale.y + def.uvOffset.y};
            }
            const std::vector<uint32_t>& srcIndices = src.indices();
            for (size_t t = 0; t + 2 < srcIndices.size(); t += 3) {
                outIndices[ix++] = base + srcIndices[t];
                // A mirroring definition reverses winding, so swapping the last two corners keeps
                // its faces pointing outwards.
                outIndices[ix++] = base + srcIndices[t + (p.flip ? 2 : 1)];
                outIndices[ix++] = base + srcIndices[t + (p.flip ? 1 : 2)];
            }
        }
        outSubs[c].indexCount = static_cast<uint32_t>(ix) - outSubs[c].indexStart;
    }
    outIndices.resize(ix); // a source whose index count is not whole triangles loses its tail
    mesh.RecalculateBounds();
}

} // namespace engine
