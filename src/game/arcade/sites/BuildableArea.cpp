/*
 * Runs one site from the player's first step onto it to the finished building. TriggerEnter stores
 * the carrier and arms a countdown; Update runs it down and calls CheckItems, which takes one unit
 * and arms a shorter countdown while more is owed. Once the bill is empty, Finish schedules
 * CreateBuilding, which shows the target and raises the events others wait for. The bill is edited
 * in place inside the save record, so each Save() writes what is still owed.
 */
#include "game/arcade/sites/BuildableArea.h"

#include <algorithm>

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/PlayerReferenceHandler.h"
#include "game/arcade/sites/BuildableAreaSave.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "game/arcade/sites/IActivation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableManager;
using Collectables::CollectableType;

// Without a save record this is the member _none, which starts empty, so such a site counts as
// paid and builds in Start.
std::vector<RequestedItem>& BuildableArea::requestedItems() {
    return buildableAreaSave ? buildableAreaSave->requestedItems : _none;
}

void BuildableArea::Start() {
    if (!quad) quad = transform();
    if (targetBuilding && !isCreated) targetBuilding->SetActive(false);
    // An empty bill means everything was delivered before, so the building appears at once,
    // without the growth animation.
    if (requestedItems().empty()) {
        if (inGameResourceUI) inGameResourceUI->TurnOff();
        CreateBuilding(true);
        return;
    }
    if (inGameResourceUI) inGameResourceUI->SetItems(requestedItems());
}

void BuildableArea::OnDestroy() {
    // Drops the delayed build call too, since Finish registers it with this site as its target.
    engine::Tweens::Kill(this);
    if (buildableAreaSave && buildableAreaSave->IsAlive()) buildableAreaSave->Save();
}

void BuildableArea::TriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player") || isCreated) return;
    _isActive = true;
    _time = kFirstSeconds;
    if (inGameResourceUI) inGameResourceUI->Show();
    _playerCarrier = PlayerReferenceHandler::CarrierOf(other);
}

void BuildableArea::TriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
    if (inGameResourceUI) inGameResourceUI->Hide(false);
    if (buildableAreaSave) buildableAreaSave->Save();
}

void BuildableArea::Update() {
    // A time of zero or less means no tick is pending: after a tick that takes nothing, the site
    // waits until the player steps on again.
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) CheckItems(false);
}

void BuildableArea::CheckItems(bool) {
    std::vector<RequestedItem>& list = requestedItems();
    // Walking backwards keeps the indexes of the entries still to visit valid when the current one
    // is erased.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].needed <= 0) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool isNull = true;
        Collectable* item =
            _playerCarrier ? _playerCarrier->RemoveCollectable(list[i].collectableType, isNull) : nullptr;
        if (!isNull && item) {
            CollectableType kind = list[i].collectableType;
            // Lowers the count before the test below, which therefore sees what is owed after this
            // unit and its bulk draw.
            GetExtraMoney(list[i], item);
            GetItem(item);
            if (inGameResourceUI) inGameResourceUI->RemoveItem(kind);
            _time = kRepeatSeconds;
            if (list[i].needed > 0) {
                // Kept at once so a paid unit is never paid twice after a crash.
                if (buildableAreaSave) buildableAreaSave->Save();
                return;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (buildableAreaSave) buildableAreaSave->Save();
            if (list.empty()) Finish();
            return;
        }
        if (!_playerCarrier || !_playerCarrier->HasMoney()) {
            OnPlayerNeedMoney.Raise();
            _isActive = false;
        }
    }
    // Reached when no unit was taken; the list can still be empty here if the entries left all
    // stood at zero.
    if (list.empty()) Finish();
}

void BuildableArea::Finish() {
    if (_finishing) return;
    _finishing = true;
    _isActive = false;
    if (inGameResourceUI) inGameResourceUI->TurnOff();
    // The callback holds a Ref instead of a raw pointer, so it does nothing if the site is gone
    // when the delay ends.
    engine::Ref<BuildableArea> self(this);
    engine::Tweens::DelayedCall(
        kBuildDelaySeconds,
        [self] {
            if (BuildableArea* s = self.Get()) s->CreateBuilding(false);
        },
        true)
        .SetTarget(this);
}

// The single unit is counted first, then the thresholds are tested on what remains. From 250: 249,
// minus 20 is 229, minus 10 is 219. From 101: 100, minus 3 is 97. From 21: 20, with no draw. Each
// draw is smaller than its threshold, so the count can't fall below zero, and a refused GetMoney
// leaves it unchanged.
void BuildableArea::GetExtraMoney(RequestedItem& r, Collectable*) {
    r.needed -= 1;
    auto draw = [&](int amount) {
        if (!_playerCarrier || !_playerCarrier->GetMoney(amount)) return;
        r.needed -= amount;
        if (inGameResourceUI) inGameResourceUI->RemoveItem(r.collectableType, amount);
    };
    if (r.needed >= 201) draw(20);
    if (r.needed >= 101)
        draw(10);
    else if (r.needed >= 21)
        draw(3);
}

void BuildableArea::GetItem(Collectable* item) {
    ++_unitsTaken;
    engine::Transform* t = item->transform();
    t->SetParent(quad, true);
    item->StopMoves();
    // The arc's middle key follows the unit's height on the stack; a unit that sat at
    // the bottom (every coin) takes a plain arc.
    float y = item->localPosition.y;
    // Height 1 gives 1.0, height 0.25 gives -0.5 and is raised to 0.4, and height 0 skips the
    // division and gives 1.2.
    float middle = y > 0.0f ? std::clamp(1.5f - 0.5f / y, 0.4f, 1.5f) : 1.2f;
    // A copy is changed, so the configured curve stays as it was; any curve without exactly three
    // keys is replaced, because keys[1] is written next.
    engine::AnimationCurve ease = collectYCurve.length() == 3
                                      ? collectYCurve
                                      : engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}});
    ease.keys[1].value = middle;
    engine::Vector3 scatter = engine::Random::onUnitSphere() * 0.2f;
    engine::Tweens::LocalMoveYTo(t, 0.0f, kLandSeconds).SetEase(ease);
    engine::Tweens::LocalMoveXTo(t, scatter.x, kLandSeconds);
    engine::Tweens::LocalMoveZTo(t, scatter.z, kLandSeconds);
    engine::Tween shrink = engine::Tweens::ScaleTo(t, 0.0f, kLandSeconds);
    if (collectScaleCurve.length() > 0) shrink.SetEase(collectScaleCurve);
    // The shrink lasts as long as the three moves, so the unit goes back to the pool when it has
    // landed.
    shrink.OnComplete([item] {
        if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(item, true);
    });
}

void BuildableArea::CreateBuilding(bool isAwakeCall) {
    if (isCreated) return;
    isCreated = true;
    _isActive = false;
    if (targetBuilding) {
        targetBuilding->SetActive(true);
        engine::Transform* b = targetBuilding->transform();
        // The building moves out to the site's own parent, so switching the site off below can't
        // hide it as well.
        b->SetParent(transform()->parent(), true);
        if (!isAwakeCall) {
            engine::Vector3 scale = b->localScale();
            // Growth starts at a fifth of the designed scale and ends at the scale read just
            // before.
            b->SetLocalScale(scale * 0.2f);
            engine::Tween grow = engine::Tweens::ScaleTo(b, scale, targetOpenScaleDuration);
            if (targetOpenScaleCurve.length() > 0) grow.SetEase(targetOpenScaleCurve);
        }
    }
    if (buildableAreaSave) buildableAreaSave->Save();
    gameObject()->SetActive(false);
    // Activate runs only after the building has been switched on, and both events follow it, so
    // listeners find the building activated and the site hidden.
    if (targetBuilding)
        for (const auto& c : targetBuilding->components())
            if (auto* a = dynamic_cast<IActivation*>(c.get())) a->Activate();
    OnCreateBuilding.Raise();
    OnUnlock.Raise();
}

} // namespace Game
