#pragma once
// The menu's full-screen tap area: a press anywhere on it asks the game to
// start playing. It is a UI raycast target drawn under the menu's buttons,
// so a press on a button reaches the button and never starts a run. A level
// built without a runner on a road logs why and stays on the menu.
#include "platform/core/World.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Canvas;
}

namespace Game {

class TapToStart : public engine::Component, public engine::IPointerDownHandler {
public:
    // A full-screen, invisible tap area (with its "tap to play" hint) on canvas.
    static TapToStart* Create(engine::Canvas* canvas);

    void OnPointerDown(engine::PointerEventData& data) override;
    // Whether the current level has a runner with a road to run on.
    static bool LevelHasRunner();
};

} // namespace Game
