#pragma once
// A shader name plus named colour, float, vector and texture properties.
// Property names are interned to small integer ids (PropertyToID) so that
// per-frame setters compare integers; setting an existing property never
// allocates. A new material starts with its shader's default properties, so
// HasProperty("_Cutoff") is true for a "Dissolve" material.
//
// Shaders the engine knows: "Standard" (lit), "Unlit", "Dissolve" (lit, revealed
// along its height as _Cutoff rises, with a glowing edge _EdgeWidth wide),
// "Sprite", "Text", "Particle", "Skybox". Unknown names are kept and start empty.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"

namespace engine {

class Material {
public:
    enum class PropertyType { Color, Float, Vector, Texture };
    struct Property {
        int id = -1;
        PropertyType type = PropertyType::Float;
        Color color;
        float value = 0.0f;
        Vector4 vector;
        std::shared_ptr<Texture> texture;
    };

    // Render queues: opaque geometry draws first, then alpha-tested, then transparent.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kAlphaTestQueue = 2450;
    static constexpr int kTransparentQueue = 3000;

    explicit Material(std::string shader = "Standard");
    // A copy has the same shader, queue and properties, its own version and "<name> (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(std::string shader = "Standard") {
        return std::make_shared<Material>(std::move(shader));
    }

    static int PropertyToID(std::string_view name);
    // The name of an interned id ("" for an unknown id).
    static const std::string& PropertyName(int id);

    std::string name;

    const std::string& shader() const { return _shader; }
    // Changes the shader and adds that shader's default properties the material lacks.
    void SetShader(std::string shader);

    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
    // A missing property reads as Color::clear(), 0, zero or nullptr.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(int id, Vector4 v);
    void SetVector(std::string_view name, Vector4 v) { SetVector(PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(PropertyToID(name), std::move(t));
    }
    const std::shared_ptr<Texture>& GetTexture(int id) const;
    const std::shared_ptr<Texture>& GetTexture(std::string_view name) const {
        return GetTexture(PropertyToID(name));
    }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }
    const std::shared_ptr<Texture>& mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }
    static int ColorId();
    static int MainTexId();

    // Replaces every property with the other material's (shader, queue and name stay).
    void CopyPropertiesFrom(const Material& other);

    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue);
    bool isTransparent() const { return _renderQueue >= 2500; }
    // Moves the material to the transparent queue (or back to the geometry queue).
    void SetTransparent(bool transparent) {
        SetRenderQueue(transparent ? kTransparentQueue : kGeometryQueue);
    }

    const std::vector<Property>& properties() const { return _properties; }
    // Bumped by every change; backends refresh their uniforms when it moves.
    uint32_t version() const { return _version; }

private:
    const Property* Find(int id) const;
    Property& Slot(int id, PropertyType type);
    void AddShaderDefaults();

    std::string _shader;
    std::vector<Property> _properties;
    int _renderQueue = kGeometryQueue;
    uint32_t _version = 1;
};

} // namespace engine
