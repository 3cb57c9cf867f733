/*
 * Runs a world frame by frame and controls how its objects, components and routines come to life
 * and go away. RefreshComponent wakes and enables components, puts them on the update lists and
 * queues their Start. Destroy first takes a tree out of those lists, while its callbacks and
 * freeing wait for ProcessDestroyQueue after rendering. Callbacks may add or remove things while a
 * list is being walked, so loops go by index and removal leaves a null slot or a zero id to sweep
 * later. Frame and the creating calls set s_current, which the free helpers read.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace engine {

// The counter is shared by all worlds, and SystemId keeps one number per type, so a type has the
// same slot in every world's _systemById.
size_t World::NextSystemId() {
    static size_t next = 0;
    return next++;
}

// The members declared after _scenes do not exist yet while the scene manager is built, so its
// constructor must not create objects or touch the lists.
World::World(uint32_t seed) : _scenes(std::make_unique<SceneManager>(*this)) {
    s_current = this;
    Random::InitState(seed);
}

World::~World() {
    // Teardown callbacks see this world as current; another live world is current again after.
    World* previous = s_current;
    s_current = this;
    _tearingDown = true;
    _scenes->DestroyAll();
    while (!_objects.empty())
        DestroyImmediate(_objects.back());
    for (RoutineEntry& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    // Systems go in reverse order of creation, after every object.
    while (!_systems.empty())
        _systems.pop_back();
    _scenes.reset();
    s_current = previous == this ? nullptr : previous;
}

// --- frame ---------------------------------------------------------------------

void World::Frame(float unscaledDelta) {
    s_current = this;
    _time.Advance(unscaledDelta);
    _scenes->ProcessPending();
    RunSystems(FramePhase::Input);
    // A component enabled after this point waits for the next frame: RunUpdates skips it until its
    // Start has run.
    RunStarts();
    RunUpdates(_update, false);
    StepRoutines();
    if (!_delayedDestroys.empty()) {
        // Erasing moves the next entry into slot i, so i grows only when nothing was erased.
        // Destroy queues the object without delay, so it is freed later in this same frame.
        for (size_t i = 0; i < _delayedDestroys.size();) {
            if (_delayedDestroys[i].time <= _time.time) {
                GameObject* go = _delayedDestroys[i].object.Get();
                _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
                if (go) Destroy(go);
            } else {
                ++i;
            }
        }
    }
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Physics);
    RunUpdates(_lateUpdate, true);
    RunSystems(FramePhase::Camera);
    RunSystems(FramePhase::Render);
    ProcessDestroyQueue();
    RunSystems(FramePhase::EndOfFrame);
}

void World::RunSystems(FramePhase phase) {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnPhase(phase);
}

void World::RunStarts() {
    // Components enabled during a Start are started in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (!c) continue;
        // A component that is disabled now loses its place, and RefreshComponent queues it again
        // when it is next enabled.
        c->_startIndex = -1;
        if (c->_started || !c->_lifecycleEnabled || c->_destroyed) continue;
        // Set before the call, so a disable and enable inside Start does not queue a second one.
        c->_started = true;
        c->Start();
    }
    _startQueue.clear();
}

// Components added during the pass land beyond n and wait for the next one. Slots must not move
// while the loop runs, so compacting happens just before and after it.
void World::RunUpdates(std::vector<Component*>& list, bool late) {
    Compact(list, late);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->_started) continue;
        if (late) {
            c->LateUpdate();
            if (c->_flags & Component::NoLateUpdate) ListRemove(list, c->_lateUpdateIndex, _lateHoles);
        } else {
            c->Update();
            if (c->_flags & Component::NoUpdate) ListRemove(list, c->_updateIndex, _updateHoles);
        }
    }
    Compact(list, late);
}

// index is the component's own field for this list, -1 while it is not listed, so a second add
// does nothing.
void World::ListAdd(std::vector<Component*>& list, Component* c, int32_t& index) {
    if (index >= 0) return;
    index = static_cast<int32_t>(list.size());
    list.push_back(c);
}

void World::ListRemove(std::vector<Component*>& list, int32_t& index, bool& holes) {
    if (index < 0) return;
    // The slot is nulled rather than erased because RunUpdates may be walking the list and other
    // components store their positions.
    list[static_cast<size_t>(index)] = nullptr;
    index = -1;
    holes = true;
}

// Closes the holes while keeping the order: [A, null, B] becomes [A, B], and B's stored index
// changes from 2 to 1.
void World::Compact(std::vector<Component*>& list, bool late) {
    bool& holes = late ? _lateHoles : _updateHoles;
    if (!holes) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c) continue;
        (late ? c->_lateUpdateIndex : c->_updateIndex) = static_cast<int32_t>(w);
        list[w++] = c;
    }
    list.resize(w);
    holes = false;
}

int World::componentUpdateCount() const {
    int n = 0;
    for (Component* c : _update)
        n += c ? 1 : 0;
    return n;
}

// --- objects -------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    s_current = this;
    GameObject* go = new GameObject(*this, std::move(name));
    go->_worldIndex = _objects.size();
    _objects.push_back(go);
    Scene* scene = parent ? parent->gameObject()->scene() : _scenes->EnsureActiveScene();
    go->_scene = scene;
    if (_batchDepth > 0) {
        go->_inBatch = true;
        _batch.push_back(go);
    }
    // The Transform is attached by hand as the first component, without OnComponentAttached, so it
    // gets no Awake or OnEnable.
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    t->_gameObject = go;
    t->_transform = tr;
    go->_transform = tr;
    go->_components.push_back(std::move(t));
    if (parent) {
        tr->_parent = parent;
        parent->_children.push_back(tr);
        go->_activeInHierarchy = parent->gameObject()->_activeInHierarchy;
    } else {
        scene->_roots.push_back(tr);
    }
    tr->_awoken = true;
    tr->_lifecycleEnabled = go->_activeInHierarchy;
    return go;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) return nullptr;
    s_current = this;
    // The batch holds back Awake and OnEnable until the tree is complete and has its parent.
    BeginBatch();
    GameObject* root = prefab(parent);
    if (root && parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
    EndBatch();
    return root;
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    if (!prefab) return nullptr;
    s_current = this;
    BeginBatch();
    GameObject* root = prefab(parent);
    if (root) {
        if (parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
        // Placed before EndBatch so that Awake already sees the final position.
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    EndBatch();
    return root;
}

void World::EndBatch() {
    // Batches nest: at depth 2 this leaves 1 and returns, and the outermost EndBatch runs the
    // callbacks.
    if (--_batchDepth > 0) return;
    _batchDepth = 0;
    // Awake and OnEnable run in creation order over the whole batch; objects
    // created by those calls are handled by the same loop.
    for (size_t i = 0; i < _batch.size(); ++i) {
        GameObject* go = _batch[i];
        go->_inBatch = false;
    }
    for (size_t i = 0; i < _batch.size(); ++i) {
        GameObject* go = _batch[i];
        if (!go->IsAlive()) continue;
        for (size_t k = 0; k < go->_components.size(); ++k)
            RefreshComponent(go->_components[k].get());
    }
    _batch.clear();
}

void World::OnComponentAttached(Component* c) {
    GameObject* go = c->_gameObject;
    if (go->_inBatch) return;
    RefreshComponent(c);
}

// Compares what the component should be with what it is and runs the callbacks for the change, so
// calling it again without a change does nothing.
void World::RefreshComponent(Component* c) {
    GameObject* go = c->_gameObject;
    if (go->_inBatch || c->_destroyed) {
        if (c->_destroyed && c->_lifecycleEnabled && !c->IsAlive())
            return; // OnDisable comes with destruction
        if (go->_inBatch) return;
    }
    if (dynamic_cast<Transform*>(c)) {
        c->_lifecycleEnabled = go->_activeInHierarchy;
        return;
    }
    // _enabled is not tested here: a disabled component on an active object still gets Awake, but
    // no OnEnable or Start.
    if (go->_activeInHierarchy && !c->_awoken && !c->_destroyed) {
        c->_awoken = true;
        c->Awake();
    }
    // Worked out after Awake, which may have disabled or destroyed the component.
    bool want = go->_activeInHierarchy && c->_enabled && !c->_destroyed && go->IsAlive();
    if (want && !c->_lifecycleEnabled) {
        c->_lifecycleEnabled = true;
        if (!(c->_flags & Component::NoUpdate)) ListAdd(_update, c, c->_updateIndex);
        if (!(c->_flags & Component::NoLateUpdate)) ListAdd(_lateUpdate, c, c->_lateUpdateIndex);
        if (!c->_started && c->_startIndex < 0) {
            c->_startIndex = static_cast<int32_t>(_startQueue.size());
            _startQueue.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->_lifecycleEnabled && c->IsAlive()) {
        c->_lifecycleEnabled = false;
        ListRemove(_update, c->_updateIndex, _updateHoles);
        ListRemove(_lateUpdate, c->_lateUpdateIndex, _lateHoles);
        StopRoutinesOf(c);
        c->OnDisable();
    }
}

// An object is active when its own flag and its parent's hierarchy state both are. In a batch just
// the flags are updated, as EndBatch runs the callbacks.
void World::RefreshActivation(GameObject* root) {
    Transform* parent = root->_transform->parent();
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : true;
    bool active = root->_activeSelf && parentActive;
    if (root->_inBatch) {
        root->_activeInHierarchy = active;
        for (Transform* child : root->_transform->children())
            RefreshActivation(child->gameObject());
        return;
    }
    bool changed = active != root->_activeInHierarchy;
    root->_activeInHierarchy = active;
    if (changed) {
        for (size_t k = 0; k < root->_components.size(); ++k)
            RefreshComponent(root->_components[k].get());
    }
    // Children may have been added or removed by the callbacks; iterate by index.
    auto& children = root->_transform->_children;
    for (size_t i = 0; i < children.size(); ++i)
        RefreshActivation(children[i]->gameObject());
}

void World::MoveToScene(GameObject* root, Scene* scene) {
    root->_scene = scene;
    for (Transform* child : root->_transform->children())
        MoveToScene(child->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes list just the roots, so keeping a child means moving its whole tree.
    Transform* t = object->transform()->root();
    GameObject* root = t->gameObject();
    Scene* from = root->scene();
    Scene* to = _scenes->dontDestroyOnLoadScene();
    if (from == to) return;
    if (from) std::erase(from->_roots, t);
    to->_roots.push_back(t);
    MoveToScene(root, to);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().DontDestroyOnLoad(object);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    World* w = World::Current();
    return w ? w->Instantiate(prefab, parent) : nullptr;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    World* w = World::Current();
    return w ? w->Instantiate(prefab, position, rotation, parent) : nullptr;
}

// --- destruction ---------------------------------------------------------------

void World::MarkDestroyed(GameObject* go) {
    // No object is freed and no OnDisable or OnDestroy runs here. Components further on in a
    // running update pass lose their slot and get no more updates.
    go->MarkDead();
    for (auto& c : go->_components) {
        c->MarkDead();
        c->_destroyed = true;
        ListRemove(_update, c->_updateIndex, _updateHoles);
        ListRemove(_lateUpdate, c->_lateUpdateIndex, _lateHoles);
        StopRoutinesOf(c.get());
    }
    for (Transform* child : go->_transform->_children)
        MarkDestroyed(child->gameObject());
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (delaySeconds > 0.0f) {
        // The object stays alive meanwhile: at time 10 with delay 1.5, Frame destroys it in the
        // first frame whose time reaches 11.5.
        _delayedDestroys.push_back({_time.time + delaySeconds, Ref<GameObject>(object)});
        return;
    }
    MarkDestroyed(object);
    // Just the top object gets this flag; its descendants are marked dead but are freed through
    // it.
    object->_destroyQueued = true;
    _destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Can't destroy Transform component; destroy the GameObject instead");
        return;
    }
    component->MarkDead();
    component->_destroyed = true;
    ListRemove(_update, component->_updateIndex, _updateHoles);
    ListRemove(_lateUpdate, component->_lateUpdateIndex, _lateHoles);
    StopRoutinesOf(component);
    _componentDestroyQueue.push_back(component);
}

// Goes from parent to children. On one object, the enabled components get OnDisable before the
// first OnDestroy, and components that were never awoken get no OnDestroy.
void World::CallDestroyCallbacks(GameObject* go) {
    // Exactly once per object, whether destruction was deferred, immediate, or both.
    if (!go->_destroyCallbacksDone) {
        go->_destroyCallbacksDone = true;
        for (size_t k = 0; k < go->_components.size(); ++k) {
            Component* c = go->_components[k].get();
            if (c->_lifecycleEnabled) {
                c->_lifecycleEnabled = false;
                if (!dynamic_cast<Transform*>(c)) c->OnDisable();
            }
        }
        for (size_t k = 0; k < go->_components.size(); ++k) {
            Component* c = go->_components[k].get();
            if (c->_awoken && !dynamic_cast<Transform*>(c)) c->OnDestroy();
        }
    }
    auto& children = go->_transform->_children;
    for (size_t i = 0; i < children.size(); ++i)
        CallDestroyCallbacks(children[i]->gameObject());
}

// The caller must have run the callbacks and detached the tree first. Descendants are freed before
// the object itself.
void World::FreeTree(GameObject* go) {
    for (Transform* child : go->_transform->_children) {
        child->_parent = nullptr;
        FreeTree(child->gameObject());
    }
    go->_transform->_children.clear();
    for (auto& owned : go->_components)
        if (owned->_startIndex >= 0) _startQueue[static_cast<size_t>(owned->_startIndex)] = nullptr;
    // Nothing queued for the end of the frame may point into the freed tree.
    if (go->_destroyQueued) std::erase(_destroyQueue, go);
    if (!_componentDestroyQueue.empty())
        std::erase_if(_componentDestroyQueue, [go](Component* c) { return c->_gameObject == go; });
    // Swap-remove from the object list.
    size_t idx = go->_worldIndex;
    // With [A, B, C, D], freeing B moves D to slot 1 and drops the last slot, so _objects does not
    // keep creation order.
    GameObject* last = _objects.back();
    _objects[idx] = last;
    last->_worldIndex = idx;
    _objects.pop_back();
    if (go->_inBatch) std::erase(_batch, go);
    delete go;
}

// Must run before FreeTree, which would otherwise leave the parent or scene pointing at a deleted
// transform.
static void DetachFromParent(GameObject* go) {
    Transform* t = go->transform();
    if (Transform* p = t->parent()) {
        std::erase(const_cast<std::vector<Transform*>&>(p->children()), t);
    } else if (Scene* s = go->scene()) {
        std::erase(const_cast<std::vector<Transform*>&>(s->roots()), t);
    }
}

void World::ProcessDestroyQueue() {
    // OnDisable and OnDestroy may queue more, so this repeats until both queues are empty;
    // swapping into locals keeps those additions out of the vectors being walked.
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(_componentDestroyQueue);
        for (Component* c : comps) {
            GameObject* go = c->_gameObject;
            if (c->_lifecycleEnabled) {
                c->_lifecycleEnabled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            if (go->_destroyQueued) continue; // freed with its object
            if (c->_startIndex >= 0) _startQueue[static_cast<size_t>(c->_startIndex)] = nullptr;
            auto& list = go->_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> objs;
        objs.swap(_destroyQueue);
        for (GameObject* go : objs)
            CallDestroyCallbacks(go);
        // An ancestor queued in the same pass frees this one with it: pick the roots
        // before freeing anything.
        std::erase_if(objs, [](GameObject* go) {
            // If A and its grandchild C are both queued, C finds A above it and is dropped, as
            // FreeTree(A) frees it. An ancestor queued by a callback just now counts too, and the
            // next round frees both.
            for (Transform* p = go->transform()->parent(); p; p = p->parent())
                if (p->gameObject()->_destroyQueued) return true;
            return false;
        });
        for (GameObject* go : objs) {
            DetachFromParent(go);
            FreeTree(go);
        }
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    if (object->IsAlive()) MarkDestroyed(object);
    // Callbacks run while the object still has its parent and scene. Once this method returns, the
    // pointer is invalid.
    CallDestroyCallbacks(object);
    // Children queued separately are freed with this tree.
    DetachFromParent(object);
    FreeTree(object);
}

// --- routines --------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Error(Log::Str("Routine couldn't be started because the game object '",
                            owner ? owner->name() : std::string("null"), "' is inactive"));
        h.destroy();
        return {};
    }
    uint64_t id = _nextRoutineId++;
    _routines.push_back({id, 0, owner, h});
    // The routine is resumed at once, so its first part runs before the caller gets the handle.
    ResumeRoutine(_routines.size() - 1);
    return {id};
}

uint64_t World::StartChildRoutine(Routine::Handle parent, Routine child) {
    Routine::Handle h = child.Release();
    if (!h) return 0;
    Component* owner = nullptr;
    uint64_t parentId = 0;
    for (const RoutineEntry& r : _routines)
        if (r.handle == parent) {
            owner = r.owner;
            parentId = r.id;
        }
    if (!owner) {
        h.destroy();
        return 0;
    }
    uint64_t id = _nextRoutineId++;
    _routines.push_back({id, parentId, owner, h});
    ResumeRoutine(_routines.size() - 1);
    return id;
}

namespace detail {
uint64_t StartChildRoutine(Routine::Handle parent, Routine child) {
    World* w = World::Current();
    return w ? w->StartChildRoutine(parent, std::move(child)) : 0;
}
} // namespace detail

// Resumes the routine at index; returns false when it has finished or was stopped.
bool World::ResumeRoutine(size_t index) {
    // Handle and id are copied because the routine may start others and make _routines reallocate.
    Routine::Handle h = _routines[index].handle;
    uint64_t id = _routines[index].id;
    // Resumes nest: when routine 3 starts child 4, _runningRoutine goes from 3 to 4 and back to 3,
    // and the stop flag is saved the same way.
    uint64_t saved = _runningRoutine;
    bool savedStop = _stopRunning;
    _runningRoutine = id;
    _stopRunning = false;
    h.resume();
    bool stop = _stopRunning;
    _runningRoutine = saved;
    _stopRunning = savedStop;
    // The vector may have grown; find the entry again.
    for (size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i].id == id) {
            if (h.done() || stop) {
                FinishRoutine(i);
                return false;
            }
            return true;
        }
    return false;
}

// The entry is kept with id 0 rather than erased, so indices held by callers stay valid;
// StepRoutines sweeps it out.
void World::FinishRoutine(size_t index) {
    RoutineEntry& r = _routines[index];
    if (r.handle) r.handle.destroy();
    r.handle = {};
    // Saved before it is zeroed, because the children are found by it: finishing 5 ends its child
    // 6, then 6's child 7.
    uint64_t id = r.id;
    r.id = 0;
    // Children die with their parent.
    for (size_t i = 0; i < _routines.size(); ++i)
        if (_routines[i].id != 0 && _routines[i].parent == id) FinishRoutine(i);
}

void World::StopRoutine(uint64_t id) {
    if (id == 0) return;
    for (size_t i = 0; i < _routines.size(); ++i) {
        if (_routines[i].id != id) continue;
        if (id == _runningRoutine)
            _stopRunning = true; // destroyed when it suspends
        else
            FinishRoutine(i);
        return;
    }
}

void World::StopRoutinesOf(Component* owner) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        if (_routines[i].id == 0 || _routines[i].owner != owner) continue;
        if (_routines[i].id == _runningRoutine)
            _stopRunning = true;
        else
            FinishRoutine(i);
    }
}

int World::runningRoutineCount() const {
    int n = 0;
    for (const RoutineEntry& r : _routines)
        n += r.id != 0 ? 1 : 0;
    return n;
}

void World::StepRoutines() {
    // Routines started during this step have already run their first part and are first checked in
    // the next frame.
    const size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        if (_routines[i].id == 0) continue;
        RoutineWait& w = _routines[i].handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::None:
            ready = true;
            break;
        case RoutineWait::Kind::Frames:
            // A count of 3 is ready on the third check, 1 or 0 on the first.
            ready = --w.frames <= 0;
            break;
        case RoutineWait::Kind::Seconds:
            ready = _time.time >= w.until;
            break;
        case RoutineWait::Kind::RealSeconds:
            ready = _time.unscaledTime >= w.until;
            break;
        case RoutineWait::Kind::Until:
            ready = !w.predicate || w.predicate();
            break;
        case RoutineWait::Kind::Child: {
            // A child sits behind its parent in the list, so when it finishes during this pass the
            // parent goes on in the next frame. An id of 0, from a child that could not start,
            // counts as finished.
            ready = true;
            for (const RoutineEntry& r : _routines)
                if (r.id != 0 && r.id == w.child) ready = false;
            break;
        }
        }
        // The predicate may have stopped this routine, so its id is checked again.
        if (ready && _routines[i].id != 0) ResumeRoutine(i);
    }
    std::erase_if(_routines, [](const RoutineEntry& r) { return r.id == 0; });
}

} // namespace engine
