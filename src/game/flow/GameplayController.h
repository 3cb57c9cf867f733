#pragma once
// The hub of one runner level in play: announces its start, reports progression,
// ends it at once or after a delay with success or failure, raises the level
// number on success and hands out the level-wide services.
#include <functional>

#include "game/flow/FlowLinks.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace Game {

class AudioController;
class CameraController;
class CurrencyController;
class GemCurrencyController;
class MissionsController;
class ZeltoSDKManager;

class GameplayController : public engine::Component {
public:
    bool IsActive() const { return _isActive; }

    LevelFlow* levelController = nullptr;
    engine::Event<bool> OnGameplayFinished;
    static inline engine::Event<> OnFailNotEnoughCards;
    engine::Event<> OnGameplayStarted;

    CameraController* cameraController = nullptr;
    CurrencyController* currencyController = nullptr;
    GemCurrencyController* gemCurrencyController = nullptr;
    engine::Component* arcadeIdleCurrencyController = nullptr;
    MissionsController* missionsController = nullptr;
    ZeltoSDKManager* zeltoSDKManager = nullptr;
    engine::Component* particlePoolController = nullptr;
    engine::Component* monstersManager = nullptr;
    engine::Component* colorController = nullptr;
    AudioController* audioController = nullptr;

    void StartGameplay();
    void FinishGameplay(bool success);
    void FinishGameplay(bool success, float delay, std::function<void()> onFinished = nullptr,
                        bool isCardFail = false);
    void ChangeTimeScale(float timeScale, float duration);
    void IncreaseLevel();
    void RestartLevel() { PrepareNewLevel(); }
    void RetryGameplay() { PrepareNewLevel(); }
    void NextLevel() { PrepareNewLevel(); }
    void PrevLevel();
    void GotoLevel(int value);
    // Progress of a world position along the active road, in whole road splines.
    double CalculateDistance(engine::Vector3 position) const;

private:
    void PrepareNewLevel();
    void ReportProgression(bool success);
    void PlayWinSound();

    bool _isActive = false;
    engine::Tween _timeScaleTween;
};

} // namespace Game
