#pragma once
// Builds the world's other models: road pieces, money piles, keys, gates,
// obstacles, machines and scenery. Every model stands on its origin (y = 0),
// faces +Z, and is made of shared, cached meshes in vertex colours, so many
// copies cost one instanced draw per part. Variants pick deterministic
// differences in size and tint.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Color.h"

namespace engine {

class ArtKit;
class GameObject;
class Mesh;
class Transform;

struct RoadLook {
    float width = 4.0f;
    float thickness = 0.5f;
    Color surface{0.55f, 0.62f, 0.78f, 1.0f};
    Color lane{1.0f, 1.0f, 1.0f, 1.0f};
    Color curbA{1.0f, 0.42f, 0.45f, 1.0f};
    Color curbB{1.0f, 1.0f, 1.0f, 1.0f};
    Color side{0.42f, 0.46f, 0.62f, 1.0f};
    bool curbs = true;
    bool laneMarks = true;
};

struct GateLook {
    Color color{0.3f, 0.6f, 1.0f, 1.0f};
    float width = 3.0f;
    float height = 2.6f;
    std::string text; // drawn on the panel ("?" for a mystery gate)
};

struct MachineLook {
    Color body{0.95f, 0.55f, 0.25f, 1.0f};
    Color trim{0.3f, 0.32f, 0.4f, 1.0f};
    float width = 2.0f;
    float depth = 1.8f;
    float height = 1.5f;
    bool funnel = true;
    bool chimney = true;
};

class PropBuilder {
public:
    enum class Kind {
        TreeRound,
        TreePine,
        Bush,
        Rock,
        Flowers,
        Fence,
        LampPost,
        Crate,
        Barrel,
        TrafficCone,
        Barrier,     // striped bar on two legs (an obstacle)
        SpikeRoller, // a log with spikes (an obstacle)
        Saw,         // a spinning blade on a stand; its "Blade" part can be rotated
        Wall,        // a block wall (an obstacle)
        Chest,       // a treasure chest; its "Lid" part opens about X
        GiftBox,
        Platform, // a round pad to stand on
        Coin,
    };

    static GameObject* Build(ArtKit& kit, Kind kind, Transform* parent = nullptr, uint32_t variant = 0);

    // A road tile `length` metres long (z from -length/2 to length/2) with enough
    // segments to bend along a spline, as the source of a SplineMesh.
    static std::shared_ptr<Mesh> RoadTile(ArtKit& kit, const RoadLook& look = {}, float length = 2.0f);
    // The same tile in two meshes, for a road whose surface takes its colour from its
    // material: `surface` is the top in white and the sides in kRoadSideShade grey (so a
    // tint colours the top and darkens the sides), `trim` the kerbs and lane marks in
    // their own colours. `look.surface` and `look.side` are not used.
    struct RoadTileParts {
        std::shared_ptr<Mesh> surface, trim;
    };
    static constexpr float kRoadSideShade = 0.7f;
    static RoadTileParts RoadTileSplit(ArtKit& kit, const RoadLook& look = {}, float length = 2.0f);
    // A straight road from z = 0 to z = length.
    static GameObject* BuildRoad(ArtKit& kit, float length, const RoadLook& look = {},
                                 Transform* parent = nullptr);
    // A pile of `bills` banknotes (1..12).
    static GameObject* BuildMoneyPile(ArtKit& kit, int bills, Transform* parent = nullptr);
    // A golden key standing upright.
    static GameObject* BuildKey(ArtKit& kit, Transform* parent = nullptr);
    // Two posts, a beam and a see-through panel with a label ("Label").
    static GameObject* BuildGate(ArtKit& kit, const GateLook& look, Transform* parent = nullptr);
    // A factory machine: body, input funnel, output chute, control panel and chimney.
    static GameObject* BuildMachine(ArtKit& kit, const MachineLook& look, Transform* parent = nullptr);
    // A conveyor belt `length` metres long along +Z.
    static GameObject* BuildConveyor(ArtKit& kit, float length, Transform* parent = nullptr);
};

} // namespace engine
