#pragma once
// The root of the factory scene: turns the mode on when the game state becomes
// ArcadeIdle and off when it leaves it, seeds the start pile with samples for
// the lanes just won, times each visit for analytics and asks for an
// interstitial every 35 seconds.
#include <map>

#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

enum class GameState;
class Joystick;
class ArcadePlayerController;
class CollectPoint;
class Upgradable;

class ArcadeIdleController : public engine::Component {
public:
    static inline engine::Event<bool> OnStateChanged;
    static inline engine::Event<> OnFinished;

    static constexpr float kInterstitialSeconds = 35.0f;

    engine::Transform* player = nullptr;
    CollectPoint* startCollection = nullptr;
    ArcadePlayerController* arcadePlayerController = nullptr;
    Joystick* joystick = nullptr; // handed to the input handler when the scene loads
    // The owner of each upgrade type (the upgrade panel prices its rows from these).
    std::map<UpgradeType, Upgradable*> upgradableList;
    bool isActive = false;

    void CheckState(GameState oldState, GameState newState);
    void Activate();
    void Deactivate();
    void CreateStartItems();
    float timer() const { return _timer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _timer = 0.0f;
    engine::EventToken _stateToken;
};

} // namespace Game
