/*
 * Hands each call to the current world's PhysicsWorld, which keeps the names, so they change with
 * the world. Without a world, setting a name does nothing and the lookups give an empty name, -1
 * or an empty mask.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/physics/PhysicsWorld.h"

namespace engine {

void PhysicsLayers::SetName(int layer, std::string name) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetLayerName(layer, std::move(name));
}

const std::string& PhysicsLayers::LayerToName(int layer) {
    static const std::string none;
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->LayerToName(layer) : none;
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->NameToLayer(name) : -1;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

} // namespace engine
