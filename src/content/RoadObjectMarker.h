#pragma once
// Stands on a road object of a stage (card slot, tutorial zone, mystery gate,
// money platform, upgradable stand, roadside attacker, speed area, obstacle)
// and keeps the object's designed data for the component that gives it its
// behaviour.
#include "content/StageTemplate.h"
#include "platform/core/Component.h"

namespace Game {

class RoadObjectMarker : public engine::Component {
public:
    StageObject data;
};

} // namespace Game
