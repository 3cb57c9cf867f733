#pragma once
// Keeps the world's advertising bridge and advances it on unscaled time, so
// its countdowns run while the game is paused.
#include <memory>

#include "platform/core/World.h"
#include "services/ads/AdsBridge.h"

namespace Game {

class AdsBridgeSystem : public engine::WorldSystem {
public:
    explicit AdsBridgeSystem(std::unique_ptr<AdsBridge> bridge) : _bridge(std::move(bridge)) {}

    void OnPhase(engine::FramePhase phase) override;

    AdsBridge& bridge() { return *_bridge; }
    void Replace(std::unique_ptr<AdsBridge> bridge) { _bridge = std::move(bridge); }

private:
    std::unique_ptr<AdsBridge> _bridge;
};

} // namespace Game
