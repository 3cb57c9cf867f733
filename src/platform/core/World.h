#pragma once
// The world runs one game: its scenes and objects, time, routines and the
// engine systems (tweens, physics, cameras, rendering...) that modules attach.
//
// Frame order (World::Frame):
//   pending scene loads -> Input systems -> Start of new components -> Update
//   -> routines and timed destroys -> Tweens systems -> Physics systems
//   -> LateUpdate -> Camera systems -> Render systems -> deferred destruction
//   -> EndOfFrame systems.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

enum class FramePhase { Input, Tweens, Physics, Camera, Render, EndOfFrame };

// An engine service stepped by the world in the phases it cares about.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase phase) = 0;
};

// Builds an object tree (without lifecycle calls); Instantiate runs it.
using Prefab = std::function<GameObject*(Transform* parent)>;

class World {
public:
    explicit World(uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose objects are being created or run (the latest constructed).
    static World* Current() { return s_current; }
    void MakeCurrent() { s_current = this; }

    // Runs one whole frame of unscaledDelta seconds of real time.
    void Frame(float unscaledDelta);

    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    SceneManager& scenes() { return *_scenes; }

    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        size_t id = SystemId<T>();
        if (_systemById.size() <= id) _systemById.resize(id + 1, nullptr);
        _systemById[id] = owned.get();
        _systems.push_back(std::move(owned));
        return ref;
    }
    template <class T> T* GetSystem() const {
        size_t id = SystemId<T>();
        return id < _systemById.size() ? static_cast<T*>(_systemById[id]) : nullptr;
    }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Destroys now, with OnDisable and OnDestroy; for teardown, never mid-frame game code.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Objects created between BeginBatch and EndBatch get Awake/OnEnable at EndBatch.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    // All live objects (for Find and tooling).
    const std::vector<GameObject*>& objects() const { return _objects; }
    int componentUpdateCount() const;

    // Routines (used by Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    uint64_t StartChildRoutine(Routine::Handle parent, Routine child);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(Component* owner);
    int runningRoutineCount() const;

    // Lifecycle plumbing used by GameObject, Component and Transform.
    void OnComponentAttached(Component* c);
    void RefreshActivation(GameObject* root);
    void RefreshComponent(Component* c);
    void MoveToScene(GameObject* root, Scene* scene);

private:
    friend class SceneManager;
    struct RoutineEntry {
        uint64_t id;
        uint64_t parent;
        Component* owner;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        double time;
        Ref<GameObject> object;
    };

    static size_t NextSystemId();
    template <class T> static size_t SystemId() {
        static const size_t id = NextSystemId();
        return id;
    }

    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void StepRoutines();
    void ProcessDestroyQueue();
    void ListAdd(std::vector<Component*>& list, Component* c, int32_t& index);
    void ListRemove(std::vector<Component*>& list, int32_t& index, bool& holes);
    void Compact(std::vector<Component*>& list, bool late);
    void MarkDestroyed(GameObject* object);
    void FreeTree(GameObject* object);
    void CallDestroyCallbacks(GameObject* object);
    bool ResumeRoutine(size_t index);
    void FinishRoutine(size_t index);

    static inline World* s_current = nullptr;

    TimeState _time;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::vector<WorldSystem*> _systemById;

    std::vector<GameObject*> _objects; // owning: freed in FreeTree / ~World
    std::vector<Component*> _update;
    std::vector<Component*> _lateUpdate;
    bool _updateHoles = false;
    bool _lateHoles = false;
    std::vector<Component*> _startQueue;
    std::vector<GameObject*> _batch;
    int _batchDepth = 0;
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;

    std::vector<RoutineEntry> _routines;
    uint64_t _nextRoutineId = 1;
    uint64_t _runningRoutine = 0;
    bool _stopRunning = false;
    bool _tearingDown = false;
};

// Free helpers that act on the current world.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T> T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}
void DontDestroyOnLoad(GameObject* object);

} // namespace engine
