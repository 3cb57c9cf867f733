#pragma once
// Stands in for the finish stage until the battle at the end of the road is
// playable. At the end of the road the run ends through the hub the way a
// finish that cannot deal a hand ends it: with fewer followers than the
// level has lanes, a card failure after 2 s; otherwise a win after the
// battle's 5.25 s. On the finish screens a tap anywhere leaves them (the
// finish panels' continue button), so the game goes on to the next level.
// The finish stage replaces this whole component (one line in the main scene).
#include "platform/core/World.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Canvas;
}

namespace Game {

class LevelController;

class RoadEndStandIn : public engine::Component {
public:
    static constexpr float kCardFailDelay = 2.0f;
    static constexpr float kBattleDelay = 5.25f;

    LevelController* levelController = nullptr;

    static RoadEndStandIn* Create(engine::Transform* parent, LevelController* levels, engine::Canvas* canvas);

    int followerCount() const { return _followerCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnRoadFinished();

    int _followerCount = 0;
    engine::GameObject* _continueArea = nullptr;
    engine::EventToken _roadToken, _countToken, _loadedToken, _stateToken;
};

} // namespace Game
