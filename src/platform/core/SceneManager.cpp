/*
 * Turns registered builders into live scenes and tears them down again. Load and unload requests
 * are queued in _pending and carried out by ProcessPending, while LoadSceneNow goes straight to
 * Load. Load makes the new scene active while its builder runs, so that new objects land in it,
 * then settles which scene stays active and raises the events. _loaded owns the ordinary scenes;
 * the persistent scene is held apart from them, which is why a single load leaves it alone.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : _world(world) {
    // Kept out of _loaded, so lookups by name, index or position do not find it and sceneCount()
    // does not count it.
    _persistent.reset(new Scene("DontDestroyOnLoad", -1));
    _persistent->_loaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    // A match on either the index or the name replaces that entry in place, so the registry does
    // not grow.
    for (Entry& e : _registry)
        if (e.buildIndex == buildIndex || e.name == name) {
            e = {buildIndex, std::move(name), std::move(builder)};
            return;
        }
    _registry.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (const Entry& e : _registry)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const Entry& e : _registry)
        if (e.name == name) return &e;
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(const Entry* entry, LoadSceneMode mode,
                                                    std::string_view what, int frames) {
    // An unknown scene is logged and gives a null operation, so async callers must check the
    // result before using it.
    if (!entry) {
        Log::Error(Log::Str("Scene '", what, "' couldn't be loaded because it has not been registered"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({entry, {}, mode, op, frames});
    return op;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Queue(FindEntry(buildIndex), mode, std::to_string(buildIndex), 0);
}
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Queue(FindEntry(name), mode, name, 0);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Queue(FindEntry(buildIndex), mode, std::to_string(buildIndex), 0);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Queue(FindEntry(name), mode, name, 0);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // Checked now only to refuse unknown names; the scene is looked up again by name when the
    // request is processed.
    if (!GetSceneByName(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({nullptr, std::string(name), LoadSceneMode::Additive, op, 0});
    return op;
}

Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    const Entry* e = FindEntry(buildIndex);
    if (!e)
        Log::Error(
            Log::Str("Scene '", buildIndex, "' couldn't be loaded because it has not been registered"));
    return e ? Load(*e, mode) : nullptr;
}

Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    const Entry* e = FindEntry(name);
    if (!e) Log::Error(Log::Str("Scene '", name, "' couldn't be loaded because it has not been registered"));
    return e ? Load(*e, mode) : nullptr;
}

void SceneManager::ProcessPending() {
    if (_pending.empty()) return;
    std::vector<Pending> work;
    // Swapping the queue out first means that requests made by builders or event handlers wait for
    // the next call instead of changing the list being walked.
    work.swap(_pending);
    for (size_t i = 0; i < work.size(); ++i) {
        Pending& p = work[i];
        // A held entry goes back into the queue. With framesLeft at 2 it is put back twice (2 to
        // 1, then 1 to 0) and runs on the third call, provided activation is allowed by then.
        if (p.framesLeft > 0 || !p.op->allowSceneActivation) {
            if (p.framesLeft > 0) --p.framesLeft;
            p.op->progress = 0.9f;
            _pending.push_back(std::move(p));
            continue;
        }
        if (p.entry) {
            // Registry entries may move if a builder registers scenes; copy first.
            Entry entry = *p.entry;
            // If the scene to unload has gone in the meantime, nothing is unloaded but the
            // operation still completes.
            Load(entry, p.mode);
        } else if (Scene* s = GetSceneByName(p.unloadName)) {
            Unload(s);
        }
        p.op->progress = 1.0f;
        // Set before the event is raised, so handlers see a finished operation.
        p.op->isDone = true;
        p.op->completed.Raise(p.op.get());
    }
}

Scene* SceneManager::Load(const Entry& entry, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Unloading the last scene clears _active, so after a single load previous is null below.
        while (!_loaded.empty())
            Unload(_loaded.back().get());
    }
    _loaded.push_back(std::unique_ptr<Scene>(new Scene(entry.name, entry.buildIndex)));
    Scene* scene = _loaded.back().get();
    Scene* previous = _active;
    _active = scene; // objects created by the builder land here
    _world.BeginBatch();
    if (entry.builder) entry.builder(*scene);
    scene->_loaded = true;
    // An additive load hands the active role back, so activeSceneChanged is not raised for it
    // unless no scene was active before.
    if (mode == LoadSceneMode::Additive && previous) _active = previous;
    _world.EndBatch();
    if (_active != previous) activeSceneChanged.Raise(previous, _active);
    sceneLoaded.Raise(scene, mode);
    return scene;
}

void SceneManager::Unload(Scene* scene) {
    // Works on a copy, because destroying a root can change the scene's own list during the walk.
    std::vector<Transform*> roots = scene->_roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        _world.DestroyImmediate((*it)->gameObject());
    scene->_loaded = false;
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == scene; });
    // Keeps the scene alive until the sceneUnloaded handlers have run; it is deleted on return, so
    // they must not keep the pointer.
    std::unique_ptr<Scene> owned;
    if (it != _loaded.end()) {
        owned = std::move(*it);
        _loaded.erase(it);
    }
    if (_active == scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
    sceneUnloaded.Raise(scene);
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // The loaded check also refuses a scene whose builder is still running.
    if (!scene || !scene->_loaded || scene == _persistent.get()) return false;
    Scene* previous = _active;
    _active = scene;
    if (previous != scene) activeSceneChanged.Raise(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : _loaded)
        if (s->_name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : _loaded)
        if (s->_buildIndex == buildIndex) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? _loaded[static_cast<size_t>(index)].get() : nullptr;
}

Scene* SceneManager::EnsureActiveScene() {
    if (!_active) {
        // This scene joins _loaded like any other, so it is counted and the next single load
        // removes it.
        _loaded.push_back(std::unique_ptr<Scene>(new Scene("Untitled", -1)));
        _active = _loaded.back().get();
        _active->_loaded = true;
    }
    return _active;
}

void SceneManager::DestroyAll() {
    // Dropped requests never report completion through their operations.
    _pending.clear();
    while (!_loaded.empty())
        Unload(_loaded.back().get());
    std::vector<Transform*> roots = _persistent->_roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        _world.DestroyImmediate((*it)->gameObject());
}

} // namespace engine
