/*
 * Buys items from the player standing in the area and pays for them in coins. TriggerEnter arms a
 * timer and remembers the carrier, Update runs the timer down, and CheckItems takes one item and
 * passes it to GetItem, which pays and puts the item away once it has landed. GetItem and PriceOf
 * are virtual, so a subclass can change the landing and the price while keeping this timing. Start
 * must run first to set the landing place, prices and list.
 */
#include "game/arcade/SellArea.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/PlayerReferenceHandler.h"
#include "game/arcade/sites/BuildableAreaSave.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableManager;
using Collectables::CollectableType;

void SellArea::Start() {
    if (!quad) quad = transform();
    const ArcadeIdleSettings& settings = CurrentArcadeSettings();
    for (const auto& [type, price] : settings.collectablePrice) {
        collectablePrice[type] = price;
        hasPrice[type] = true;
    }
    if (buildableAreaSave) requestedItems = buildableAreaSave->requestedItems;
    if (inGameResourceUI) {
        if (requestedItems.empty()) inGameResourceUI->TurnOff();
        std::vector<RequestedItem> prices;
        // Entries with nothing needed stay off the board, matching CheckItems, which does not buy
        // them.
        for (const RequestedItem& r : requestedItems)
            if (r.needed > 0) prices.push_back({r.collectableType, PriceOf(r.collectableType)});
        inGameResourceUI->SetItems(prices);
    }
}

int SellArea::PriceOf(CollectableType type) const {
    // A kind without a price yields 0: the item is still taken if requested, but Pay then produces
    // no coins.
    return hasPrice[type] ? collectablePrice[type] : 0;
}

void SellArea::OnDestroy() {
    engine::Tweens::Kill(this);
    // The record may be torn down before this area, hence the check that it is still alive.
    if (buildableAreaSave && buildableAreaSave->IsAlive()) buildableAreaSave->Save();
}

void SellArea::TriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    _time = kFirstSeconds;
    if (inGameResourceUI) inGameResourceUI->Show();
    _playerCarrier = PlayerReferenceHandler::CarrierOf(other);
}

void SellArea::TriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
    if (inGameResourceUI) inGameResourceUI->Hide(false);
    if (buildableAreaSave) buildableAreaSave->Save();
}

void SellArea::Update() {
    // A timer at or below zero is disarmed. Entering sets 0.3 s and each sale sets 0.2 s, but a
    // check that sells nothing leaves it disarmed until the player enters again.
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) CheckItems(false);
}

void SellArea::CheckItems(bool) {
    if (!_playerCarrier) return;
    // Walks from the last entry to the first; testing before decrementing keeps the unsigned index
    // valid, also for an empty list.
    for (size_t i = requestedItems.size(); i-- > 0;) {
        const RequestedItem& r = requestedItems[i];
        if (r.needed <= 0) continue;
        bool isNull = true;
        Collectable* item = _playerCarrier->RemoveCollectable(r.collectableType, isNull);
        if (isNull || !item) continue;
        GetItem(item);
        _time = kRepeatSeconds;
        // One item per check; the next sale waits for the timer just set.
        return;
    }
}

void SellArea::GetItem(Collectable* item) {
    engine::Transform* t = item->transform();
    // Keeps the world placement, so the arc starts where the item was carried.
    t->SetParent(quad, true);
    item->StopMoves();
    int price = PriceOf(item->collectableType);
    item->ArcMoveTo(engine::Vector3::zero(), &collectYCurve, kLandSeconds);
    // If the area is gone when the item lands, the callback finds no object and does nothing.
    engine::Ref<SellArea> self(this);
    // Items are pooled, never destroyed in play, so the raw pointer stays valid.
    item->tween.OnComplete([self, item, price] {
        if (SellArea* s = self.Get()) {
            s->Pay(price);
            s->PutAway(item);
        }
    });
}

void SellArea::PutAway(Collectable* item) {
    engine::Transform* t = item->transform();
    auto back = [item] {
        if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(item, true);
    };
    // The one second delay leaves the item visible before it shrinks and returns to its pool. With
    // isScaleDown off it is only turned upright and stays where it landed.
    if (isScaleDown)
        engine::Tweens::ScaleTo(t, 0.0f, 0.15f).SetDelay(1.0f).OnComplete(back);
    else
        engine::Tweens::LocalRotateTo(t, engine::Quaternion::identity(), 0.5f);
}

void SellArea::Pay(int coins) {
    if (!CollectableManager::Instance || !collectableStackPoint) return;
    for (int i = 0; i < coins; ++i) {
        Collectable* coin = CollectableManager::Instance->GetFromPool(CollectableType::Money);
        if (!coin) break;
        coin->transform()->SetParent(quad, false);
        coin->transform()->SetPosition(quad->position());
        if (!collectableStackPoint->AddCollectable(coin)) {
            // A full coin stack: the coin is credited at once rather than lost.
            CollectableManager::Instance->SendToPool(coin, true);
            ArcadePlayerCarrier::OnMoneyCollected.Raise(1);
        }
        // Counts coins credited directly as well as those placed on the stack.
        ++_coinsPaid;
    }
}

} // namespace Game
