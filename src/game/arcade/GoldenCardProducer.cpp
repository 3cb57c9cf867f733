/*
 * Turns merged cards from the input stack into golden copies, a limited number per activation.
 * ActivateProduction sets the remaining count and schedules Produce, which takes a card, copies
 * its look and sends it along the road until EndTravel returns it to the pool. CreateProduceItem
 * builds the golden card from the copied values, not from the card itself. SetPercent and
 * ActivateProduction share the animator's speed, so the second has to undo the freeze left by the
 * first.
 */
#include "game/arcade/GoldenCardProducer.h"

#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/IdleCardMerged.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

void GoldenCardProducer::Produce() {
    if (_isProducing || !isActive) return;
    // _producedCount holds what is left, not what was made. The machine therefore switches off one
    // call late: after 5 products the count is 0, and the next Produce call that gets here raises
    // OnDeactivate.
    if (_producedCount <= 0) {
        isActive = false;
        OnDeactivate.Raise();
        return;
    }
    if (!collectableStackPoint || collectableStackPoint->CollectableCount() == 0 || !HasOutputSpace()) return;
    _isProducing = true;
    _IdleCard = dynamic_cast<IdleCardMerged*>(collectableStackPoint->RemoveCollectable());
    --_producedCount;
    if (_IdleCard) {
        // Copied now because EndTravel gives the card back to its pool and clears the pointer.
        _copyLevel = _IdleCard->level;
        _copyFront = _IdleCard->front ? _IdleCard->front->mesh : nullptr;
        _copyName = _IdleCard->name ? _IdleCard->name->text() : std::string();
        _IdleCard->StopMoves();
        ++_inFlight;
        engine::Transform* t = _IdleCard->transform();
        if (cardRoad) {
            engine::SplineSample start = cardRoad->Evaluate(0.0);
            engine::Tweens::MoveTo(t, start.position, 0.25f);
            engine::Ref<GoldenCardProducer> self(this);
            engine::SplineComputer* road = cardRoad;
            // The 0.25 delay equals the length of the move to the road's start, so the two tweens
            // follow each other instead of both writing the position.
            engine::Tweens::Value(0.0f, 1.0f, collectableMoveDuration,
                                  [t, road](float v) { t->SetPosition(road->EvaluatePosition(v)); })
                .SetEase(engine::Ease::Linear)
                .SetDelay(0.25f)
                .SetTarget(t)
                .OnComplete([self] {
                    if (GoldenCardProducer* p = self.Get()) p->EndTravel();
                });
        } else {
            EndTravel();
        }
    }
    PlayProduce();
}

void GoldenCardProducer::EndTravel() {
    if (!_IdleCard) return;
    --_inFlight;
    if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(_IdleCard, true);
    _IdleCard = nullptr;
}

void GoldenCardProducer::CreateProduceItem() {
    if (!CollectableManager::Instance) return;
    auto* golden =
        dynamic_cast<IdleCardMerged*>(CollectableManager::Instance->Pool(CollectableType::GoldenCard)
                                          .GetObjectFromPool(replacedItem ? replacedItem : transform()));
    if (!golden) return;
    golden->transform()->SetLocalPositionAndRotation({}, engine::Quaternion::identity());
    golden->level = _copyLevel;
    golden->UpdateName(_copyName);
    golden->SetIcon(goldenSprite, _copyFront);
    golden->DisableCollider();
    _realItem = golden;
    OnProduced.Raise(CollectableType::GoldenCard);
}

void GoldenCardProducer::ActivateProduction() {
    isActive = true;
    _producedCount = kProductsPerActivation;
    if (animator) {
        // SetPercent leaves the speed at 0, and the Activate animation could not advance until it
        // is 1 again.
        animator->speed = 1.0f;
        animator->SetTrigger("Activate");
    }
    engine::Ref<GoldenCardProducer> self(this);
    engine::Tweens::DelayedCall(0.5f, [self] {
        if (GoldenCardProducer* p = self.Get()) p->Produce();
    }).SetTarget(this);
}

void GoldenCardProducer::SetPercent(float percent) {
    if (!animator) return;
    animator->Play("Open", 0, percent);
    animator->speed = 0.0f;
}

} // namespace Game
