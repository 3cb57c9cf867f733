#pragma once
#include <cstdint>

namespace Game {

// The top-level state of the game; the panel framework shows one panel per state.
enum class GameState : int32_t {
    None = 0,
    Loading = 1,
    Menu = 2,
    Gameplay = 3,
    FinishSuccess = 4,
    FinishFail = 5,
    NoConnection = 6,
    Intro = 7,
    ArcadeIdle = 8,
    Chest = 9,
};

const char* ToString(GameState state);

// A state change that plays the full-screen fade (listed on GameManager).
struct PanelTransition {
    GameState oldState = GameState::None;
    GameState newState = GameState::None;
};

} // namespace Game
