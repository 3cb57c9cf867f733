#include "ui/panels/LoadingPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/RemoteConfig.h"

namespace Game::UI::Panels {

void LoadingPanel::Show() {
    gameObject()->SetActive(true);
    StopAllRoutines();
    StartRoutine(WaitForRemote());
}

void LoadingPanel::Hide() {
    gameObject()->SetActive(false);
}

engine::Routine LoadingPanel::WaitForRemote() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    while (!LoadingHandler::IsEmpty()) {
        LoadingHandler::Execute();
        co_await engine::NextFrame{};
    }
    _isFirstLoad = false;
    double deadline = engine::Time::timeAsDouble() + kRemoteWaitSeconds;
    co_await engine::WaitUntil{
        [deadline] { return RemoteConfig::isRemoteReady || engine::Time::timeAsDouble() >= deadline; }};
    if (!RemoteConfig::isRemoteReady) RemoteConfig::SetTimeOut();
    co_await engine::WaitForSeconds{kMenuDelaySeconds};
    if (GameManager::Instance) GameManager::Instance->OpenMenu();
}

} // namespace Game::UI::Panels
