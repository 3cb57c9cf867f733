/*
 * Declares a scene node that owns its components and answers typed queries about them.
 * AddComponent builds the component, and AttachComponent then links it to the object and reports
 * it to the World. The tree queries reduce T to a plain function pointer, IsA<T>, so the walks
 * themselves need not be templates. A destroyed component can still sit in the list, which is why
 * the typed queries test for it.
 */
#pragma once
// A named node of a scene: a Transform, a list of components, an active flag,
// a layer (0..31) and a tag. Created through GameObject::Create or a prefab.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an empty object under parent (or at the root of the active scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object with this name, or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    World& world() const { return *_world; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return _layer; }
    // Out-of-range layers are clamped, not rejected: 40 becomes 31 and -3 becomes 0.
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // T's constructor runs before the object is linked, so gameObject() and transform() are still
    // null inside it. The returned pointer does not own the component; the object does.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* c = owned.get();
        AttachComponent(std::move(owned));
        return c;
    }
    // The dynamic_cast lets T be a base class or an interface; the first match in attach order is
    // returned.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    // On failure out is overwritten with nullptr, so an earlier value does not survive.
    template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
    // Appends to out, so a caller reusing a vector must clear it to get only the new matches.
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // A static cast is enough because IsA<T> has already tested the type. It does not compile
        // for a T unrelated to Component by inheritance.
        return static_cast<T*>(FindInTree(&IsA<T>, includeInactive));
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectInTree(&IsA<T>, includeInactive, found);
        for (Component* c : found)
            out.push_back(dynamic_cast<T*>(c));
    }
    template <class T> T* GetComponentInParent() const { return static_cast<T*>(FindInParents(&IsA<T>)); }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    using TypeTest = Component* (*)(Component*);
    // Returns the Component pointer, not the T pointer, so that one signature, TypeTest, fits
    // every T.
    template <class T> static Component* IsA(Component* c) {
        T* t = dynamic_cast<T*>(c);
        return t ? c : nullptr;
    }

    GameObject(World& world, std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    Component* FindInTree(TypeTest test, bool includeInactive) const;
    void CollectInTree(TypeTest test, bool includeInactive, std::vector<Component*>& out) const;
    Component* FindInParents(TypeTest test) const;

    World* _world;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::string _name;
    std::string _tag = "Untagged";
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    // Own switch, written by SetActive; the searches test _activeInHierarchy instead.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _inBatch = false;
    bool _destroyQueued = false;
    bool _destroyCallbacksDone = false; // OnDisable/OnDestroy delivered
    size_t _worldIndex = 0;
};

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine
