/*
 * Stores a material's properties as a list keyed by interned ids and seeds it from a built-in
 * table of shader defaults. The id table is shared by the whole process, so an id means the same
 * name in every material. Setters go through Slot, which finds or appends an entry and bumps the
 * version; getters go through Find and return an empty value when there is no entry.
 */
#include "platform/render/Material.h"

#include <functional>
#include <unordered_map>

namespace engine {

namespace {

// is_transparent, together with std::equal_to<>, lets ids be searched by string_view without
// building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The interned property names of the process (ids never change once given).
struct PropertyNames {
    // Maps a name to its index in names, so both must grow together.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    // Built on first use, so static initialisers elsewhere can already intern names.
    static PropertyNames names;
    return names;
}

// Only the field matching type matters; a texture property uses neither and starts without a
// texture.
struct DefaultProperty {
    const char* name;
    Material::PropertyType type;
    Color color;
    float value;
};

struct ShaderDefaults {
    const char* shader;
    int queue;
    std::vector<DefaultProperty> properties;
};

using P = Material::PropertyType;

// A shader without a row here gets no default properties, and a new material using it keeps the
// geometry queue.
const std::vector<ShaderDefaults>& Shaders() {
    static const std::vector<ShaderDefaults> shaders = {
        {"Standard",
         Material::kGeometryQueue,
         {{"_Color", P::Color, Color::white(), 0},
          {"_MainTex", P::Texture, {}, 0},
          {"_Glossiness", P::Float, {}, 0.5f},
          {"_Metallic", P::Float, {}, 0.0f},
          {"_EmissionColor", P::Color, Color::black(), 0}}},
        {"Unlit",
         Material::kGeometryQueue,
         {{"_Color", P::Color, Color::white(), 0}, {"_MainTex", P::Texture, {}, 0}}},
        {"Dissolve",
         Material::kGeometryQueue,
         {{"_Color", P::Color, Color::white(), 0},
          {"_MainTex", P::Texture, {}, 0},
          {"_Cutoff", P::Float, {}, 0.0f},
          {"_EdgeWidth", P::Float, {}, 0.1f},
          {"_EdgeColor", P::Color, Color(1.0f, 0.8f, 0.3f, 1.0f), 0}}},
        {"Sprite",
         Material::kTransparentQueue,
         {{"_Color", P::Color, Color::white(), 0}, {"_MainTex", P::Texture, {}, 0}}},
        {"Text",
         Material::kTransparentQueue,
         {{"_Color", P::Color, Color::white(), 0},
          {"_MainTex", P::Texture, {}, 0},
          {"_OutlineColor", P::Color, Color::black(), 0},
          {"_OutlineWidth", P::Float, {}, 0.0f}}},
        {"Particle",
         Material::kTransparentQueue,
         {{"_Color", P::Color, Color::white(), 0}, {"_MainTex", P::Texture, {}, 0}}},
        {"Skybox",
         1000,
         {{"_TopColor", P::Color, Color(0.35f, 0.55f, 0.9f, 1.0f), 0},
          {"_HorizonColor", P::Color, Color(0.8f, 0.88f, 0.95f, 1.0f), 0},
          {"_BottomColor", P::Color, Color(0.45f, 0.45f, 0.5f, 1.0f), 0},
          {"_Exponent", P::Float, {}, 1.0f}}},
    };
    return shaders;
}

const ShaderDefaults* FindShader(std::string_view shader) {
    for (const ShaderDefaults& s : Shaders())
        if (shader == s.shader) return &s;
    return nullptr;
}

// Gives GetTexture something lasting to refer to when the property is missing.
const std::shared_ptr<Texture>& NoTexture() {
    static const std::shared_ptr<Texture> none;
    return none;
}

} // namespace

// Ids count up from 0 in order of first use. Getters and HasProperty called by name come through
// here too, so merely asking for an unknown name interns it for good.
int Material::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string empty;
    const PropertyNames& n = Names();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[static_cast<size_t>(id)] : empty;
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

// name is declared before _shader, so it copies the string before the move takes it.
Material::Material(std::string shader) : name(shader), _shader(std::move(shader)) {
    if (const ShaderDefaults* s = FindShader(_shader)) _renderQueue = s->queue;
    AddShaderDefaults();
}

// Textures are shared with the original, not duplicated. The version is left out and starts again
// at 1.
Material::Material(const Material& other)
    : name(other.name + " (Instance)"), _shader(other._shader), _properties(other._properties),
      _renderQueue(other._renderQueue) {}

void Material::SetShader(std::string shader) {
    if (shader == _shader) return;
    _shader = std::move(shader);
    // A known shader replaces a queue set earlier by hand; an unknown one leaves the queue alone.
    if (const ShaderDefaults* s = FindShader(_shader)) _renderQueue = s->queue;
    AddShaderDefaults();
    ++_version;
}

void Material::AddShaderDefaults() {
    const ShaderDefaults* s = FindShader(_shader);
    if (!s) return;
    for (const DefaultProperty& d : s->properties) {
        int id = PropertyToID(d.name);
        // Existing entries win: going from "Standard" to "Dissolve" keeps _Color and _MainTex,
        // adds _Cutoff, _EdgeWidth and _EdgeColor, and leaves _Glossiness in place.
        if (Find(id)) continue;
        Property p;
        p.id = id;
        p.type = d.type;
        p.color = d.color;
        p.value = d.value;
        _properties.push_back(std::move(p));
    }
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

// The version moves even if the caller writes the value already held. The returned reference lasts
// only until the next append to _properties, so callers write through it at once.
Material::Property& Material::Slot(int id, PropertyType type) {
    ++_version;
    for (Property& p : _properties)
        if (p.id == id) {
            p.type = type;
            return p;
        }
    Property p;
    p.id = id;
    p.type = type;
    _properties.push_back(std::move(p));
    return _properties.back();
}

void Material::SetColor(int id, Color c) {
    // Negative ids, such as the default of an unset Property, are ignored without touching the
    // version.
    if (id < 0) return;
    Slot(id, PropertyType::Color).color = c;
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    if (!p) return Color::clear();
    // Colours and vectors read as each other: a vector (1, 0, 0, 1) comes back as opaque red.
    if (p->type == PropertyType::Vector) return {p->vector.x, p->vector.y, p->vector.z, p->vector.w};
    return p->color;
}

void Material::SetFloat(int id, float v) {
    if (id < 0) return;
    Slot(id, PropertyType::Float).value = v;
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->value : 0.0f;
}

void Material::SetVector(int id, Vector4 v) {
    if (id < 0) return;
    Slot(id, PropertyType::Vector).vector = v;
}

Vector4 Material::GetVector(int id) const {
    const Property* p = Find(id);
    if (!p) return {};
    if (p->type == PropertyType::Color) return {p->color.r, p->color.g, p->color.b, p->color.a};
    return p->vector;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    if (id < 0) return;
    Slot(id, PropertyType::Texture).texture = std::move(t);
}

// The reference may point into _properties, so copy the pointer before adding properties or
// replacing them.
const std::shared_ptr<Texture>& Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p ? p->texture : NoTexture();
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    _properties = other._properties;
    ++_version;
}

void Material::SetRenderQueue(int queue) {
    // Setting the same queue again leaves the version alone, so backends see no change.
    if (queue == _renderQueue) return;
    _renderQueue = queue;
    ++_version;
}

} // namespace engine
