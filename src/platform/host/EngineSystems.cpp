#include "platform/host/EngineSystems.h"

#include "platform/input/Input.h"

namespace engine {

void InstallEngineSystems(World& world) {
    if (!world.GetSystem<Input>()) world.AddSystem<Input>();
}

} // namespace engine
