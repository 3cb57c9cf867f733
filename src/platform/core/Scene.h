/*
 * Holds the passive record of a scene; World, SceneManager and Transform are friends and keep its
 * root list and loaded flag current.
 */
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: a name, a build index and its ordered root objects.
class Scene {
public:
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    // Appends to out without clearing it, so a reused vector keeps its earlier contents.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    const std::vector<Transform*>& roots() const { return _roots; }

private:
    friend class World;
    friend class SceneManager;
    friend class Transform;
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    std::string _name;
    int _buildIndex = -1;
    // Stays false while the scene's builder runs.
    bool _loaded = false;
    std::vector<Transform*> _roots;
};

} // namespace engine
