#pragma once
// The truck: the main seller. Figures load onto one stack, everything else
// onto the other; each item pays by its level once it has landed, and the
// truck bounces. The load is cleared when the mode ends.
#include "game/arcade/SellArea.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Game {

class CollectableStackPoint;

class TruckSell : public SellArea {
public:
    engine::Event<> OnSell;
    engine::Transform* truck = nullptr;
    CollectableStackPoint* sellCollectPointCard = nullptr;
    CollectableStackPoint* sellCollectPointMonster = nullptr;
    engine::AnimationCurve yCurve; // arc of the loading move over 0..1

    static constexpr float kPunchDelay = 0.6f;

    void GetItem(Collectables::Collectable* item) override;
    void ResetSell();
    int GetCollectablePrice(const Collectables::Collectable* item) const;
    // The price of a kind at the first levels (what the board shows until the levels change).
    int PriceOf(Collectables::CollectableType type) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Punch();
    engine::Tween _tween;
    engine::EventToken _finished;
};

} // namespace Game
