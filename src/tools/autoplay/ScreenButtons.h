#pragma once
// Where the bot's finger goes on the game's screens: the button that leaves
// each screen after a level (the won screen's pass, the lost screen's retry, the
// factory's pass-level),
// the fight button, the close button of a full-screen advertisement, and the
// screen point at the centre of a button. Every screen-flow detail the bot
// relies on lives here.
#include "game/flow/GameState.h"
#include "platform/math/Vector2.h"

namespace engine {
class Button;
}

namespace Game::Autoplay {

// The button a player presses to leave the screen of this state, when it shows now.
engine::Button* LeaveButton(GameState state);
// The fight button of the finish, when it shows now.
engine::Button* FightButton();
// The close button of a full-screen advertisement, when it shows now.
engine::Button* AdCloseButton();
// The screen point (pixels, origin bottom-left) at the centre of a button.
engine::Vector2 CentreOf(const engine::Button* button);

} // namespace Game::Autoplay
