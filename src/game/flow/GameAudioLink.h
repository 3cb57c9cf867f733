#pragma once
// Connects the sound player to the game it plays for: footsteps follow the
// runner's run state and sound only while a level is in play. Sits on the
// sound player's object, so both go with the scene.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class AudioController;
class GameplayController;

class GameAudioLink : public engine::Component {
public:
    AudioController* audio = nullptr;
    GameplayController* gameplay = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _startedToken, _stoppedToken;
};

} // namespace Game
