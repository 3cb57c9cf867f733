#pragma once
// Quads with pre-transformed vertices (sprites, particles, text, UI), gathered
// for a whole pass into one vertex buffer and drawn as runs: consecutive quads
// with the same program, texture, blending and clip draw with one call.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

struct QuadVertex {
    float x, y, z;
    float u, v;
    uint8_t color[4];
    uint8_t outline[4];
    float params[4]; // text: outline, softness, weight, shadow; UI shapes: corner radius, 0, 0, 0
    float shape[4];  // UI shapes: position from the rectangle's centre and its half size, in pixels
};

class GlQuadBatch {
public:
    enum class Program : uint8_t { Quad, Text };
    enum class Blend : uint8_t { Alpha, Additive };
    struct Run {
        Program program = Program::Quad;
        Blend blend = Blend::Alpha;
        GLuint texture = 0;
        bool clipped = false;
        Rect clip; // pixels
        int firstQuad = 0;
        int quadCount = 0;
    };

    GlQuadBatch() = default;
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    void Initialize();
    void Clear();
    // Opens a new run unless the last one matches; returns its index.
    int BeginRun(Program program, GLuint texture, Blend blend = Blend::Alpha, const Rect* clip = nullptr);
    // The next BeginRun starts a new run even if it matches (something else draws in between).
    void BreakRun() { _break = true; }
    // Four vertices (bottom-left, top-left, top-right, bottom-right) appended to the current run.
    QuadVertex* AddQuad();
    void Upload();
    // Binds the vertex array (call once before drawing runs).
    void Bind() const;
    void DrawRun(int index) const;

    const std::vector<Run>& runs() const { return _runs; }
    int quadCount() const { return static_cast<int>(_vertices.size() / 4); }

    static void SetColor(uint8_t (&out)[4], Color c);

private:
    void EnsureIndices(int quads);

    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    int _indexQuads = 0;
    bool _break = false;
    size_t _vboBytes = 0;
    std::vector<QuadVertex> _vertices;
    std::vector<Run> _runs;
    std::vector<uint32_t> _indices;
};

} // namespace engine
