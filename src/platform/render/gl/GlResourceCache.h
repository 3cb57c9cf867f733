#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when the
// object's version() moves. Entries remember the object weakly, so one freed
// and another allocated at the same address is uploaded afresh; Sweep frees the
// GPU side of objects that are gone.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/text/GlyphAtlas.h"

namespace engine {

class GlResourceCache {
public:
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint32_t version = 0;
        int indexCount = 0;
        bool valid = false;
    };
    struct Stats {
        int meshUploads = 0;
        int textureUploads = 0;
        int meshes = 0;
        int textures = 0;
    };

    GlResourceCache() = default;
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // `instanceBuffer` is bound to the per-instance matrix attributes (4..7) of every mesh VAO.
    void Initialize(GLuint instanceBuffer);

    // The mesh's VAO, uploaded when new or changed; null when the mesh is empty or invalid.
    const MeshEntry* GetMesh(const std::shared_ptr<engine::Mesh>& mesh);
    // The texture's GL name, uploaded when new or changed; the white texture for null.
    GLuint GetTexture(const std::shared_ptr<engine::Texture>& texture);
    // A one-channel texture of a glyph atlas.
    GLuint GetAtlas(const GlyphAtlas& atlas);
    GLuint white() const { return _white; }

    // Frees the GPU side of meshes and textures that no longer exist.
    void Sweep();
    const Stats& stats() const { return _stats; }
    void ResetFrameStats() { _stats.meshUploads = _stats.textureUploads = 0; }

private:
    struct TextureEntry {
        std::weak_ptr<engine::Texture> texture;
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
    };
    void Upload(MeshEntry& e, const engine::Mesh& mesh);
    void Upload(TextureEntry& e, const engine::Texture& texture);
    // Levels 1 and below of the bound texture, from its pixels.
    void UploadMipLevels(const engine::Texture& texture);

    GLuint _instanceBuffer = 0;
    GLuint _white = 0;
    GLuint _atlas = 0;
    uint32_t _atlasVersion = 0;
    int _atlasW = 0, _atlasH = 0;
    std::unordered_map<const engine::Mesh*, MeshEntry> _meshes;
    std::unordered_map<const engine::Texture*, TextureEntry> _textures;
    std::vector<uint8_t> _scratch;
    std::vector<uint8_t> _mipOdd, _mipEven; // the mipmap levels being made
    Stats _stats;
};

} // namespace engine
