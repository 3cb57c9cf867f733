/*
 * Times the player's stay on a pad and reports the panel's opening and closing by pad id. Entering
 * arms a countdown, Update runs it down and opens the panel, and leaving or disabling the pad
 * disarms it. The pad's types are announced once, by the delayed call or by an opening that comes
 * sooner.
 */
#include "game/arcade/upgrades/PlayerUpgradeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Game {

void PlayerUpgradeArea::Start() {
    engine::Ref<PlayerUpgradeArea> self(this);
    engine::Tweens::DelayedCall(
        kAnnounceSeconds,
        [self] {
            if (PlayerUpgradeArea* a = self.Get()) a->Announce();
        },
        true)
        .SetTarget(this);
}

void PlayerUpgradeArea::Announce() {
    if (_announced) return;
    _announced = true;
    OnAreaCreated.Raise(upgradeTypes, id);
}

void PlayerUpgradeArea::OnDestroy() {
    engine::Tweens::Kill(this);
}

void PlayerUpgradeArea::OnDisable() {
    // A pad switched off under the player (the mode ends) closes its panel.
    if (_open) OnPanelStateChanged.Raise(false, id);
    _open = false;
    _isActive = false;
}

void PlayerUpgradeArea::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    // Each entry starts the wait afresh, so short visits don't add up.
    _time = kOpenSeconds;
}

void PlayerUpgradeArea::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    OnPanelStateChanged.Raise(false, id);
    _open = false;
    _isActive = false;
}

void PlayerUpgradeArea::Update() {
    // After the opening _time stays at or below zero, so the panel opens once per visit.
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time > 0.0f) return;
    // The rows must exist before the panel opens on them.
    Announce();
    _open = true;
    if (particleSystem) particleSystem->Play();
    OnPanelStateChanged.Raise(true, id);
}

} // namespace Game
