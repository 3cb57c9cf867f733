/*
 * Fills a world with the engine's systems, skipping types it already has, so a second call adds
 * nothing.
 */
#include "platform/host/EngineSystems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/EventSystem.h"

namespace engine {

void InstallEngineSystems(World& world) {
    // The order matters: within a phase World::RunSystems calls them as added, and ~World removes
    // them in reverse, RenderWorld before Input.
    if (!world.GetSystem<Input>()) world.AddSystem<Input>();
    if (!world.GetSystem<EventSystem>()) world.AddSystem<EventSystem>();
    if (!world.GetSystem<TweenService>()) world.AddSystem<TweenService>();
    if (!world.GetSystem<PhysicsWorld>()) world.AddSystem<PhysicsWorld>(world);
    if (!world.GetSystem<AudioSystem>()) world.AddSystem<AudioSystem>();
    if (!world.GetSystem<CameraSystem>()) world.AddSystem<CameraSystem>();
    if (!world.GetSystem<RenderWorld>()) world.AddSystem<RenderWorld>();
}

} // namespace engine
