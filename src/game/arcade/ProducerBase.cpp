/*
 * Runs a machine's cycle from waiting inputs to a stored product. Produce starts it when the
 * machine is idle, has enough inputs and has output room; the inputs fly in, the animation plays,
 * and its events call back through OnAnimationEvent to make the product, hand it over and try the
 * next cycle. _isProducing keeps cycles from overlapping. Awake builds the preference keys and
 * must run before Start, which restores both stacks from the counts saved whenever a stack
 * changes.
 */
#include "game/arcade/ProducerBase.h"

#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableStackPoint.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableManager;
using Collectables::CollectableType;

std::string ProducerBase::Key(std::string_view suffix) const {
    // The object's name is part of the key, so machines need distinct names, and renaming one
    // leaves its stored counts behind.
    std::string key = gameObject()->name();
    key += suffix;
    return key;
}

void ProducerBase::Awake() {
    _sampleKey = Key(PlayerPrefKeys::Sample);
    _itemCountKey = Key(PlayerPrefKeys::ItemCount);
    _modelKey = Key(PlayerPrefKeys::Model);
    if (productStackPoint)
        _outRemoved = productStackPoint->OnRemoved.Subscribe([this] {
            SetCount();
            Produce(); // room again on a full output
        });
    if (collectableStackPoint) {
        _inRemoved = collectableStackPoint->OnRemoved.Subscribe([this] { RemoveSample(); });
        _inCollected = collectableStackPoint->OnCollected.Subscribe([this] { AddSample(); });
    }
    if (animator)
        _animToken = animator->onAnimationEvent.Subscribe(
            [this](const engine::AnimationEvent& e) { OnAnimationEvent(e); });
}

void ProducerBase::Start() {
    if (collectableStackPoint)
        _inProduce = collectableStackPoint->OnCollected.Subscribe([this] { Produce(); });
    // Products come back before the samples, because CreateSample ends in Produce and its room
    // check must see the restored output. Without an output stack the maximum is 0, so a larger
    // stored count is read as 0.
    CreateProducts(StoredCount(_itemCountKey, 0, productStackPoint ? productStackPoint->maxSize : 0));
    CreateSample();
}

void ProducerBase::OnDestroy() {
    if (productStackPoint) productStackPoint->OnRemoved.Unsubscribe(_outRemoved);
    if (collectableStackPoint) {
        collectableStackPoint->OnRemoved.Unsubscribe(_inRemoved);
        collectableStackPoint->OnCollected.Unsubscribe(_inCollected);
        collectableStackPoint->OnCollected.Unsubscribe(_inProduce);
    }
    if (animator) animator->onAnimationEvent.Unsubscribe(_animToken);
    // Ends the delayed calls of Produce and FinishProduce, which are registered with this object
    // as their target.
    engine::Tweens::Kill(this);
}

void ProducerBase::OnAnimationEvent(const engine::AnimationEvent& e) {
    static constexpr int kStart = engine::Animator::StringToHash("StartProduce");
    static constexpr int kCreate = engine::Animator::StringToHash("CreateProduceItem");
    static constexpr int kMat = engine::Animator::StringToHash("ChangeMonsterMat");
    static constexpr int kReplace = engine::Animator::StringToHash("ReplaceWithRealItem");
    static constexpr int kFinish = engine::Animator::StringToHash("FinishProduce");
    if (e.functionHash == kStart)
        StartProduce();
    else if (e.functionHash == kCreate)
        CreateProduceItem();
    else if (e.functionHash == kMat)
        ChangeMonsterMat();
    else if (e.functionHash == kReplace)
        ReplaceWithRealItem();
    else if (e.functionHash == kFinish)
        FinishProduce();
}

int ProducerBase::StoredCount(const std::string& key, int fallback, int max) {
    const int stored = Prefs::GetInt(key, fallback);
    // With a maximum of 10, a stored 12 is read as 10 and a stored -3 as 0; both are logged.
    if (stored >= 0 && stored <= max) return stored;
    engine::Log::Error(
        engine::Log::Str("Invalid stored count read as ", stored < 0 ? 0 : max, ": ", key, " = ", stored));
    return stored < 0 ? 0 : max;
}

void ProducerBase::CreateSample() {
    if (!collectableStackPoint || !CollectableManager::Instance) return;
    int n =
        StoredCount(_sampleKey, collectableStackPoint->CollectableCount(), collectableStackPoint->maxSize);
    // Only the shortfall is added: 5 stored with 2 already on the stack gives 3 new samples. A
    // missing key falls back to the present count, so nothing is added, and a negative result
    // skips the loop.
    n -= collectableStackPoint->CollectableCount();
    for (int i = 0; i < n; ++i) {
        Collectable* sample = CollectableManager::Instance->Pool(CollectableType::Sample)
                                  .GetObjectFromPool(collectableStackPoint->stackPoint);
        if (!sample) break;
        sample->DisableCollider();
        collectableStackPoint->AddCollectableNoTween(sample);
    }
    Produce();
}

void ProducerBase::ConsumeInput(Collectable* item, float delay) {
    item->StopMoves();
    // Counted from here until the flight completes, so an input still waiting out its delay is
    // included.
    ++_inFlight;
    engine::Vector3 target = emitPoint ? emitPoint->position() : transform()->position();
    engine::Tweens::MoveTo(item->transform(), target, collectableMoveDuration)
        .SetDelay(delay)
        .OnComplete([this, item] {
            --_inFlight;
            if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(item, true);
        });
}

bool ProducerBase::HasOutputSpace() const {
    return !productStackPoint || productStackPoint->HasSpace();
}

void ProducerBase::PlayProduce() {
    if (animator) animator->Play("Produce", 0, 0.0f);
}

void ProducerBase::Produce() {
    // Produce is called from many places and may be called at any time; when a condition fails it
    // changes nothing and relies on a later event to try again.
    if (_isProducing || !collectableStackPoint ||
        collectableStackPoint->CollectableCount() < collectableNeededForProduction || !HasOutputSpace())
        return;
    // Set before the inputs are taken, so a Produce call arriving during the removals or the
    // flight returns at once.
    _isProducing = true;
    for (int i = 0; i < collectableNeededForProduction; ++i)
        ConsumeInput(collectableStackPoint->RemoveCollectable(),
                     collectableMoveDuration * static_cast<float>(i));
    engine::Ref<ProducerBase> self(this);
    // The animation waits for the last input to arrive. With 3 inputs and a move of 0.5 s they
    // leave at 0, 0.5 and 1.0 s, and the call fires at 1.5 s.
    engine::Tweens::DelayedCall(
        collectableMoveDuration * static_cast<float>(collectableNeededForProduction),
        [self] {
            if (ProducerBase* p = self.Get()) p->PlayProduce();
        },
        true)
        .SetTarget(this);
}

void ProducerBase::ReplaceWithRealItem() {
    _isProducing = false;
    Collectable* item = _realItem;
    // Cleared before the handover, so a repeated event finds no product and cannot put the same
    // item on the output twice.
    _realItem = nullptr;
    if (!item) return;
    item->transform()->SetParent(transform(), true);
    // A machine starts only with room on its output, so the product always has a slot.
    if (productStackPoint && !productStackPoint->AddCollectable(item))
        productStackPoint->AddCollectableNoTween(item);
    SetCount();
}

void ProducerBase::FinishProduce() {
    engine::Ref<ProducerBase> self(this);
    // Trying again here keeps the machine running while inputs are waiting, without a new drop to
    // trigger it.
    engine::Tweens::DelayedCall(
        0.1f,
        [self] {
            if (ProducerBase* p = self.Get()) {
                p->_isProducing = false;
                p->Produce();
            }
        },
        true)
        .SetTarget(this);
}

void ProducerBase::UpdateProductionSpeed(int level) {
    if (level < 0) level = 0;
    if (!animator) return;
    animator->SetFloat("Speed", 1.0f + 0.1f * static_cast<float>(level));
    // The speed applies at once, but the upgrade clip is left out during a cycle: it would replace
    // the produce clip, whose events hand over the product and release _isProducing. Level 3 gives
    // a speed of 1.3.
    if (!_isProducing) animator->Play("Upgrade", 0, 0.0f);
}

void ProducerBase::AddSample() {
    // Stores the stack's actual count rather than adding one, which is why removal can use the
    // same method and repeated calls do no harm.
    if (collectableStackPoint) Prefs::SetInt(_sampleKey, collectableStackPoint->CollectableCount());
}

void ProducerBase::RemoveSample() {
    AddSample();
}

void ProducerBase::SetCount() {
    if (productStackPoint) Prefs::SetInt(_itemCountKey, productStackPoint->CollectableCount());
}

} // namespace Game
