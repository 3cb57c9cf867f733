#pragma once
// --fortune-wheel: opens the fortune wheel screen as soon as the menu is up,
// so the screen can be looked at without walking to the factory's pad.
#include "platform/core/World.h"

class FortuneWheelOpener : public engine::Component {
public:
    // Survives the scene changes up to the menu, then removes itself.
    static void Create();

protected:
    void Update() override;
};
