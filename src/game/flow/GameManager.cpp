/*
 * Runs the game's state machine. Flow methods, battle results, the end of gameplay and the end of
 * a chest all lead to ChangeCurrentGameState, which stores the new state and announces it directly
 * or through a fade. CheckStatus decides during a finish whether an arcade visit is due and sets
 * _isArcadeLoaded, which FullyFinishGameplay and CloseChest later read to choose between the
 * arcade and the menu. Most returns to play also rebuild the level through the gameplay hub's
 * level controller.
 */
#include "game/flow/GameManager.h"

#include "game/battle/FinishController.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"
#include "platform/tween/Tweens.h"
#include "services/ads/ZeltoSDKManager.h"

namespace Game {

using engine::Time;

const char* ToString(GameState state) {
    switch (state) {
    case GameState::None:
        return "None";
    case GameState::Loading:
        return "Loading";
    case GameState::Menu:
        return "Menu";
    case GameState::Gameplay:
        return "Gameplay";
    case GameState::FinishSuccess:
        return "FinishSuccess";
    case GameState::FinishFail:
        return "FinishFail";
    case GameState::NoConnection:
        return "NoConnection";
    case GameState::Intro:
        return "Intro";
    case GameState::ArcadeIdle:
        return "ArcadeIdle";
    case GameState::Chest:
        return "Chest";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// --- settings switches -------------------------------------------------------------

bool GameManager::IsVibrationEnabled() {
    return PlayerPrefKeys::GetIsVibrationEnabled();
}
void GameManager::SetIsVibrationEnabled(bool enabled) {
    // Setting the value already stored causes no write.
    if (IsVibrationEnabled() != enabled) PlayerPrefKeys::SetIsVibrationEnabled(enabled);
}
bool GameManager::IsAudioEnabled() {
    return PlayerPrefKeys::GetIsAudioEnabled();
}
void GameManager::SetIsAudioEnabled(bool enabled) {
    if (IsAudioEnabled() != enabled) PlayerPrefKeys::SetIsAudioEnabled(enabled);
}

// --- lifecycle ---------------------------------------------------------------------

void GameManager::Awake() {
    Instance = this;
    Time::SetTargetFrameRate(60);
    _currentGameState = GameState::None;
    _battleToken = FinishController::OnBattleFinished.Subscribe([this](int res) { CheckStatus(res); });
    // Subscribed before the chest controller's own handler, so CloseChest runs first.
    if (chestFinished) _chestToken = chestFinished->Subscribe([this] { CloseChest(); });
    if (chest) chest->Init();
}

void GameManager::Start() {
    if (gameplayController)
        _finishedToken = gameplayController->OnGameplayFinished.Subscribe(
            [this](bool success) { GameplayController_OnGameplayFinished(success); });
    // The state is still None here, so this counts as a change and gets announced.
    ChangeCurrentGameState(GameState::Loading);
}

void GameManager::OnDestroy() {
    FinishController::OnBattleFinished.Unsubscribe(_battleToken);
    if (chestFinished) chestFinished->Unsubscribe(_chestToken);
    if (gameplayController) gameplayController->OnGameplayFinished.Unsubscribe(_finishedToken);
    // Another manager may have taken over Instance in its own Awake, and its pointer must survive
    // this one's destruction.
    if (Instance == this) Instance = nullptr;
}

// --- state changes -----------------------------------------------------------------

bool GameManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
    for (const PanelTransition& t : fadeTransitionList)
        if (t.oldState == oldGameState && t.newState == newGameState) return true;
    return false;
}

void GameManager::ChangeCurrentGameState(GameState newGameState) {
    if (newGameState == _currentGameState) return;
    GameState old = _currentGameState;
    // Stored before either event is raised, so a listener that reads CurrentGameState, or changes
    // the state again, starts from the new value.
    _currentGameState = newGameState;
    if (CheckIsFade(old, newGameState)) {
        // The continuation reports the state current when it runs, which may be later still.
        engine::Ref<GameManager> self(this);
        // For a fading pair OnGameStateChanged waits until a listener runs this continuation. If
        // Menu to Gameplay fades and the state reaches FinishFail meanwhile, the event reports
        // Menu to FinishFail. The Ref covers a manager destroyed during the fade.
        OnGameStateFaded.Raise(newGameState, [self, old] {
            if (GameManager* gm = self.Get()) gm->OnGameStateChanged.Raise(old, gm->_currentGameState);
        });
        return;
    }
    OnGameStateChanged.Raise(old, newGameState);
}

void GameManager::PrepareNewLevel() {
    if (gameplayController && gameplayController->levelController)
        gameplayController->levelController->PrepareNewLevel();
}

// --- flows -------------------------------------------------------------------------

void GameManager::CheckConnectionAndStartGameplay() {
    if (RemoteConfig::isTimeOut && RemoteConfig::isRemoteReady) {
        // Cleared first so that one timeout causes one reload, not another on every later call.
        RemoteConfig::isTimeOut = false;
        NoConnectionLoad();
    }
    // After a timeout reload the state is Loading unless a listener moved it on, so with a
    // connection required this branch is passed over and the player stays on the loading screen.
    if (_currentGameState == GameState::Menu || !RemoteConfigValues::requireConnectionToPlay) {
        // The hub becomes active before the state changes, so listeners of the Gameplay state
        // already find IsActive true.
        if (gameplayController) gameplayController->StartGameplay();
        ChangeCurrentGameState(GameState::Gameplay);
        if (gameplayController && gameplayController->zeltoSDKManager)
            gameplayController->zeltoSDKManager->ShowBanner();
        return;
    }
    if (_currentGameState == GameState::NoConnection) NoConnectionLoad();
}

void GameManager::FullyFinishGameplay() {
    // An opened chest has already set its own state. The rest of this flow then falls to
    // CloseChest, which makes the same choice between arcade and menu when chestFinished is
    // raised.
    if (chest && chest->CheckGiftBoxState()) return;
    ChangeCurrentGameState(_isArcadeLoaded ? GameState::ArcadeIdle : GameState::Menu);
    PrepareNewLevel();
}

void GameManager::RetryGameplay() {
    PrepareNewLevel();
    ChangeCurrentGameState(GameState::Menu);
    PrepareNewLevel();
}

void GameManager::OpenMenu() {
    ChangeCurrentGameState(GameState::Menu);
    PrepareNewLevel();
}

void GameManager::ShowLoading() {
    ChangeCurrentGameState(GameState::Loading);
}

void GameManager::OpenArcadeIdle() {
    ChangeCurrentGameState(GameState::ArcadeIdle);
    if (gameplayController && gameplayController->zeltoSDKManager)
        gameplayController->zeltoSDKManager->ShowBanner();
}

void GameManager::OpenChest() {
    ChangeCurrentGameState(GameState::Chest);
    if (chest) chest->OpenGiftBox();
    if (cameraController) cameraController->DisableCamera();
}

void GameManager::UnloadArcadeIdle() {
    ChangeCurrentGameState(GameState::Menu);
    if (cameraController) cameraController->ActivateStartCamera();
    // Ends the visit only: _isArcadeSceneLoaded stays set, so a later visit does not load the
    // scene again.
    _isArcadeLoaded = false;
}

void GameManager::LoadArcadeIdleScene() {
    if (_isArcadeSceneLoaded) return;
    // Additive loading keeps the current scene, and this manager in it, alive beside the arcade.
    world().scenes().LoadSceneAsync("ArcadeIdle", engine::LoadSceneMode::Additive);
    _isArcadeSceneLoaded = true;
}

void GameManager::TestArcade() {
    LoadArcadeIdleScene();
    finishResult = 3;
    _isArcadeLoaded = true;
    engine::Ref<GameManager> self(this);
    engine::Tweens::DelayedCall(
        1.0f,
        [self] {
            if (GameManager* gm = self.Get()) gm->OpenArcadeIdle();
        },
        true);
}

void GameManager::CheckStatus(int res) {
    if (!gameplayController || !gameplayController->levelController) return;
    int n = gameplayController->levelController->levelCount();
    int s = RemoteConfigValues::arcadeStart;
    int r = RemoteConfigValues::arcadeRepeat;
    if (n < s || !RemoteConfigValues::isArcadeEnabled) return;
    // Not negative, as levels before s have returned above. With s = 5 and r = 3 the arcade is due
    // at levels 5, 8 and 11; with r = 0 it is due at level 5 only, and testing r first avoids a
    // division by zero.
    int d = n - s;
    bool due = r == 0 ? d == 0 : d % r == 0;
    if (!due) return;
    LoadArcadeIdleScene();
    finishResult = res;
    // Only marks the visit as due; the state moves to ArcadeIdle later, in FullyFinishGameplay or
    // CloseChest.
    _isArcadeLoaded = true;
}

void GameManager::GameplayController_OnGameplayFinished(bool success) {
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

void GameManager::CloseChest() {
    ChangeCurrentGameState(_isArcadeLoaded ? GameState::ArcadeIdle : GameState::Menu);
    PrepareNewLevel();
}

void GameManager::NoConnectionLoad() {
    if (remoteConfig) remoteConfig->LoadForNoConnection();
    ChangeCurrentGameState(GameState::Loading);
}

void GameManager::CheckInternetConnection(std::function<void(bool)> action) {
    engine::Http::Get("https://www.example.com/",
                      [action = std::move(action)](const engine::HttpResponse& r) {
                          // Runs when the response arrives, after this method may have returned,
                          // which is why the lambda owns the action. An empty action is skipped.
                          if (action) action(r.ok);
                      });
}

} // namespace Game
