/*
 * Decides once whether the obstacle group stays, at wake-up if the remote settings are already in
 * and otherwise when they arrive.
 */
#include "game/runner/ObstacleController.h"

#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"

namespace Game {

void ObstacleController::Awake() {
    if (RemoteConfig::isInit) {
        Check(true);
    } else {
        _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool ok) { Check(ok); });
        _subscribed = true;
    }
}

void ObstacleController::OnDestroy() {
    if (_subscribed) RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
}

void ObstacleController::Check(bool) {
    // The setting itself is read, not the argument, and the group is only ever switched off here,
    // never back on.
    if (!RemoteConfigValues::isObstacleEnabled && parent) parent->SetActive(false);
}

} // namespace Game
