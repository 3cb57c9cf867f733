/*
 * Gathers quads on the CPU, uploads them in one go and draws them run by run. The order is Clear,
 * then BeginRun and AddQuad as often as needed, then Upload, Bind and DrawRun. Initialize must
 * come before Upload, and the index pattern is shared by all quads, growing only when a batch
 * outgrows it.
 */
#include "platform/render/gl/GlQuadBatch.h"

#include <cstddef>

namespace engine {

GlQuadBatch::~GlQuadBatch() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

void GlQuadBatch::Initialize() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the attribute layout and the index buffer bound below, so Bind
    // alone restores both.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, params)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, shape)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);
    _vertices.reserve(4096);
    _runs.reserve(256);
    EnsureIndices(4096);
}

void GlQuadBatch::EnsureIndices(int quads) {
    if (quads <= _indexQuads) return;
    // Doubles from 1024 or the present size: 5000 quads after 4096 lead to 8192.
    int n = _indexQuads ? _indexQuads : 1024;
    while (n < quads)
        n *= 2;
    _indices.resize(static_cast<size_t>(n) * 6);
    for (int q = 0; q < n; ++q) {
        // Quad 1 owns vertices 4 to 7 and gets the indices 4, 5, 6 and 4, 6, 7.
        uint32_t b = static_cast<uint32_t>(q) * 4;
        uint32_t* i = &_indices[static_cast<size_t>(q) * 6];
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b;
        i[4] = b + 2;
        i[5] = b + 3;
    }
    // The element buffer binding belongs to the vertex array, so binding that directs the upload
    // to _ibo.
    glBindVertexArray(_vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                 _indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    _indexQuads = n;
}

void GlQuadBatch::Clear() {
    _vertices.clear();
    _runs.clear();
    _break = false;
}

int GlQuadBatch::BeginRun(Program program, GLuint texture, Blend blend, const Rect* clip) {
    bool clipped = clip != nullptr;
    // A break request is used up by one call, whether or not the run would have matched.
    bool forceNew = _break;
    _break = false;
    if (!_runs.empty() && !forceNew) {
        Run& last = _runs.back();
        bool sameClip = last.clipped == clipped && (!clipped || last.clip == *clip);
        if (last.program == program && last.texture == texture && last.blend == blend && sameClip)
            return static_cast<int>(_runs.size()) - 1;
        // A run that got no quads is retargeted in place, so its index now stands for the new
        // settings.
        if (last.quadCount == 0) {
            last = Run{program, blend, texture, clipped, clipped ? *clip : Rect{}, quadCount(), 0};
            return static_cast<int>(_runs.size()) - 1;
        }
    }
    _runs.push_back(Run{program, blend, texture, clipped, clipped ? *clip : Rect{}, quadCount(), 0});
    return static_cast<int>(_runs.size()) - 1;
}

// Needs an earlier BeginRun since the last Clear. The pointer holds only until the next AddQuad,
// which may move the vertices.
QuadVertex* GlQuadBatch::AddQuad() {
    size_t at = _vertices.size();
    _vertices.resize(at + 4);
    ++_runs.back().quadCount;
    return &_vertices[at];
}

void GlQuadBatch::SetColor(uint8_t (&out)[4], Color c) {
    auto b = [](float v) { return static_cast<uint8_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f + 0.5f); };
    out[0] = b(c.r);
    out[1] = b(c.g);
    out[2] = b(c.b);
    out[3] = b(c.a);
}

void GlQuadBatch::Upload() {
    if (_vertices.empty()) return;
    EnsureIndices(quadCount());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    size_t bytes = _vertices.size() * sizeof(QuadVertex);
    if (bytes > _vboBytes) {
        // Twice the need, so a slowly growing batch does not enlarge the buffer each time.
        _vboBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
}

void GlQuadBatch::Bind() const {
    glBindVertexArray(_vao);
}

void GlQuadBatch::DrawRun(int index) const {
    const Run& r = _runs[static_cast<size_t>(index)];
    if (r.quadCount <= 0) return;
    // Six 4-byte indices per quad: a run starting at quad 10 begins 240 bytes into the index
    // buffer.
    glDrawElements(GL_TRIANGLES, r.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r.firstQuad) * 6 * sizeof(uint32_t)));
}

} // namespace engine
