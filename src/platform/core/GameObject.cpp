/*
 * Implements the non-template part of GameObject, plus the Component and Object members that need
 * GameObject or World to be complete. A change of activation, attachment or enabled state is
 * stored on the object first and then passed to its World; routines and destruction go straight to
 * the World. The searches walk the component lists and the transform tree themselves, passing over
 * components marked destroyed.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    return w ? w->CreateGameObject(std::move(name), parent) : nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    if (!w) return nullptr;
    // The scan follows the world's own list order, so among duplicate names the first live, active
    // object wins.
    for (GameObject* go : w->objects())
        if (go->IsAlive() && go->_activeInHierarchy && go->_name == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    if (!w) return nullptr;
    for (GameObject* go : w->objects())
        if (go->IsAlive() && go->_activeInHierarchy && go->_tag == tag) return go;
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Stored before the call, since RefreshActivation is given only the object and not the new
    // value.
    _activeSelf = active;
    _world->RefreshActivation(this);
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->children())
        child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointers are set before the world hears of the component, because name() and
    // world() go through _gameObject.
    c->_gameObject = this;
    c->_transform = _transform;
    _components.push_back(std::move(component));
    _world->OnComponentAttached(c);
}

Component* GameObject::FindInTree(TypeTest test, bool includeInactive) const {
    // An inactive object cuts off its whole branch. Otherwise the walk is depth first, own
    // components before children.
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    for (const auto& c : _components)
        if (!c->_destroyed && test(c.get())) return c.get();
    for (Transform* child : _transform->children())
        if (Component* found = child->gameObject()->FindInTree(test, includeInactive)) return found;
    return nullptr;
}

// Same walk as FindInTree, but it goes on after a match and appends to out without clearing it.
void GameObject::CollectInTree(TypeTest test, bool includeInactive, std::vector<Component*>& out) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
        if (!c->_destroyed && test(c.get())) out.push_back(c.get());
    for (Transform* child : _transform->children())
        child->gameObject()->CollectInTree(test, includeInactive, out);
}

// Starts at the object itself and climbs to the root. Unlike the downward searches it ignores the
// active flag.
Component* GameObject::FindInParents(TypeTest test) const {
    for (const Transform* t = _transform; t; t = t->parent())
        for (const auto& c : t->gameObject()->_components)
            if (!c->_destroyed && test(c.get())) return c.get();
    return nullptr;
}

// --- Component ---------------------------------------------------------------

const std::string& Component::name() const {
    return _gameObject->name();
}
World& Component::world() const {
    return _gameObject->world();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    _gameObject->world().RefreshComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) world().StopRoutine(handle.id);
    handle.id = 0;
}

void Component::StopAllRoutines() {
    world().StopRoutinesOf(this);
}

// The parameters are by value because a coroutine keeps such copies in its frame; a reference
// could dangle after the first co_await. With delay 2 and interval 0.5 it waits 2 s, calls fn,
// then calls it again after each 0.5 s wait; with interval 0 it calls fn once and ends.
static Routine InvokeRoutine(std::function<void()> fn, float delay, float interval) {
    co_await WaitForSeconds{delay};
    fn();
    while (interval > 0.0f) {
        co_await WaitForSeconds{interval};
        fn();
    }
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delay, float interval) {
    return StartRoutine(InvokeRoutine(std::move(fn), delay, interval));
}

// --- Object --------------------------------------------------------------------

void Object::Destroy(GameObject* object, float delaySeconds) {
    if (object) object->world().Destroy(object, delaySeconds);
}

void Object::Destroy(Component* component) {
    if (component) component->world().Destroy(component);
}

} // namespace engine
