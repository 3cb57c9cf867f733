#pragma once
// The templates of the crowd, built from the loaded content with procedural
// art: a follower object for every follower template of the monster catalogue
// (model, state machine, colliders) and the crowd with its slot layout on the
// runner. Models, meshes and state machines are shared by every instance.
#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "platform/core/World.h"

namespace engine {
class ArtKit;
class AnimatorController;
} // namespace engine

namespace Game {

class FollowersController;

class CrowdTemplates {
public:
    // content must outlive the templates and everything they build.
    CrowdTemplates(const GameContent& content, std::shared_ptr<engine::ArtKit> kit);
    ~CrowdTemplates();

    // One builder per kind value (empty where the catalogue has no follower template).
    std::vector<engine::Prefab> FollowerPrefabs() const;
    // The follower of one kind; an empty prefab when the catalogue has no template.
    engine::Prefab Follower(FollowerType type) const;
    // Gives a runner its crowd: the slots from the content under `anchor` and the
    // FollowersController on `runner`.
    FollowersController* AddCrowd(engine::GameObject* runner, engine::Transform* anchor) const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

} // namespace Game
