#pragma once
#include "platform/core/SceneManager.h"

namespace Game {

inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

// Registers the splash scene (build index 0) and the main scene (build index 1).
void RegisterGameScenes(engine::SceneManager& scenes);

} // namespace Game
