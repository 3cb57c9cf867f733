#pragma once
// Gems: the lasting currency, stored under "GemHeld" on every change and
// never below 0. Changes take effect (and are stored) at once; the label
// counts to the new amount over 1.2 s, so a quit during the count loses nothing.
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace engine {
class Text;
}

namespace Game {

class GemCurrencyController : public engine::Component {
public:
    static constexpr float kCountDuration = 1.2f;

    static inline engine::Event<int> OnGemHeldChanged;

    engine::Text* currencyText = nullptr;

    void AddGem(int amount);
    void RemoveGem(int amount);
    void RemoveGemNoAnim(int amount);
    int GetGemHeld() const { return _currencyAmount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateGemHeld(int amount, bool setText);
    void CountLabel(int from, int delta);
    void SetLabel(int value);

    int _currencyAmount = 0;
    engine::Tween _countTween;
};

} // namespace Game
