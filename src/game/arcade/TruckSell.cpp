/*
 * Replaces the plain sale of SellArea with loading a truck: the item takes a slot on the card or
 * monster stack, and its price, which depends on its level, is paid when it lands. Timing, item
 * choice and coin payment stay with the base class. Sold items remain on the load until the
 * controller's finish event calls ResetSell, which settles unfinished landings and empties both
 * stacks.
 */
#include "game/arcade/TruckSell.h"

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleCardMerged.h"
#include "game/arcade/IdleMonster.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableType;

namespace {
// Clamps the level into the list: with 3 prices, level 5 reads the last and level -1 the first. An
// empty list gives a price of 1.
int At(const std::vector<int>& list, int i) {
    if (list.empty()) return 1;
    if (i < 0) i = 0;
    if (i >= static_cast<int>(list.size())) i = static_cast<int>(list.size()) - 1;
    return list[static_cast<size_t>(i)];
}
} // namespace

void TruckSell::Awake() {
    _finished = ArcadeIdleController::OnFinished.Subscribe([this] { ResetSell(); });
}

void TruckSell::OnDestroy() {
    ArcadeIdleController::OnFinished.Unsubscribe(_finished);
    // The base still has to end this object's tweens and save the area's record.
    SellArea::OnDestroy();
}

int TruckSell::GetCollectablePrice(const Collectable* item) const {
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    // The kind decides the cast, so an item's collectableType must match its real class; Card must
    // be an IdleCard, and both merged kinds an IdleCardMerged.
    switch (item->collectableType) {
    case CollectableType::Card:
        return At(s.cardPrices, static_cast<const IdleCard*>(item)->level);
    case CollectableType::Monster:
        return At(s.monsterPrices, static_cast<const IdleMonster*>(item)->level);
    case CollectableType::CardMerged:
        return At(s.mergePrices, static_cast<const IdleCardMerged*>(item)->level);
    case CollectableType::GoldenCard:
        return 2 * At(s.mergePrices, static_cast<const IdleCardMerged*>(item)->level);
    default:
        return 1;
    }
}

// The board knows only a kind, not an item, so it shows the level 0 price; the sale itself uses
// GetCollectablePrice and may pay a different amount.
int TruckSell::PriceOf(CollectableType type) const {
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    switch (type) {
    case CollectableType::Card:
        return At(s.cardPrices, 0);
    case CollectableType::Monster:
        return At(s.monsterPrices, 0);
    case CollectableType::CardMerged:
        return At(s.mergePrices, 0);
    case CollectableType::GoldenCard:
        return 2 * At(s.mergePrices, 0);
    default:
        return 1;
    }
}

void TruckSell::Punch() {
    if (!truck) return;
    if (_tween.IsActive()) {
        // A punch cut short would leave the truck at an in-between scale, and the next one would
        // start from there.
        truck->SetLocalScale(engine::Vector3::one());
        _tween.Kill();
    }
    _tween = engine::Tweens::PunchScale(truck, {0.01f, 0.01f, 0.03f}, 1.0f, 7, 1.0f);
}

void TruckSell::GetItem(Collectable* item) {
    CollectableStackPoint* stack =
        item->collectableType == CollectableType::Monster ? sellCollectPointMonster : sellCollectPointCard;
    engine::Vector3 slot;
    // The stack reserves the place and returns the slot before anything is announced or paid.
    if (!stack || !stack->AddCollectable(item, slot)) {
        // A full load: the item goes back on the player rather than vanishing unpaid.
        if (_playerCarrier) _playerCarrier->AddCollectable(item);
        return;
    }
    OnSell.Raise();
    engine::Ref<TruckSell> self(this);
    engine::Tweens::DelayedCall(
        kPunchDelay,
        [self] {
            if (TruckSell* t = self.Get()) t->Punch();
        },
        true)
        .SetTarget(this);
    item->StopMoves();
    // Fixed at the moment of sale, so the landing callback needs only the number and not the item.
    int price = GetCollectablePrice(item);
    item->ArcMoveTo(slot, &yCurve, kLandSeconds);
    item->tween.OnComplete([self, price] {
        if (TruckSell* t = self.Get()) t->Pay(price);
    });
    engine::Tweens::LocalRotateTo(item->transform(), engine::Quaternion::identity(), 0.65f);
}

void TruckSell::ResetSell() {
    // Items still landing are paid for first, then the load is emptied for the next visit.
    for (CollectableStackPoint* stack : {sellCollectPointCard, sellCollectPointMonster})
        if (stack)
            for (Collectable* item : stack->collectables())
                if (item->tween.IsActive()) {
                    // Stopped before paying, so the landing cannot pay for the same item a second
                    // time.
                    item->tween.Kill();
                    Pay(GetCollectablePrice(item));
                }
    // Emptied only now, because the loop above reads the items from these stacks.
    if (sellCollectPointCard) sellCollectPointCard->Clear();
    if (sellCollectPointMonster) sellCollectPointMonster->Clear();
}

} // namespace Game
