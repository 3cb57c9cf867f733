#pragma once
// Stands in for the finish panels: on the finish screens a tap anywhere leaves
// them (the finish panels' continue button), so the game goes on to the next
// level. The finish panels replace this whole component (one line in the main
// scene); the battle at the end of the road is the finish stage's.
#include "platform/core/World.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Canvas;
}

namespace Game {

class LevelController;

class RoadEndStandIn : public engine::Component {
public:
    LevelController* levelController = nullptr;

    static RoadEndStandIn* Create(engine::Transform* parent, LevelController* levels, engine::Canvas* canvas);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* _continueArea = nullptr;
    engine::EventToken _stateToken;
};

} // namespace Game
