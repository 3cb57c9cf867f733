/*
 * Lets a finger drag a hand card onto a lane slot, where the card brings out its monster.
 * OnPointerDown lifts the card, Update keeps it under the pointer, and the slot events snap it to
 * a slot or free it again; OnPointerUp then places it or sends it home. _isDragging and
 * _isAlignedToBase together give the state: both true is snapped but still held, aligned alone is
 * placed. The shared s_draggingPointer lets one finger drag at a time across all cards.
 */
#include "game/battle/CardPlacement.h"

#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/HapticManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "services/audio/AudioController.h"

namespace Game {

using engine::Quaternion;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;

namespace {

const Quaternion kFaceUp = Quaternion::Euler(0.0f, 180.0f, 0.0f);

} // namespace

void CardPlacement::Awake() {
    if (!card) card = GetComponent<CardController>();
    _collider = GetComponent<engine::Collider>();
}

bool CardPlacement::IsPlayable() const {
    return card && card->isPlayable;
}

void CardPlacement::Start() {
    // isPlayable must be set before Start: a card made playable later hears neither the slots nor
    // the start of the fight.
    if (!IsPlayable()) return;
    _enterToken = CardBase::OnEnteredCardBase.Subscribe(this, &CardPlacement::AlignWithBase);
    _exitToken = CardBase::OnExitCardBase.Subscribe(this, &CardPlacement::CancelAlignWithBase);
    _fightToken = FinishController::OnFightStarted.Subscribe(this, &CardPlacement::DisableCollider);
}

void CardPlacement::OnDestroy() {
    CardBase::OnEnteredCardBase.Unsubscribe(_enterToken);
    CardBase::OnExitCardBase.Unsubscribe(_exitToken);
    FinishController::OnFightStarted.Unsubscribe(_fightToken);
    // Frees the finger when the card is destroyed in mid-drag; otherwise the other cards would go
    // on refusing presses from different pointers.
    if (_isDragging && s_draggingPointer == _pointerId) s_draggingPointer = -1;
}

void CardPlacement::SetColliderEnabled(bool enabled) {
    if (_collider) _collider->SetEnabled(enabled);
}

void CardPlacement::DisableCollider() {
    SetColliderEnabled(false);
    // A card still held (another finger pressed the fight button) goes back to the hand.
    if (!_isDragging) return;
    if (s_draggingPointer == _pointerId) s_draggingPointer = -1;
    // This clears _isDragging, so OnPointerUp ignores the later release and does not switch the
    // collider back on.
    ReturnToHand();
}

void CardPlacement::ReturnToHand() {
    Transform* t = transform();
    // A snap may still be turning and scaling the card, and its tweens would overwrite the pose
    // set below.
    Tweens::Kill(t);
    if (hand) t->SetParent(hand, false);
    t->SetLocalPosition(_startPosition);
    t->SetLocalRotation(_startRotation);
    t->SetLocalScale(Vector3::one());
    ShowFace(true);
    _isDragging = false;
    _isAlignedToBase = false;
    _activeLane = nullptr;
    _activeCardBase = nullptr;
}

void CardPlacement::ShowFace(bool show) {
    if (!card) return;
    if (card->costText) card->costText->SetEnabled(show);
    if (card->characterImage) card->characterImage->SetEnabled(show);
    if (card->videoRenderer) card->videoRenderer->SetEnabled(show);
}

Vector3 CardPlacement::PointerWorldPoint(float depth) const {
    engine::Camera* camera = engine::Camera::main();
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::PointerEventData* pointer = events ? events->GetPointerData(_pointerId) : nullptr;
    // Without a camera or pointer data the card stays where it is.
    if (!camera || !pointer) return transform()->position();
    return camera->ScreenToWorldPoint({pointer->position.x, pointer->position.y, depth});
}

void CardPlacement::OnPointerDown(engine::PointerEventData& data) {
    if (!IsPlayable()) return;
    if (_collider && !_collider->enabled()) return;
    if (s_draggingPointer >= 0 && s_draggingPointer != data.pointerId) return; // another finger drags
    Transform* t = transform();
    // Lifting a placed card removes its monster but keeps the start pose from the first lift, so a
    // release away from the slots still returns it to its place in the hand.
    if (_isAlignedToBase) {
        DespawnMonster();
        _isAlignedToBase = false;
    } else {
        _startPosition = t->localPosition();
        _startRotation = t->localRotation();
        t->SetLocalRotation(kFaceUp);
        if (levelRoot) t->SetParent(levelRoot, true);
        _startScale = t->localScale();
    }
    _pointerId = data.pointerId;
    s_draggingPointer = data.pointerId;
    _isDragging = true;
    _cardZOffset = 0.0f;
    // Off while held, so the card itself does not cover the slots beneath the pointer.
    SetColliderEnabled(false);
}

void CardPlacement::Update() {
    if (!IsPlayable() || !_isDragging || _isAlignedToBase) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Zero means not measured yet. The depth is taken once and then kept: a card 10 units away is
    // held at 10.3, whereas measuring on each frame would push it 0.3 further every time.
    if (_cardZOffset == 0.0f) _cardZOffset = camera->WorldToScreenPoint(transform()->position()).z + 0.3f;
    transform()->SetPosition(PointerWorldPoint(_cardZOffset));
}

void CardPlacement::AlignWithBase(Transform* targetTransform, BattleLaneController* lane,
                                  CardBase* cardBase) {
    // Each playable card subscribes to this event, so the drag check picks out the held one. A
    // slot that already has a card is refused.
    if (!_isDragging || !cardBase || cardBase->IsHoldingCard() || !targetTransform) return;
    // A slot of a lane this level does not fight (or of the enemy) takes no card.
    if (!lane || !cardBase->gameObject()->activeInHierarchy() || cardBase == lane->enemyCardBase) return;
    // Snapping is only a preview: the monster and the lane's record follow in OnPointerUp.
    _isAlignedToBase = true;
    _activeLane = lane;
    _activeCardBase = cardBase;
    _cardZOffset = 0.0f;
    HapticManager::Haptic(engine::HapticType::LightImpact);
    if (AudioController::Instance) AudioController::Instance->RequestAudio(AudioType::CardPlacement);
    Transform* t = transform();
    Tweens::Kill(t);
    t->SetPosition(targetTransform->position());
    Tweens::ScaleTo(t, 0.6f, 0.3f);
    Tweens::RotateTo(t, targetTransform->rotation() * Quaternion::Euler(90.0f, 0.0f, 0.0f), 0.3f);
    ShowFace(false);
    OnCardSnapped.Raise();
}

void CardPlacement::CancelAlignWithBase() {
    if (!_isDragging || !_isAlignedToBase) return;
    ShowFace(true);
    Transform* t = transform();
    Tweens::Kill(t);
    if (hand) {
        // Passing through the hand gives the card its size and facing there. It then goes under
        // the pointer at the hand's depth and moves to levelRoot with its world pose kept.
        t->SetParent(hand, false);
        t->SetLocalScale(Vector3::one());
        t->SetLocalRotation(kFaceUp);
        engine::Camera* camera = engine::Camera::main();
        const float depth = camera ? camera->WorldToScreenPoint(hand->position()).z : 1.0f;
        t->SetPosition(PointerWorldPoint(depth));
        if (levelRoot) t->SetParent(levelRoot, true);
    }
    _isAlignedToBase = false;
    _activeLane = nullptr;
    _activeCardBase = nullptr;
}

void CardPlacement::OnPointerUp(engine::PointerEventData& data) {
    if (!IsPlayable() || !_isDragging || data.pointerId != _pointerId) return;
    SetColliderEnabled(true);
    s_draggingPointer = -1;
    // _isAlignedToBase and the slot stay set after placing, because OnPointerDown needs them to
    // clear the slot when the card is lifted again.
    if (_isAlignedToBase && _activeLane && _activeCardBase) {
        FollowerController* monster = SpawnMonster(false, false);
        _activeLane->PlacePlayerCard(card, monster, _activeCardBase);
        _isDragging = false;
        return;
    }
    ReturnToHand();
}

FollowerController* CardPlacement::SpawnMonster(bool isBoss, bool spawnGolden) {
    // One monster per card: while the last one is still referenced, a further call gives null.
    if (_spawnedFollower || !card || !monstersManager) return nullptr;
    FollowerType type = card->followerType;
    if (spawnGolden) {
        // A kind with no golden form keeps its own type.
        const auto* golden = monstersManager->GetGoldenFollowerOfType(type);
        if (golden) type = golden->followerData.type;
    }
    const engine::Prefab* prefab = monstersManager->GetFollowerPrefab(type);
    engine::GameObject* go = prefab ? engine::Instantiate(*prefab, transform()) : nullptr;
    FollowerController* monster = go ? go->GetComponent<FollowerController>() : nullptr;
    if (!monster) {
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    _spawnedFollower = monster;
    monster->AnimateSpawnOnPlatform(isBoss ? 1.5f : 0.25f);
    if (isBoss) {
        // The monster may be destroyed within that second, so the delayed call holds a Ref and not
        // a bare pointer.
        engine::Ref<FollowerController> boss(monster);
        Tweens::DelayedCall(1.0f, [boss] {
            if (FollowerController* m = boss.Get()) m->AnimateRoar(true);
        }).SetTarget(this);
    }
    if (monster->rootCollider) monster->rootCollider->SetEnabled(false);
    return monster;
}

void CardPlacement::DespawnMonster() {
    if (FollowerController* monster = _spawnedFollower.Get()) engine::Object::Destroy(monster->gameObject());
    _spawnedFollower = nullptr;
    if (_activeLane && _activeCardBase) _activeLane->RemovePlayerCard(_activeCardBase);
}

void CardPlacement::UpgradeCardTierToGold() {
    // The old monster's reference has to be cleared first, or SpawnMonster would refuse. Unlike
    // DespawnMonster, this does not take the card off its slot in the lane.
    if (FollowerController* monster = _spawnedFollower.Get()) engine::Object::Destroy(monster->gameObject());
    _spawnedFollower = nullptr;
    FollowerController* golden = SpawnMonster(false, true);
    // Power follows the monster that was really spawned, and stays as it was when there is none.
    if (golden && card && monstersManager)
        card->power = monstersManager->GetPowerOfType(golden->followerData.type);
}

} // namespace Game
