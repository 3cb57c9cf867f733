#pragma once
// Shows the saved level number on a label after every game state change.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Text;
}

namespace Game {

class LevelTextSetter : public engine::Component {
public:
    engine::Text* text = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _stateToken;
};

} // namespace Game
