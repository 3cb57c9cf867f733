#pragma once
// A stretch of road that sets the runner's speed factor (curvy roads slow it,
// boost pads speed it up). A factor of 0 is taken as 1.
#include "platform/core/World.h"

namespace Game {

class SpeedArea : public engine::Component {
public:
    float speedMultiplier = 1.0f;

protected:
    void Awake() override {
        if (speedMultiplier == 0.0f) speedMultiplier = 1.0f;
    }
};

} // namespace Game
