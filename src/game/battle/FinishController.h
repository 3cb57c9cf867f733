#pragma once
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

// The finish stage of a level: arena, hands, fight and result.
class FinishController : public engine::Component {
public:
    // Raised when the battle is won, with the number of lanes won (3 on a boss level).
    static inline engine::Event<int> OnBattleFinished;
};

} // namespace Game
