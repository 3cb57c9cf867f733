/*
 * Runs the splash delay as a coroutine, so Start returns at once and the scene load follows later.
 */
#include "game/flow/ZeltoSceneManager.h"

namespace Game {

namespace {
engine::Routine LoadMainAfterSplash(engine::World& world) {
    co_await engine::WaitForSeconds{ZeltoSceneManager::kSplashSeconds};
    world.scenes().LoadScene(ZeltoSceneManager::kMainSceneIndex);
}
} // namespace

void ZeltoSceneManager::Start() {
    StartRoutine(LoadMainAfterSplash(world()));
}

} // namespace Game
