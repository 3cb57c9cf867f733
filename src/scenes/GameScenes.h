#pragma once
#include <memory>

#include "platform/core/SceneManager.h"

namespace Game {

inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

struct GameContent;

// Registers the splash scene (build index 0) and the main scene (build index 1),
// whose levels, monsters and pools come from the checked content.
void RegisterGameScenes(engine::SceneManager& scenes, std::shared_ptr<const GameContent> content);

} // namespace Game
