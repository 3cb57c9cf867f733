#pragma once
// The placement side of a card at the finish: a playable card of the hand is
// lifted with the pointer, follows it, snaps onto a free lane slot the pointer
// enters, and when released there summons its monster, standing on the card,
// and adds its power to the lane; released anywhere else it goes back to its
// place in the hand. A placed card can be lifted again, which takes its monster
// and its power off the lane. Enemy cards only use the summoning.
//
// Only one card is dragged at a time: a second finger pressing another card
// while one is dragged is ignored.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace Game {

class BattleLaneController;
class CardBase;
class CardController;
class FollowerController;
class MonstersManager;

class CardPlacement : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    // The card this placement moves (the card's own component when left empty).
    CardController* card = nullptr;
    MonstersManager* monstersManager = nullptr;
    // The hand the card belongs to, and the level a dragged card moves in.
    engine::Transform* hand = nullptr;
    engine::Transform* levelRoot = nullptr;

    // The pointer dragging a card now, or -1.
    static int DraggingPointer() { return s_draggingPointer; }
    // Raised when a dragged card snaps onto a slot (for feedback).
    static inline engine::Event<> OnCardSnapped;

    // Summons the card's monster on the card; nullptr when it already has one.
    FollowerController* SpawnMonster(bool isBoss, bool spawnGolden);
    // Removes the monster and takes the card off its lane.
    void DespawnMonster();
    FollowerController* GetSpawnedMonster() const { return _spawnedFollower.Get(); }
    // Replaces the monster by the merged form of its kind and takes that form's power.
    void UpgradeCardTierToGold();
    // No card moves once the fight has started.
    void DisableCollider();

    void AlignWithBase(engine::Transform* targetTransform, BattleLaneController* lane, CardBase* cardBase);
    void CancelAlignWithBase();

    bool isDragging() const { return _isDragging; }
    bool isAlignedToBase() const { return _isAlignedToBase; }
    BattleLaneController* activeLane() const { return _activeLane; }
    CardBase* activeCardBase() const { return _activeCardBase; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsPlayable() const;
    void SetColliderEnabled(bool enabled);
    void ShowFace(bool show);
    // Back to its place in the hand, neither dragged nor snapped.
    void ReturnToHand();
    engine::Vector3 PointerWorldPoint(float depth) const;

    static inline int s_draggingPointer = -1;

    engine::Collider* _collider = nullptr;
    bool _isDragging = false;
    bool _isAlignedToBase = false;
    int _pointerId = -1;
    BattleLaneController* _activeLane = nullptr;
    CardBase* _activeCardBase = nullptr;
    engine::Ref<FollowerController> _spawnedFollower;
    engine::Vector3 _startPosition;
    engine::Quaternion _startRotation;
    engine::Vector3 _startScale{1.0f, 1.0f, 1.0f};
    float _cardZOffset = 0.0f;
    engine::EventToken _enterToken, _exitToken, _fightToken;
};

} // namespace Game
