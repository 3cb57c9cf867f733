/*
 * Ticks the bridge, when there is one, in the Input phase of each frame.
 */
#include "services/ads/AdsBridgeSystem.h"

#include "platform/core/Time.h"

namespace Game {

void AdsBridgeSystem::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Input && _bridge) _bridge->Tick(engine::Time::unscaledDeltaTime());
}

} // namespace Game
