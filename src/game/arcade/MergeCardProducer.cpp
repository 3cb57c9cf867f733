/*
 * Pairs one card with one figure and turns them into a merged card. Produce starts only when both
 * input stacks hold something and the output has room; it takes one item from each, copies their
 * levels and starts a single timed tween. That tween drives Travel, which places both items on
 * their roads, and ends in EndTravel, which returns them to their pools. CreateProduceItem works
 * from the copied levels, so it does not need the two inputs any more. The figure stack's events
 * also keep its count in Prefs, from which CreateSample can refill it.
 */
#include "game/arcade/MergeCardProducer.h"

#include "game/arcade/CardProducer.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleCardMerged.h"
#include "game/arcade/IdleMonster.h"
#include "game/arcade/ModelProducer.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

void MergeCardProducer::Awake() {
    ProducerBase::Awake();
    if (collectableStackPointModel) {
        _modelCollected = collectableStackPointModel->OnCollected.Subscribe([this] { AddModel(); });
        _modelRemoved = collectableStackPointModel->OnRemoved.Subscribe([this] { RemoveModel(); });
    }
}

void MergeCardProducer::Start() {
    ProducerBase::Start();
    // A second subscription to the same event as in Awake, with its own token: one handler stores
    // the count, while this one tries production because the new figure may complete a pair.
    if (collectableStackPointModel)
        _modelProduce = collectableStackPointModel->OnCollected.Subscribe([this] { Produce(); });
}

void MergeCardProducer::OnDestroy() {
    if (collectableStackPointModel) {
        collectableStackPointModel->OnCollected.Unsubscribe(_modelCollected);
        collectableStackPointModel->OnRemoved.Unsubscribe(_modelRemoved);
        collectableStackPointModel->OnCollected.Unsubscribe(_modelProduce);
    }
    ProducerBase::OnDestroy();
}

void MergeCardProducer::CreateSample() {
    auto* manager = CollectableManager::Instance;
    if (!manager) return;
    // Adds only the difference between the stored count and what the stack already holds: 6 stored
    // with 2 present adds 4, and zero or a negative difference adds nothing. A pool that returns
    // null ends the refill early.
    auto restore = [&](CollectableStackPoint* stack, const std::string& key, CollectableType type) {
        if (!stack) return;
        int n = StoredCount(key, stack->CollectableCount(), stack->maxSize) - stack->CollectableCount();
        for (int i = 0; i < n; ++i) {
            Collectables::Collectable* item = manager->Pool(type).GetObjectFromPool(stack->stackPoint);
            if (!item) break;
            if (auto* card = dynamic_cast<IdleCard*>(item))
                card->SetLevel(cardProducer ? cardProducer->level : 0);
            if (auto* figure = dynamic_cast<IdleMonster*>(item)) {
                figure->SetLevel(modelProducer ? modelProducer->level : 0);
                // SetLevel changes only the mesh, and a pooled figure may still wear the raw
                // material from an earlier use, so the finished one is set explicitly.
                figure->ChangeMat();
            }
            item->DisableCollider();
            stack->AddCollectableNoTween(item);
        }
    };
    restore(collectableStackPoint, _sampleKey, CollectableType::Card);
    restore(collectableStackPointModel, _modelKey, CollectableType::Monster);
    // The refilled stacks may already hold a complete pair, which can start without waiting for
    // another delivery.
    Produce();
}

void MergeCardProducer::AddModel() {
    // Stores the whole current count rather than a step up or down, which is why RemoveModel can
    // simply call this too.
    if (collectableStackPointModel) Prefs::SetInt(_modelKey, collectableStackPointModel->CollectableCount());
}

int MergeCardProducer::GetIdleMonsterLevel() const {
    // After EndTravel has cleared the pointer, the level copied in Produce still answers for the
    // last figure taken.
    return _IdleMonster ? _IdleMonster->level : _mergedFigureLevel;
}

void MergeCardProducer::Produce() {
    if (_isProducing || !collectableStackPoint || !collectableStackPointModel ||
        collectableStackPoint->CollectableCount() == 0 ||
        collectableStackPointModel->CollectableCount() == 0 || !HasOutputSpace())
        return;
    _isProducing = true;
    _IdleCard = dynamic_cast<IdleCard*>(collectableStackPoint->RemoveCollectable());
    _IdleMonster = dynamic_cast<IdleMonster*>(collectableStackPointModel->RemoveCollectable());
    // Levels are copied while the items are still held, because EndTravel hands both back to their
    // pools before the merged card may need them.
    _mergedCardLevel = _IdleCard ? _IdleCard->level : 0;
    _mergedFigureLevel = _IdleMonster ? _IdleMonster->level : 0;
    for (Collectables::Collectable* c : {static_cast<Collectables::Collectable*>(_IdleCard),
                                         static_cast<Collectables::Collectable*>(_IdleMonster)})
        if (c) {
            c->StopMoves();
            // Counted once per item actually taken; EndTravel takes off the same number, so a
            // failed cast must be skipped in both places.
            ++_inFlight;
        }
    if (_IdleMonster && modelRoad) {
        engine::SplineSample s = modelRoad->Evaluate(0.0);
        engine::Tweens::MoveTo(_IdleMonster->transform(), s.position, kToRoadSeconds);
        engine::Tweens::RotateTo(_IdleMonster->transform(), s.rotation, kToRoadSeconds);
    }
    engine::Ref<MergeCardProducer> self(this);
    // Travel starts after kToRoadSeconds, just as the figure reaches its road. With a
    // collectableMoveDuration of 1, EndTravel comes 1.25 seconds after this point. The tween runs
    // even when a road is missing, so the inputs are still returned.
    engine::Tweens::Value(0.0f, 1.0f, collectableMoveDuration,
                          [self](float t) {
                              if (MergeCardProducer* p = self.Get()) p->Travel(t);
                          })
        .SetEase(engine::Ease::Linear)
        .SetDelay(kToRoadSeconds)
        .SetTarget(this)
        .OnComplete([self] {
            if (MergeCardProducer* p = self.Get()) p->EndTravel();
        });
    PlayProduce();
}

void MergeCardProducer::Travel(float t) {
    // Each item needs both itself and its road; one without a road stays where it is while the
    // other travels.
    if (_IdleMonster && modelRoad) {
        engine::SplineSample s = modelRoad->Evaluate(t);
        _IdleMonster->transform()->SetPositionAndRotation(s.position, s.rotation);
    }
    if (_IdleCard && cardRoad) {
        engine::SplineSample s = cardRoad->Evaluate(t);
        _IdleCard->transform()->SetPositionAndRotation(s.position, s.rotation);
    }
}

void MergeCardProducer::EndTravel() {
    // The two inputs have gone into the machine: back to their pools.
    for (Collectables::Collectable* c : {static_cast<Collectables::Collectable*>(_IdleCard),
                                         static_cast<Collectables::Collectable*>(_IdleMonster)})
        if (c) {
            --_inFlight;
            if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(c, true);
        }
    // Cleared so that a later Travel or EndTravel cannot touch items that now belong to the pool.
    _IdleCard = nullptr;
    _IdleMonster = nullptr;
}

void MergeCardProducer::CreateProduceItem() {
    if (!CollectableManager::Instance) return;
    auto* merged =
        dynamic_cast<IdleCardMerged*>(CollectableManager::Instance->Pool(CollectableType::CardMerged)
                                          .GetObjectFromPool(replacedItem ? replacedItem : transform()));
    if (!merged) return;
    merged->transform()->SetLocalPositionAndRotation({}, engine::Quaternion::identity());
    // Card level 2 with figure level 1 gives 2 + 3 x 1 = 5. The result identifies one pair only
    // while card levels stay within 0 to 2.
    merged->level = _mergedCardLevel + 3 * _mergedFigureLevel;
    // Returns a pointer to the nearest valid entry, or null for an empty list: index 4 in a list
    // of three gives entry 2. The deduced return type lets it serve both names and meshes.
    auto at = [](const auto& list, int i) -> decltype(&list[0]) {
        if (list.empty()) return nullptr;
        i = i < 0 ? 0 : (i >= static_cast<int>(list.size()) ? static_cast<int>(list.size()) - 1 : i);
        return &list[static_cast<size_t>(i)];
    };
    if (const auto* n = at(names, _mergedFigureLevel)) merged->UpdateName(*n);
    const auto* b = at(backs, _mergedCardLevel);
    const auto* f = at(fronts, _mergedFigureLevel);
    // A null passed here makes SetIcon keep the mesh that the pooled card already has.
    merged->SetIcon(b ? *b : nullptr, f ? *f : nullptr);
    merged->DisableCollider();
    _realItem = merged;
    OnProduced.Raise(CollectableType::CardMerged);
}

} // namespace Game
