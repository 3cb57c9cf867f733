/*
 * Mirrors meshes and textures in GL, keyed by object address, and hands out the VAO or texture
 * name to draw with. A lookup compares the entry's weak pointer and stored version with the
 * object, and uploads again only on a mismatch, under the GL names the entry already has. The
 * instance buffer has to be set before the first mesh upload, since each VAO records its name.
 * Uploads change the bound VAO, buffers and 2D texture, so bind for drawing after the lookups. The
 * GL calls, the destructor's included, need the context to be current.
 */
#include "platform/render/gl/GlResourceCache.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/MipChain.h"

namespace engine {

namespace {

// Interleaved mesh vertex: position, normal, colour (RGBA8), uv.
struct MeshVertex {
    // The sizes add up to 12 + 12 + 4 + 8 = 36 bytes, which puts the normal at offset 12, the
    // colour at 24 and the uv at 28. The attribute pointers in Upload use these numbers literally,
    // so a change here must be made there too.
    float px, py, pz;
    float nx, ny, nz;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(MeshVertex) == 36);

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and anything above 1 stays
// 255 instead of wrapping.
uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

} // namespace

// An entry whose mesh was never valid still has zero names, which the glDelete calls ignore.
GlResourceCache::~GlResourceCache() {
    for (auto& [key, e] : _meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [key, e] : _textures)
        glDeleteTextures(1, &e.id);
    if (_white) glDeleteTextures(1, &_white);
    if (_atlas) glDeleteTextures(1, &_atlas);
}

void GlResourceCache::Initialize(GLuint instanceBuffer) {
    _instanceBuffer = instanceBuffer;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Interleaves the mesh's separate arrays in _scratch and sends the whole mesh each time; there is
// no partial update. GetMesh calls this only after checking that the mesh is valid and has
// indices.
void GlResourceCache::Upload(MeshEntry& e, const engine::Mesh& mesh) {
    const auto& pos = mesh.positions();
    const auto& nrm = mesh.normals();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uvs();
    size_t n = pos.size();
    _scratch.resize(n * sizeof(MeshVertex));
    auto* out = reinterpret_cast<MeshVertex*>(_scratch.data());
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& v = out[i];
        v.px = pos[i].x;
        v.py = pos[i].y;
        v.pz = pos[i].z;
        // A normal, colour or uv array whose length differs from the positions is ignored as a
        // whole: the normal becomes straight up, the colour white and the uv a default Vector2.
        Vector3 nn = nrm.size() == n ? nrm[i] : Vector3(0, 1, 0);
        v.nx = nn.x;
        v.ny = nn.y;
        v.nz = nn.z;
        Color c = col.size() == n ? col[i] : Color::white();
        v.r = ToByte(c.r);
        v.g = ToByte(c.g);
        v.b = ToByte(c.b);
        v.a = ToByte(c.a);
        Vector2 t = uv.size() == n ? uv[i] : Vector2();
        v.u = t.x;
        v.v = t.y;
    }
    // The attribute setup happens once per entry. Later uploads replace the storage behind the
    // same buffer names, so what the VAO recorded stays right.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
        // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind is
        // what makes attributes 4..7 read instance data instead of vertices. Each instance is a
        // 64-byte matrix, its four columns at offsets 0, 16, 32 and 48.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (int k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + k));
            glVertexAttribPointer(static_cast<GLuint>(4 + k), 4, GL_FLOAT, GL_FALSE, 64,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(16 * k)));
            // Divisor 1 steps the matrix once per instance rather than once per vertex.
            glVertexAttribDivisor(static_cast<GLuint>(4 + k), 1);
        }
        // The element buffer binding is part of the VAO's state, so it must be made while the VAO
        // is still bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBindVertexArray(0);
    }
    // With a VAO left bound, the element buffer binds below would overwrite the index buffer
    // recorded in it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size()), _scratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    e.indexCount = mesh.indexCount();
    e.version = mesh.version();
    ++_stats.meshUploads;
}

// The returned pointer refers into _meshes. It survives later insertions, since unordered_map
// elements do not move on a rehash, but not a Sweep that erases the entry.
const GlResourceCache::MeshEntry* GlResourceCache::GetMesh(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    MeshEntry& e = _meshes[mesh.get()];
    // Also true for an entry just inserted, whose weak pointer is empty; without that, a mesh
    // whose version equals the default 0 would never be uploaded.
    bool stale = e.mesh.expired() || e.mesh.lock() != mesh;
    if (stale || e.version != mesh->version()) {
        e.mesh = mesh;
        e.valid = mesh->indexCount() > 0 && mesh->IsValid();
        if (!e.valid) {
            // Remembering the version of a rejected mesh keeps later calls from validating it
            // again until it changes. The warning is given only for a newly seen object.
            e.version = mesh->version();
            if (stale) Log::Warning(Log::Str("Mesh not drawn (invalid data): ", mesh->name()));
            return nullptr;
        }
        Upload(e, *mesh);
    }
    return e.valid ? &e : nullptr;
}

void GlResourceCache::Upload(TextureEntry& e, const engine::Texture& t) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexSubImage2D can only refill storage of the same size. New entries have width and height
    // 0, so they take the allocating path.
    bool sizeChanged = e.width != t.width() || e.height != t.height();
    if (sizeChanged)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data());
    bool point = t.filterMode == engine::Texture::FilterMode::Point;
    GLint wrap = t.wrapMode == engine::Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // The mipmapped minifying filter needs every level down to 1x1, or the texture is incomplete.
    // Point textures sample level 0 alone and skip the work.
    if (!point) UploadMipLevels(t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.width = t.width();
    e.height = t.height();
    e.version = t.version();
    ++_stats.textureUploads;
}

void GlResourceCache::UploadMipLevels(const engine::Texture& t) {
    // Made here rather than by glGenerateMipmap, which on a software driver compiles a blit shader for
    // every texture it is given.
    const uint8_t* above = t.pixels().data();
    int w = t.width(), h = t.height();
    // An 8x2 texture gets levels of 4x1, 2x1 and 1x1. The two buffers alternate because each level
    // is made from the one before, which must stay intact while the next is written.
    for (int level = 1; w > 1 || h > 1; ++level) {
        std::vector<uint8_t>& out = level % 2 ? _mipOdd : _mipEven;
        MipChain::Halve(above, w, h, out);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        above = out.data();
    }
}

GLuint GlResourceCache::GetTexture(const std::shared_ptr<engine::Texture>& texture) {
    // A pixel array shorter than width * height * 4 bytes would make GL read past its end, so it
    // gets the white texture as well.
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() < static_cast<size_t>(texture->width()) * texture->height() * 4)
        return _white;
    TextureEntry& e = _textures[texture.get()];
    bool stale = e.texture.expired() || e.texture.lock() != texture;
    if (stale) {
        e.texture = texture;
        // Zeroing the size makes Upload allocate storage for the new object, even if the old one
        // at this address had the same size.
        e.width = e.height = 0;
    }
    if (stale || e.version != texture->version()) Upload(e, *texture);
    return e.id;
}

// Follows a single atlas, by version number alone.
GLuint GlResourceCache::GetAtlas(const GlyphAtlas& atlas) {
    if (!_atlas) glGenTextures(1, &_atlas);
    if (_atlasVersion == atlas.version()) return _atlas;
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // One-byte texels give rows of any length: at the default alignment of 4, a 5-pixel row would
    // be read as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_atlasW != atlas.width() || _atlasH != atlas.height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        // Only level 0 exists, so the default mipmapped filter would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _atlasW = atlas.width();
        _atlasH = atlas.height();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data());
    }
    _atlasVersion = atlas.version();
    ++_stats.textureUploads;
    return _atlas;
}

// Invalidates MeshEntry pointers of vanished meshes, so run it when no gathered draws still hold
// them.
void GlResourceCache::Sweep() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next iterator, which is why the loop header does not advance.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    _stats.meshes = static_cast<int>(_meshes.size());
    _stats.textures = static_cast<int>(_textures.size());
}

} // namespace engine
