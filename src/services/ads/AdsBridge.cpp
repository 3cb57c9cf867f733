/*
 * Finds or makes the advertising bridge of a world. The choice between the no-ad and the simulated
 * bridge happens once, when the system is first added, so a later change of GameSetting leaves the
 * bridge in place until Install swaps it.
 */
#include "services/ads/AdsBridge.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/ads/AdsBridgeSystem.h"
#include "services/ads/GameSetting.h"
#include "services/ads/NoAdsBridge.h"
#include "services/ads/SimulatedAdsBridge.h"

namespace Game {

AdsBridge& AdsBridge::Instance() {
    if (engine::World* world = engine::World::Current()) return For(*world);
    // No world runs: nothing can show, so nothing is shown.
    static NoAdsBridge none;
    return none;
}

AdsBridge& AdsBridge::For(engine::World& world) {
    if (AdsBridgeSystem* system = world.GetSystem<AdsBridgeSystem>()) return system->bridge();
    return world.AddSystem<AdsBridgeSystem>(CreateForCurrentChannel()).bridge();
}

AdsBridge& AdsBridge::Install(engine::World& world, std::unique_ptr<AdsBridge> bridge) {
    if (AdsBridgeSystem* system = world.GetSystem<AdsBridgeSystem>()) {
        // The old bridge is destroyed here, so references to it taken earlier must not be used
        // again.
        system->Replace(std::move(bridge));
        return system->bridge();
    }
    return world.AddSystem<AdsBridgeSystem>(std::move(bridge)).bridge();
}

std::unique_ptr<AdsBridge> AdsBridge::CreateForCurrentChannel() {
    const GameSetting* setting = GameSetting::Instance;
    // A missing GameSetting counts as a channel with advertisements.
    if (setting && setting->IsNoAd()) return std::make_unique<NoAdsBridge>();
    return std::make_unique<SimulatedAdsBridge>();
}

} // namespace Game
