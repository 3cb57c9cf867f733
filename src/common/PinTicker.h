#pragma once
// A light tick of haptic feedback whenever the object hits something.
#include "platform/core/Component.h"

namespace Game {

class PinTicker : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Game
