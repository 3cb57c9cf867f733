#pragma once
// Gold: the runner's money for one level. Every level starts with the level's
// start amount, road contacts add to it or take from it one unit at a time,
// and it pays for cards. It is never stored. The amount may go below 0; the
// label never shows less than 0. With sendStaticEvent off the same counter
// serves other counts (the chest keys) and raises only its own OnMoneyChanged.
#include "game/flow/LevelController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace engine {
class Text;
class Image;
class ParticleSystem;
} // namespace engine

namespace Game {

class CurrencyController : public engine::Component, public LevelController::LevelGold {
public:
    // Seconds over which RemoveMoney takes its amount away.
    static constexpr float kRemoveDuration = 1.2f;
    // Seconds after which AddMoney3D adds its amount (when the icons arrive).
    static constexpr float kAddDelay = 0.9f;

    static inline engine::Event<int> OnMoneyHeldChanged;
    engine::Event<int> OnMoneyChanged;

    engine::Image* currencyImage = nullptr;
    engine::Text* currencyText = nullptr;
    engine::ParticleSystem* moneyFinishedParticle = nullptr;
    int startAmount = 0;
    int test = 60;
    bool sendStaticEvent = true;
    // The level controller whose loads reset the gold (the hub's, when not set).
    LevelController* levelController = nullptr;

    void AddMoneyNoAnim(int amount);
    // Takes amount away one unit at a time over kRemoveDuration seconds of game time,
    // the first unit at the tween service's next update. Nothing for 0 or less.
    void RemoveMoney(int amount);
    // Adds moneyAmount after kAddDelay seconds (the flying icons are drawn by the counter's panel).
    void AddMoney3D(engine::Vector3 worldPosition, int moneyAmount, int animationAmount);
    void SetMoney(int money) { _currencyAmount = money; }
    int GetMoneyHeld() const { return _currencyAmount; }
    int currencyAmount() const { return _currencyAmount; }
    void Init();

    // LevelController::LevelGold
    void SetStartAmount(int amount) override { startAmount = amount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateMoneyHeld(int amount);
    void SetLabel();

    int _currencyAmount = 0;
    LevelController* _subscribed = nullptr;
    engine::EventToken _levelToken;
};

} // namespace Game
