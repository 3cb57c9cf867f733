#pragma once
// Plays levels with the bot on a host and writes down what each came to. A
// level runs from the menu's tap to the next menu (through the finish
// screens, a chest or a factory visit); what the record says is read from
// the game's notifications and the scene, as a player would count it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "tools/autoplay/AutoplayBot.h"
#include "tools/autoplay/LevelRecord.h"

namespace engine {
class Input;
}

namespace Game::Autoplay {

class AutoplaySession {
public:
    // Steps the world one frame (after the bot has fed its input).
    using StepFn = std::function<void()>;
    // Told of every game state change and of the fight, with a short name ("Menu", "fight").
    using MomentFn = std::function<void(const std::string& what)>;

    AutoplaySession(AutoplayBot::Policy policy, uint32_t seed, engine::Input& input, StepFn step);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    MomentFn onMoment;
    // Frames a level may take before it counts as stuck (ten minutes of game time).
    int maxFramesPerLevel = 60 * 600;
    // Stop as soon as the result shows, before the finish screens and a factory visit (the
    // balance report needs no more); the next level is then not reached.
    bool untilResult = false;

    // Steps until the menu stands with a level built; false when it does not come.
    bool WaitForMenu(int maxFrames = 60 * 30);
    // Plays one level from the menu to the next menu.
    LevelRecord PlayLevel();

private:
    void Step();
    void Begin();

    AutoplayBot _bot;
    engine::Input& _input;
    StepFn _step;
    LevelRecord _record;
    bool _inRun = false;
    int _gold = 0;
    int _joins = 0, _newcomers = 0;
    int _gemsAtStart = 0;
    engine::EventToken _goldToken, _cardToken, _countToken, _spawnToken, _fewToken, _fightToken, _roadToken,
        _arcadeToken, _arcadeSpendToken, _upgradeSpendToken;
};

} // namespace Game::Autoplay
