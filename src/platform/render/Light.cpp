/*
 * Registers the light with its world's RenderWorld, if there is one, and unregisters it when
 * disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    if (RenderWorld* rw = world().GetSystem<RenderWorld>()) rw->Register(this);
}

void Light::OnDisable() {
    if (_world) _world->Unregister(this);
}

} // namespace engine
