#pragma once
#include "platform/core/World.h"

namespace Game {

// Lives in the splash scene: waits 2 s of game time, then loads the main scene (build index 1).
class ZeltoSceneManager : public engine::Component {
public:
    static constexpr float kSplashSeconds = 2.0f;
    static constexpr int kMainSceneIndex = 1;

protected:
    void Start() override;
};

} // namespace Game
