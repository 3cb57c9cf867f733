/*
 * Gives the road object names physics layers from 8 upwards and looks them up again; until
 * Register has named a layer, LayerOf answers 0.
 */
#include "content/RoadLayers.h"

#include <array>
#include <string>

#include "platform/physics/PhysicsLayers.h"

namespace Game {

void RoadLayers::Register() {
    using engine::PhysicsLayers;
    static constexpr std::array<std::string_view, 8> kNames = {Card,     Collectable, MysteryGate, Tutorial,
                                                               Platform, Upgradable,  Obstacle,    Follower};
    int next = 8;
    for (std::string_view name : kNames) {
        if (PhysicsLayers::NameToLayer(name) >= 0) continue;
        // The search goes on from the last slot used: if 8 is taken and 9 is free, the first
        // unnamed name gets 9.
        while (next < PhysicsLayers::Count && !PhysicsLayers::LayerToName(next).empty())
            ++next;
        if (next >= PhysicsLayers::Count) return;
        PhysicsLayers::SetName(next++, std::string(name));
    }
}

int RoadLayers::LayerOf(std::string_view name) {
    int layer = engine::PhysicsLayers::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

} // namespace Game
