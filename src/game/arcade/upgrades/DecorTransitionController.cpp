/*
 * Drives a dissolve material's cutoff from the paid share of a price. FadeIn turns a share into a
 * target cutoff and tweens there from the current value; a full share adds a closing shake, spin
 * and particles. The material itself holds the progress, so a new call goes on from wherever the
 * last one stopped. Tween callbacks hold a Ref and look the component up again, since it may be
 * gone when they fire.
 */
#include "game/arcade/upgrades/DecorTransitionController.h"

#include <cmath>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Game {

namespace {
int CutoffId() {
    static const int id = engine::Material::PropertyToID("_Cutoff");
    return id;
}
} // namespace

void DecorTransitionController::Awake() {
    if (autoCalculateCutOff) {
        cutOffStart = 0.0f;
        cutOffEnd = 1.0f;
    }
    // Starting hidden makes the first FadeIn grow from cutOffStart and not from whatever value the
    // material was left at.
    SetCutoff(cutOffStart);
}

void DecorTransitionController::OnDestroy() {
    _tween.Kill();
    _shakeTween.Kill();
    engine::Tweens::Kill(transform());
}

float DecorTransitionController::cutoff() const {
    return material ? material->GetFloat(CutoffId()) : cutOffStart;
}

void DecorTransitionController::SetCutoff(float v) {
    if (material) material->SetFloat(CutoffId(), v);
}

// With the range 0 to 1, a share of 0.5 met at cutoff 0.25 tweens from 0.25 to 0.5 in one second.
// A difference under 0.01 returns early, so repeated calls for a whole decoration don't replay the
// effects.
void DecorTransitionController::FadeIn(float percent) {
    float target = cutOffStart + (cutOffEnd - cutOffStart) * percent;
    float from = cutoff();
    if (std::fabs(from - target) < 0.01f) return;
    engine::Transform* t = transform();
    _startRotation = t->localRotation();
    // Calls may come faster than a shake ends, so a running one is left alone; a new one starts
    // from scale one so that leftovers don't add up.
    if (!_shakeTween.IsActive()) {
        engine::Tweens::Kill(t);
        t->SetLocalScale(engine::Vector3::one());
        _shakeTween = engine::Tweens::ShakeScale(t, 0.99f, 0.1f, 9, 20.0f, false);
    }
    _tween.Kill();
    engine::Ref<DecorTransitionController> self(this);
    _tween = engine::Tweens::Value(from, target, kRevealSeconds,
                                   [self](float v) {
                                       if (DecorTransitionController* d = self.Get()) d->SetCutoff(v);
                                   })
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(this);
    if (percent < 1.0f) return;
    _tween.OnComplete([self] {
        DecorTransitionController* d = self.Get();
        if (!d) return;
        engine::Transform* tr = d->transform();
        engine::Tweens::Kill(tr);
        tr->SetLocalScale(engine::Vector3::one());
        d->_shakeTween = engine::Tweens::ShakeScale(tr, 0.25f, 0.2f, 10, 90.0f, true);
        tr->SetLocalRotation(d->_startRotation);
        // The turn is applied on top of the stored rotation, so 360 degrees ends where it began.
        // Targeting the transform lets Kill(transform()) stop it.
        engine::Tweens::Value(0.0f, 360.0f, 0.5f, [self](float deg) {
            if (DecorTransitionController* dd = self.Get())
                dd->transform()->SetLocalRotation(dd->_startRotation *
                                                  engine::Quaternion::Euler(0.0f, deg, 0.0f));
        }).SetTarget(tr);
        if (d->unlockParticle) d->unlockParticle->Play();
    });
}

void DecorTransitionController::FadeOut() {
    if (!material) return;
    _tween.Kill();
    SetCutoff(cutOffEnd);
    engine::Ref<DecorTransitionController> self(this);
    _tween = engine::Tweens::Value(cutOffEnd, cutOffStart, kRevealSeconds, [self](float v) {
                 if (DecorTransitionController* d = self.Get()) d->SetCutoff(v);
             }).SetTarget(this);
}

} // namespace Game
