#pragma once
// The runner's follower crowd. The crowd's size and spawn announcements are
// what the rest of the runner listens to (the camera rig pulls back with the size).
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class FollowersController : public engine::Component {
public:
    // The crowd's new size.
    static inline engine::Event<int> OnFollowerCountChanged;
    static inline engine::Event<> OnNewFollowerSpawned;
};

} // namespace Game
