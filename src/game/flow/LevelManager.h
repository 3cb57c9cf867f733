#pragma once
// The level object: its stages and finish as children, and the road splines the
// runner follows, in order.
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class SplineComputer;
}

namespace Game {

class FinishController;

class LevelManager : public engine::Component {
public:
    std::vector<engine::SplineComputer*> splineList;
    FinishController* finishController = nullptr;

    // Appends the road spline of every child, in child order (stages, then the finish).
    void CreateLevel();
};

} // namespace Game
