/*
 * Keeps the carried items in playerCarrySave's list, whose order is the stacking order, and
 * derives each item's place from its index. Adding appends and hops the item to its slot; removing
 * from the middle lays the rest out again. Coins skip the list: they fly to the player and are
 * reported through OnMoneyCollected on arrival, while spending goes out through OnMoneySpend.
 * Capacity is rowCount * columnCount and must be recomputed whenever either changes.
 */
#include "game/arcade/ArcadePlayerCarrier.h"

#include <algorithm>

#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/flow/HapticManager.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "services/audio/AudioController.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableHolder;
using Collectables::CollectableManager;
using Collectables::CollectableType;
using engine::Vector3;

namespace {
void PlayCollectSound() {
    if (AudioController::Instance) AudioController::Instance->RequestAudio(AudioType::ArcadeCollect);
}
} // namespace

void ArcadePlayerCarrier::Awake() {
    // The configured size replaces the rowCount field, and _startRow keeps it as the base for
    // later upgrades. With 4 rows and 3 columns the capacity is 12.
    rowCount = _startRow = CurrentArcadeSettings().playerStackSize;
    _maxCollectableCount = rowCount * columnCount;
    if (!player) player = transform();
    if (ease.length() == 0) {
        // A small hop away from the player, then ever faster towards it.
        ease = engine::AnimationCurve({{0.0f, -0.05f}, {0.2f, 0.0f}, {0.6f, 0.2f}, {1.0f, 0.5f}});
    }
}

void ArcadePlayerCarrier::Start() {
    if (CollectableManager::Instance) {
        for (int i = 0; i < Collectables::kCollectableTypeCount; ++i) {
            // The deepest kind sets the column spacing, so neighbouring columns don't overlap
            // whatever they hold. Without a manager columnDistance keeps its field value.
            float depth =
                CollectableManager::Instance->GetPredefinedBounds(static_cast<CollectableType>(i)).size().z;
            _maxSize = std::max(_maxSize, depth);
        }
        columnDistance = _maxSize;
    }
    // The stack saved last time, laid out at once with the columns already spaced.
    if (playerCarrySave) playerCarrySave->RestoreStored(transform());
    // The restored items need columnDistance, so this follows the measuring above. Listeners that
    // subscribed in Awake then hear of a stack that was not empty.
    UpdateCollectables();
    if (count() > 0) OnCarryCountChanged.Raise(count());
}

int ArcadePlayerCarrier::count() const {
    return playerCarrySave ? static_cast<int>(playerCarrySave->collectables.size()) : 0;
}

bool ArcadePlayerCarrier::HasSpace() const {
    return count() < _maxCollectableCount;
}

bool ArcadePlayerCarrier::HasMoney() const {
    return ArcadeIdleCurrency::currencyAmount > 0;
}

// Slot in the player's local space: columns fill bottom to top, then continue behind. With 4 rows,
// item 5 is column 1, level 1. Its height builds on item 4's recorded localPosition, so lower
// items must be placed first. If both are 0.2 high and the offset is 0.06, it sits at 0 + 0.2 +
// 0.06 = 0.26.
Vector3 ArcadePlayerCarrier::SlotOf(int i) const {
    const auto& list = playerCarrySave->collectables;
    int rows = rowCount > 0 ? rowCount : 1;
    int column = i / rows, level = i % rows;
    Vector3 slot{0.0f, 0.0f, -columnDistance * static_cast<float>(column)};
    if (level > 0 && i > 0 && CollectableManager::Instance) {
        const Collectable* below = list[static_cast<size_t>(i - 1)];
        float hBelow = CollectableManager::Instance->GetPredefinedBounds(below->collectableType).size().y;
        float hThis =
            CollectableManager::Instance->GetPredefinedBounds(list[static_cast<size_t>(i)]->collectableType)
                .size()
                .y;
        // Boxes are centred on their origins: each sits on the one below.
        slot.y = below->localPosition.y + 0.5f * (hBelow + hThis) + collectableOffset;
    }
    return slot;
}

void ArcadePlayerCarrier::MoveCollectable(Collectable* item, int i, bool isStaticMove) {
    item->StopMoves();
    item->PlaceCollectableOn(this);
    item->DisableCollider();
    Vector3 slot = SlotOf(i);
    // The target is recorded at once, even though the hop takes time, so the next item can stack
    // on the final height and not on a moving one.
    item->localPosition = slot;
    if (isStaticMove) {
        item->transform()->SetLocalPositionAndRotation(slot, engine::Quaternion::identity());
        return;
    }
    int rows = rowCount > 0 ? rowCount : 1;
    int before = i;
    // Higher levels take longer: level 0 takes 0.3 s, level 3 takes 0.3 * 1.45 = 0.435 s.
    float time = duration * (static_cast<float>(before % rows) * 0.15f + 1.0f);
    item->HopTo(slot, 0.5f, yCurvePeakTime, time);
    engine::Tweens::LocalRotateTo(item->transform(), engine::Quaternion::identity(), time);
}

void ArcadePlayerCarrier::UpdateCollectables() {
    if (!playerCarrySave) return;
    const auto& list = playerCarrySave->collectables;
    // Ascending order matters, because SlotOf reads the position just given to the item below.
    for (size_t i = 0; i < list.size(); ++i)
        MoveCollectable(list[i], static_cast<int>(i), true);
}

// Returns whether the item was accepted. Money is taken even with a full stack, since it never
// enters the list; other kinds are refused at capacity.
bool ArcadePlayerCarrier::AddCollectable(Collectable* item) {
    if (!item || !playerCarrySave) return false;
    item->DisableCollider();
    HapticManager::Haptic(engine::HapticType::LightImpact);
    if (item->collectableType == CollectableType::Money) {
        if (moneyCollectParticle && !moneyCollectParticle->isPlaying()) moneyCollectParticle->Play();
        item->StopMoves();
        // This mark means the coin is still on its way. Both FlyCoin and the tween's completion
        // may credit it, and CreditCoin clears the mark, so whichever comes first is the one that
        // counts.
        item->placedOn = CollectableHolder::PlayerCarrier;
        ++_coinsInFlight;
        item->tween =
            engine::Tweens::Value(0.0f, 1.0f, kCoinFlightSeconds, [this, item](float t) { FlyCoin(item, t); })
                .SetEase(engine::Ease::Linear)
                .SetTarget(item->transform())
                .OnComplete([this, item] {
                    if (item->placedOn == CollectableHolder::PlayerCarrier) CreditCoin(item);
                });
        return true;
    }
    if (count() >= _maxCollectableCount) return false;
    PlayCollectSound();
    // Read before Add, the count is the index the new item will get.
    int n = count();
    playerCarrySave->Add(item);
    MoveCollectable(item, n, false);
    OnCarryCountChanged.Raise(count());
    return true;
}

// Runs on each tween update and moves the coin by the curve's value, a distance and not a
// position, so it homes in on a walking player. Negative values push it away first.
void ArcadePlayerCarrier::FlyCoin(Collectable* coin, float t) {
    if (coin->placedOn != CollectableHolder::PlayerCarrier) return;
    float e = ease.Evaluate(t);
    engine::Transform* ct = coin->transform();
    if (e > 0.25f) {
        float d = engine::Time::deltaTime();
        // Late in the flight the coin shrinks by the frame time on each axis, and the clamp stops
        // the scale from turning negative.
        Vector3 s = ct->localScale() - Vector3(d, d, d);
        ct->SetLocalScale(Vector3::Max(s, Vector3::zero()));
    }
    Vector3 target = player->position() + Vector3::up() * 0.5f;
    Vector3 from = ct->position();
    Vector3 direction = target - from;
    float remaining = direction.magnitude();
    // During the backward step the direction is multiplied by a negative e, so a slight downward y
    // makes a coin below the target rise and not dip.
    if (from.y < target.y && e < 0.0f) direction.y = -0.1f;
    direction = direction.magnitude() < 0.00001f ? Vector3::zero() : direction.normalized();
    ct->SetPosition(from + direction * e);
    // The step has covered the distance measured before the move, for example 0.4 against 0.3
    // left, so the coin has arrived before the tween ends.
    if (e > remaining) CreditCoin(coin);
}

void ArcadePlayerCarrier::CreditCoin(Collectable* coin) {
    --_coinsInFlight;
    // Clearing the mark before pooling makes any later callback of this flight do nothing.
    coin->placedOn = CollectableHolder::None;
    if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(coin, true);
    OnMoneyCollected.Raise(1);
}

// Takes the item of this kind nearest the top. isNull starts true and turns false on success; a
// null return without a match leaves the stack untouched.
Collectable* ArcadePlayerCarrier::RemoveCollectable(CollectableType kind, bool& isNull) {
    isNull = true;
    if (kind == CollectableType::Money) return SendMoney(isNull);
    if (!playerCarrySave) return nullptr;
    const auto& list = playerCarrySave->collectables;
    Collectable* found = nullptr;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->collectableType == kind) {
            found = list[i];
            break;
        }
    if (!found) return nullptr;
    playerCarrySave->Remove(found);
    // Items above the gap still have their old slots, so the whole stack is laid out again.
    UpdateCollectables();
    isNull = false;
    OnCarryCountChanged.Raise(count());
    PlayCollectSound();
    return found;
}

// Nothing rests on the last item, so the others keep their slots and no new layout is needed.
Collectable* ArcadePlayerCarrier::RemoveCollectableLast(bool& isNull) {
    if (!playerCarrySave || playerCarrySave->collectables.empty()) {
        isNull = true;
        return nullptr;
    }
    isNull = false;
    Collectable* top = playerCarrySave->collectables.back();
    playerCarrySave->Remove(top);
    OnCarryCountChanged.Raise(count());
    return top;
}

// Spends one unit and returns a pooled coin at the player's position for the caller to move on.
// With no money or no manager isNull is left as passed in, which is why RemoveCollectable sets it
// to true beforehand.
Collectable* ArcadePlayerCarrier::SendMoney(bool& isNull) {
    if (ArcadeIdleCurrency::currencyAmount <= 0 || !CollectableManager::Instance) return nullptr;
    isNull = false;
    OnMoneySpend.Raise(1);
    Collectable* coin = CollectableManager::Instance->GetFromPool(CollectableType::Money);
    if (!coin) return nullptr;
    coin->DisableCollider();
    coin->transform()->SetPosition(player->position());
    return coin;
}

// All or nothing and without a coin object: an amount equal to the balance passes, a larger one
// spends nothing.
bool ArcadePlayerCarrier::GetMoney(int amount) {
    if (ArcadeIdleCurrency::currencyAmount < amount) return false;
    OnMoneySpend.Raise(amount);
    return true;
}

void ArcadePlayerCarrier::UpdateCarrySize(int level) {
    // Counted from the starting rows, so repeating a level does not add up: base 4 at level 2
    // gives 6 rows, and 18 places with 3 columns.
    rowCount = _startRow + level;
    _maxCollectableCount = rowCount * columnCount;
}

void ArcadePlayerCarrier::IncreaseRows() {
    // Unlike UpdateCarrySize this accumulates: each call adds one more column, so 4 rows go from
    // 12 to 16 places.
    ++columnCount;
    _maxCollectableCount = rowCount * columnCount;
}

} // namespace Game
