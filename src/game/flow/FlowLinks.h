#pragma once
// What the game flow needs of components built by other subsystems: the level
// controller, the chest, the camera rig and the arcade mode root implement these.
#include <vector>

namespace engine {
class SplineComputer;
}

namespace Game {

class LevelFlow {
public:
    virtual ~LevelFlow() = default;
    // Destroys the current level and runner and builds the current level anew.
    virtual void PrepareNewLevel() = 0;
    // Number of the level being played (the saved level number).
    virtual int levelCount() const = 0;
    virtual void IncreaseLevel(bool keepIndex) = 0;
    virtual void DecreaseLevel() = 0;
    virtual void CalculateCurrentLevelIndex() = 0;
    // The active level's road splines in order.
    virtual const std::vector<engine::SplineComputer*>& roadSplines() const = 0;
};

class ChestFlow {
public:
    virtual ~ChestFlow() = default;
    virtual void Init() = 0;
    // True when a chest opened now (the state has already changed to Chest).
    virtual bool CheckGiftBoxState() = 0;
    virtual void OpenGiftBox() = 0;
};

class CameraFlow {
public:
    virtual ~CameraFlow() = default;
    virtual void DisableCamera() = 0;
    virtual void ActivateStartCamera() = 0;
};

} // namespace Game
