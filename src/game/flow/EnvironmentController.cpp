/*
 * Colours the sky, fog, road, ground and obstacles for one arena at a time. Each level build calls
 * UpdateEnvironment, which takes the arena from the level map or the saved index and passes it to
 * Apply; the end of the remote configuration calls Check, which falls back to the default look
 * when environments are off. Both paths end in Dress.
 */
#include "game/flow/EnvironmentController.h"

#include "common/ColorController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace Game {

namespace {
void Dress(const EnvironmentController& e, const EnvironmentController::Arena& a, bool fog) {
    if (e.colorController) e.colorController->SetRoadColor(a.road);
    if (e.groundMaterial) e.groundMaterial->SetColor(a.ground);
    if (e.obstacleMaterial) e.obstacleMaterial->SetColor(a.obstacle);
    engine::RenderWorld* rw = engine::RenderWorld::Get();
    if (!rw) return;
    engine::RenderSettings& s = rw->settings;
    s.skyTopColor = a.sky;
    // The horizon lies 0.6 of the way from sky to fog: a channel of 0 in the sky and 1 in the fog
    // gives 0.6.
    s.skyHorizonColor = engine::Color::Lerp(a.sky, a.fog, 0.6f);
    s.skyBottomColor = a.fog;
    s.fogColor = a.fog;
    s.fog = fog;
}
} // namespace

void EnvironmentController::Awake() {
    _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool) { Check(); });
}

void EnvironmentController::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
}

void EnvironmentController::Check() {
    if (!RemoteConfigValues::isEnvironmentEnabled) ApplyDefaults();
}

void EnvironmentController::ApplyDefaults() {
    Dress(*this, defaultArena, false);
}

void EnvironmentController::Apply(int index) {
    if (arenas.empty()) return;
    const int n = static_cast<int>(arenas.size());
    // The second remainder brings negatives into range: with 4 arenas, -1 gives (-1 + 4) % 4 = 3.
    Dress(*this, arenas[static_cast<size_t>(((index % n) + n) % n)], true);
}

void EnvironmentController::UpdateEnvironment() {
    const LevelData* level = levelController ? levelController->activeLevelData : nullptr;
    const int* mapped = level ? levelsToUnlockArenas.Find(level->levelID) : nullptr;
    // Saved so that later levels without an entry keep this arena.
    if (mapped) PlayerPrefKeys::SetArenaIndex(*mapped);
    const int arena = mapped ? *mapped : PlayerPrefKeys::GetArenaIndex();
    if (arenas.empty()) return;
    const int n = static_cast<int>(arenas.size());
    const int index = ((arena % n) + n) % n;
    if (index == _lastIndex) return;
    if (RemoteConfigValues::isEnvironmentEnabled) {
        _lastIndex = index;
        Apply(index);
    } else {
        // No wrapped index equals -1, so the next update with environments on repaints.
        _lastIndex = -1;
        OnRoadMeshChanged.Raise(0);
    }
}

} // namespace Game
