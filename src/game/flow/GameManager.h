#pragma once
// Owns the top-level GameState, announces every change of it and decides where
// the game goes after start-up, after a level, after a chest and after an
// arcade visit. The one global entry point of the game.
#include <functional>
#include <vector>

#include "game/flow/FlowLinks.h"
#include "game/flow/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

struct ArcadeIdleSettings;
class CollectableControllerPool;
class GameplayController;
class MonsterParticlePools;
class RemoteConfig;
class SplineMeshPool;

class GameManager : public engine::Component {
public:
    using Continuation = std::function<void()>;

    engine::Event<GameState, GameState> OnGameStateChanged;
    engine::Event<GameState, Continuation> OnGameStateFaded;

    static inline GameManager* Instance = nullptr;

    RemoteConfig* remoteConfig = nullptr;
    engine::Component* arcadeIdleController = nullptr; // set by the arcade mode root when its scene loads
    GameplayController* gameplayController = nullptr;
    std::vector<PanelTransition> fadeTransitionList;
    ChestFlow* chest = nullptr;
    // Raised when the chest panel's opening sequence ends; the scene hands in the panel's event.
    engine::Event<>* chestFinished = nullptr;
    CameraFlow* cameraController = nullptr;
    SplineMeshPool* splineMeshPool = nullptr;
    MonsterParticlePools* monsterParticlePools = nullptr;
    CollectableControllerPool* collectablePool = nullptr;
    const ArcadeIdleSettings* arcadeIdleSettings = nullptr; // the factory's settings (content)
    bool useVideoCards = false;
    bool useIPSafeNamesOnCards = false;
    bool useIPSafeMaterialsOnMonsters = false;
    int cardHitsBeforeFail = 1;
    int finishResult = 0;

    GameState CurrentGameState() const { return _currentGameState; }
    bool isArcadeLoaded() const { return _isArcadeLoaded; }
    bool isArcadeSceneLoaded() const { return _isArcadeSceneLoaded; }

    static bool IsVibrationEnabled();
    static void SetIsVibrationEnabled(bool enabled);
    static bool IsAudioEnabled();
    static void SetIsAudioEnabled(bool enabled);

    void CheckConnectionAndStartGameplay();
    void FullyFinishGameplay();
    void ReturnMenu() { FullyFinishGameplay(); }
    void RetryGameplay();
    void OpenMenu();
    void ShowLoading();
    void OpenArcadeIdle();
    void OpenChest();
    void UnloadArcadeIdle();
    void LoadArcadeIdleScene();
    void TestArcade();
    // Sends one GET to a public page and reports whether it completed without error.
    void CheckInternetConnection(std::function<void(bool)> action);

    // Exposed for the debug options and tests; game code goes through the flows above.
    void ChangeCurrentGameState(GameState newGameState);
    void CheckStatus(int res);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool CheckIsFade(GameState oldGameState, GameState newGameState) const;
    void GameplayController_OnGameplayFinished(bool success);
    void CloseChest();
    void NoConnectionLoad();
    void PrepareNewLevel();

    GameState _currentGameState = GameState::None;
    bool _isArcadeLoaded = false;
    bool _isArcadeSceneLoaded = false;
    engine::EventToken _battleToken, _chestToken, _finishedToken;
};

} // namespace Game
