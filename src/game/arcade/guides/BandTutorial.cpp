/*
 * Hides the hint object once its building site is built, whether that happened before Awake or
 * comes later.
 */
#include "game/arcade/guides/BandTutorial.h"

#include "game/arcade/sites/BuildableArea.h"
#include "platform/core/GameObject.h"

namespace Game {

void BandTutorial::Awake() {
    if (!buildableArea) return;
    _site = buildableArea;
    _unlocked = buildableArea->OnUnlock.Subscribe([this] { TurnOff(); });
    if (buildableArea->isCreated) TurnOff();
}

void BandTutorial::OnDestroy() {
    // The site may be destroyed first, so it is reached through the ref.
    if (BuildableArea* site = _site.Get()) site->OnUnlock.Unsubscribe(_unlocked);
}

void BandTutorial::TurnOff() {
    gameObject()->SetActive(false);
}

} // namespace Game
