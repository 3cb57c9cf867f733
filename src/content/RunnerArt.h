#pragma once
// Procedural art of the runner's road objects that carry moving parts: the
// mystery gate's prize wheel with its pin, and the monster shown on a money
// platform (both from the monster catalogue's looks).
#include <vector>

#include "art/ArtKit.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonstersData.h"
#include "platform/core/GameObject.h"

namespace Game {

class RunnerArt {
public:
    struct PrizeWheel {
        engine::GameObject* root = nullptr;      // stands in front of the gate, facing the runner
        engine::Transform* wheel = nullptr;      // turns about its local forward axis
        engine::Transform* pin = nullptr;        // swings in the wheel's plane
        engine::GameObject* pinParent = nullptr; // hidden until the box has opened
    };

    // A wheel of four coloured quarters, each with its prize's name: the quarter of slot k
    // lies under the pin while the wheel's roll is between 20 + 90k and 110 + 90k degrees.
    static PrizeWheel BuildPrizeWheel(engine::ArtKit& kit, const MonstersData& monsters,
                                      const std::vector<FollowerType>& rewards, float radius,
                                      engine::Transform* parent);
    // The monster of a kind, as the catalogue draws it (a round stand-in for an unknown kind).
    static engine::GameObject* BuildMonster(engine::ArtKit& kit, const MonstersData& monsters,
                                            FollowerType type, engine::Transform* parent);
    // The catalogue's name of a kind ("?" when it has none).
    static std::string NameOf(const MonstersData& monsters, FollowerType type);
};

} // namespace Game
