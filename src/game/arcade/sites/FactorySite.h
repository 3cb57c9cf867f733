#pragma once
// A building site as designed in the factory layout: where it lies, what it
// costs, and which object of the floor it builds.
#include <string>
#include <vector>

#include "game/arcade/sites/RequestedItem.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

struct FactorySite {
    std::string name;              // keys its saved needs
    std::string title;             // the board's heading
    std::string building;          // the object the site builds (a machine, seller, spawner, the truck)
    std::vector<std::string> with; // further objects shown with the building (e.g. its pad)
    engine::Vector3 position;      // centre of the patch, factory space
    engine::Vector2 size{3.0f, 3.0f};
    float boardHeight = 1.7f;        // of the board above the patch
    std::vector<RequestedItem> bill; // listed order; delivered from the last entry
};

// The sites and the order they are revealed in (names of `areas`).
struct FactorySites {
    std::vector<std::string> order;
    std::vector<FactorySite> areas;

    const FactorySite* Find(const std::string& name) const {
        for (const FactorySite& s : areas)
            if (s.name == name) return &s;
        return nullptr;
    }
};

} // namespace Game
