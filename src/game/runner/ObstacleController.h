#pragma once
// Switches its obstacle group off when the remote setting isObstacleEnabled is false.
#include "platform/core/World.h"

namespace Game {

class ObstacleController : public engine::Component {
public:
    engine::GameObject* parent = nullptr;

    void Check(bool);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _remoteToken;
    bool _subscribed = false;
};

} // namespace Game
