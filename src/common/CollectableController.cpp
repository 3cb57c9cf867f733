/*
 * Scales a pickup's amount by the remote settings, and switches its parts off when it is taken and
 * on again for reuse. The collect methods turn off the collider and hide the visible child, and
 * differ in the glow and effects they handle. ResetData reverses the collider and visibility
 * changes.
 */
#include "common/CollectableController.h"

#include "common/ParticlePoolController.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace Game {

void CollectableController::Start() {
    // The event may have fired before this object started, so finished settings are applied
    // directly instead of waiting for it.
    if (RemoteConfig::isInit)
        SetRemoteValues(true);
    else
        _remoteToken =
            RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool ok) { SetRemoteValues(ok); });
}

void CollectableController::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
}

void CollectableController::SetRemoteValues(bool) {
    if (amount < 0) {
        SetBadCollectableStyle();
        amount = kBadAmount;
        return;
    }
    // Multiplies in place, so a second call would compound. The cast drops the fraction: 15 at 1.5
    // gives 22.
    amount = static_cast<int>(static_cast<float>(amount) * RemoteConfigValues::collectableMultiplier);
}

void CollectableController::CheckQuality(int quality) {
    if (autoAnimation) autoAnimation->SetEnabled(quality > 0);
}

void CollectableController::SetBadCollectableStyle() {
    // With the pointer cleared, Hide and ResetData pass over the visible part of a bad pile.
    collectable = nullptr;
    gameObject()->SetActive(false);
}

void CollectableController::Hide() {
    if (collectable) collectable->gameObject()->SetActive(false);
}

void CollectableController::CollectNoAnim() {
    if (colllider) colllider->SetEnabled(false);
    if (glowParticle) glowParticle->Stop();
    Hide();
}

void CollectableController::AnimateCollectNewVersion() {
    // The collider goes off first, so the pickup cannot be touched again while its effect plays.
    if (colllider) colllider->SetEnabled(false);
    if (glowParticle) glowParticle->Stop();
    if (effects)
        effects->PlayCollectableActivate(transform()->position() + engine::Vector3::up() * 0.5f,
                                         engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f), 1.0f, amount < 0);
    Hide();
}

void CollectableController::CollectKey() {
    if (colllider) colllider->SetEnabled(false);
    Hide();
}

void CollectableController::ResetData() {
    if (colllider) colllider->SetEnabled(true);
    if (collectable) collectable->gameObject()->SetActive(true);
    if (autoAnimation) {
        // Restarting the component starts its animation from the beginning.
        autoAnimation->SetEnabled(false);
        autoAnimation->SetEnabled(true);
    }
}

} // namespace Game
