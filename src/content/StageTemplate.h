#pragma once
// A stage piece as designed data: its road spline, its money piles and the
// objects placed on it (keys, obstacles, speed areas, card slots, tutorial
// zones and the road objects of the later game: mystery gates, money
// platforms, upgradable monster stands and roadside attackers).
#include <string>
#include <vector>

#include "game/battle/FollowerController.h"
#include "game/flow/Stage.h"
#include "platform/math/Vector3.h"
#include "platform/spline/SplineComputer.h"

namespace Game {

struct StageObject {
    enum class Kind {
        Key,
        Obstacle,
        SpeedArea,
        CardSlot,
        Tutorial,
        MysteryGate,
        MoneyPlatform,
        UpgradableStand,
        RoadsideAttacker,
    };
    enum class Side { Left, Right };

    // One step of an upgradable stand: the monster shown and the money it takes.
    struct Upgrade {
        FollowerType type = FollowerType::None;
        int cost = 0;
    };

    Kind kind = Kind::Key;
    std::string name;
    engine::Vector3 position;
    engine::Vector3 rotation; // Euler degrees
    // Extent of the object's trigger box (and its body).
    engine::Vector3 size{1.0f, 1.0f, 1.0f};

    // Obstacle: "Wall", "Barrier" or "Pillar".
    std::string shape;
    // SpeedArea.
    float speedMultiplier = 1.0f;
    // CardSlot.
    Side side = Side::Left;
    // Tutorial zone.
    std::string message;
    bool useSwipeTutorial = false;
    bool useTimeFreeze = true;
    bool negativeMoneyTutorial = false;
    float timeSlow = 0.02f;
    // MysteryGate: four prizes in wheel order.
    std::vector<FollowerType> rewards;
    float maxTurns = 2.0f;
    float turnDuration = 5.0f;
    // MoneyPlatform and RoadsideAttacker.
    FollowerType followerType = FollowerType::None;
    // MoneyPlatform.
    int cost = 0;
    float turnRate = 0.5f;
    // UpgradableStand.
    std::vector<Upgrade> followerUpgrades;

    static std::string_view KindName(Kind kind);
    static bool TryParseKind(std::string_view name, Kind& out);
};

struct StageTemplate {
    // The resource name (the file name without ".json"); loaded as "Stages/" + name.
    std::string name;
    // The designer's id of the piece (what level stage lists name it by).
    std::string id;
    bool isTurn = false;
    engine::SplineComputer::Type splineType = engine::SplineComputer::Type::Centripetal;
    // Local space; the first point is where the previous stage ends.
    std::vector<engine::Vector3> splinePoints;
    std::vector<Stage::CollectableData> collectables;
    std::vector<StageObject> objects;

    int CountOf(StageObject::Kind kind) const {
        int n = 0;
        for (const StageObject& o : objects)
            n += o.kind == kind ? 1 : 0;
        return n;
    }
    // Straight-line length of the control polygon (an estimate of the road length).
    float PolygonLength() const;
};

} // namespace Game
