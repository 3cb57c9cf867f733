#pragma once
// The physics layers the road objects live on, by the names the runner looks
// them up with. Register names them in the current world (a name already
// given to some layer is left where it is).
#include <string_view>

namespace Game {

class RoadLayers {
public:
    static constexpr std::string_view Card = "Card";
    static constexpr std::string_view Collectable = "Collectable";
    static constexpr std::string_view MysteryGate = "MysteryGate";
    static constexpr std::string_view Tutorial = "Tutorial";
    static constexpr std::string_view Platform = "Platform";
    static constexpr std::string_view Upgradable = "Upgradable";
    static constexpr std::string_view Obstacle = "Obstacle";
    static constexpr std::string_view Follower = "Follower";
    static constexpr std::string_view SpeedAreaTag = "SpeedArea";

    static void Register();
    // The layer of a name, 0 (the default layer) when it has none.
    static int LayerOf(std::string_view name);
};

} // namespace Game
