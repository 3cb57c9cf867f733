#pragma once
#include "platform/core/World.h"

namespace engine {

// Adds the engine's per-frame systems (input, tweens, physics, cameras,
// rendering...) to a world, in the order the frame runs them.
void InstallEngineSystems(World& world);

} // namespace engine
