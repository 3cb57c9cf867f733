#pragma once
// The factory's own money: a class-wide balance kept under "ArcadeMoney",
// changed by the carrier's coins and payments.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class ArcadeIdleCurrency : public engine::Component {
public:
    static inline int currencyAmount = 0;
    static constexpr int kMaxBalance = 1000000000;
    static inline engine::Event<int> OnMoneyHeldChanged;

    void AddMoneyNoAnim(int amount) { UpdateMoneyHeld(currencyAmount + amount); }
    // Callers check the balance first; nothing clamps here.
    void RemoveMoney(int amount) { UpdateMoneyHeld(currencyAmount - amount); }
    void UpdateMoneyHeld(int amount);
    static int GetMoneyHeld() { return currencyAmount; }
    // Reads the stored balance (the settings' startMoney on a fresh install, stored at once).
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _spend, _collected, _upgradeSpend;
};

} // namespace Game
