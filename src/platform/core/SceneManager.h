#pragma once
// Scenes are registered by build index and name with a builder function that
// creates their objects. LoadScene replaces every loaded scene (objects marked
// DontDestroyOnLoad survive) at the start of the next frame; async and additive
// loads complete on a later frame and report through their AsyncOperation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0.0f;
    // While false the load waits (progress stays at 0.9) instead of activating.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(_registry.size()); }

    // Applied at the start of the next frame.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Loads at once (hosts starting up and tests); returns nullptr for an unknown scene.
    Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(_loaded.size()); }
    Scene* GetSceneAt(int index) const;
    // The scene that holds objects kept across single loads.
    Scene* dontDestroyOnLoadScene() const { return _persistent.get(); }

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // Called by the world at the start of each frame.
    void ProcessPending();
    // Empty scene used when objects are created before any scene is loaded.
    Scene* EnsureActiveScene();
    void DestroyAll();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        const Entry* entry = nullptr; // null for an unload
        std::string unloadName;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft = 0;
    };

    const Entry* FindEntry(int buildIndex) const;
    const Entry* FindEntry(std::string_view name) const;
    std::shared_ptr<AsyncOperation> Queue(const Entry* entry, LoadSceneMode mode, std::string_view what,
                                          int frames);
    Scene* Load(const Entry& entry, LoadSceneMode mode);
    void Unload(Scene* scene);

    World& _world;
    std::vector<Entry> _registry;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<Pending> _pending;
};

} // namespace engine
