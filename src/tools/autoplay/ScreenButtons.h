#pragma once
// Where the bot's finger goes on the game's screens: the button that leaves
// each screen after a level (the won screen's pass, the lost screen's retry, the
// factory's pass-level), the fight button, the close button of a full-screen
// advertisement, the buttons that take a screen off the factory (the fortune
// wheel, the free-coin offer), and the screen point at the centre of a button. Every
// screen-flow detail the bot relies on lives here.
//
// The screens' owners are found once in the world and kept by handle, so
// asking every frame costs no search.
#include "game/flow/GameState.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace engine {
class Button;
}

namespace Game {
class AdsOverlayView;
namespace UI {
class GameUI;
}
} // namespace Game

namespace Game::Autoplay {

class ScreenButtons {
public:
    // The button a player presses to leave the screen of this state, when it shows now.
    engine::Button* LeaveButton(GameState state);
    // The lost screen's button that passes the level for a rewarded video, when it shows now.
    engine::Button* PassLostLevelButton();
    // The fight button of the finish, when it shows now.
    engine::Button* FightButton();
    // The close button of a full-screen advertisement, when it shows now.
    engine::Button* AdCloseButton();
    // The button that takes a screen off the factory, when one is up: the free-coin offer's
    // no thanks (its advertisement closed first), the fortune wheel's claim once a prize
    // shows, else its close button. `wait` says a screen is up with nothing to press yet
    // (the wheel turning, a screen on its way in).
    engine::Button* FactoryScreenButton(bool& wait);

private:
    UI::GameUI* Ui();
    AdsOverlayView* Ads();

    engine::Ref<UI::GameUI> _ui;
    engine::Ref<AdsOverlayView> _ads;
};

// The screen point (pixels, origin bottom-left) at the centre of a button.
engine::Vector2 CentreOf(const engine::Button* button);

} // namespace Game::Autoplay
