#pragma once
// Plays the game as a player would, through the same input: a tap on the menu
// starts the run, touch 0 steers the runner, cards are dragged from the hand
// onto the lanes' slots with the pointer, the fight button and the finish
// screens' buttons are tapped where they show. It reads the scene as a player
// sees it (piles, cards, obstacles, gates, the crowd, the lanes' powers) and
// never moves anything or decides anything itself.
#include <cstdint>
#include <string>

#include "game/flow/GameState.h"
#include "tools/autoplay/FactoryVisit.h"
#include "tools/autoplay/Fingers.h"
#include "tools/autoplay/ScreenButtons.h"
#include "tools/autoplay/Steering.h"

namespace engine {
class Input;
}

namespace Game {
class FinishController;
}

namespace Game::Autoplay {

class AutoplayBot {
public:
    enum class Policy { Smart, Careless };
    AutoplayBot(Policy policy, uint32_t seed);

    // Parses "smart" or "careless"; false for anything else.
    static bool ParsePolicy(const std::string& name, Policy& out);
    static const char* PolicyName(Policy p);

    // One frame of play; call before every frame the host runs.
    void Frame(engine::Input& input);
    Policy policy() const { return _policy; }

private:
    void OnMenu();
    void OnFinish(FinishController* finish);
    void OnLeave(GameState state);
    void OnFactory(engine::Input& input);
    bool PlaceNextCard(FinishController* finish);
    void Tap(engine::Vector2 at, int waitAfter);

    Policy _policy;
    Steering _steering;
    Fingers _fingers;
    ScreenButtons _buttons;
    FactoryVisit _visit;
    bool _visitStarted = false, _visitDone = false;
    int _frame = 0;
    int _waitUntil = 0;
    GameState _state = GameState::None;
    int _stateFrame = 0;
    int _handReadyFrame = -1;
    int _placements = 0;
    int _lostInARow = 0;
    bool _watchingVideo = false;
};

} // namespace Game::Autoplay
