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
// Opens the factory the first time the menu stands, through the game manager's
// debug entry (a visit as after a won battle of three lanes).
void OpenFactoryOnMenu(engine::SceneManager& scenes);

} // namespace Game
