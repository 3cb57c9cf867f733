#pragma once
// Base of every behaviour attached to a GameObject. The world calls, in order:
// Awake (inside instantiation or scene load, once the whole batch exists),
// OnEnable, Start (once, before the first Update), Update, LateUpdate,
// OnDisable, OnDestroy. Trigger, collision and visibility callbacks come from
// the physics and render modules.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    // The object's transform (kept here: read on nearly every frame of every component).
    Transform* transform() const { return _transform; }
    const std::string& name() const;
    World& world() const;

    // The enabled flag; a disabled component gets no Update and no routines.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _lifecycleEnabled; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    // Calls fn after delay seconds of game time, then every interval (if > 0).
    RoutineHandle Invoke(std::function<void()> fn, float delay, float interval = 0.0f);

    // Physics and visibility callbacks (the colliders are the other party).
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Called on every component of an object when a descendant transform changes parent.
    virtual void OnTransformParentChanged() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default bodies tell the world that this class has no per-frame work,
    // so it is dropped from the update lists. Never call these base versions.
    virtual void Update() { _flags |= NoUpdate; }
    virtual void LateUpdate() { _flags |= NoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    enum : uint8_t { NoUpdate = 1, NoLateUpdate = 2 };

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _lifecycleEnabled = false; // OnEnable called, OnDisable not yet
    bool _destroyed = false;
    uint8_t _flags = 0;
    int32_t _updateIndex = -1;
    int32_t _lateUpdateIndex = -1;
    int32_t _startIndex = -1; // slot in the world's start queue, -1 when not queued
};

} // namespace engine

// Template bodies live at the end of GameObject.h.
#include "platform/core/GameObject.h"
