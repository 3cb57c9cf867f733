#pragma once
// Base component of every factory item: its kind, its box, the holder it sits
// on and the slot that holder gave it. Items move between pools, stacks and
// holders; they are not destroyed in normal play.
#include "game/arcade/CollectableType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
}

namespace Game {
class ArcadePlayerCarrier;
class CollectingArea;
} // namespace Game

namespace Game::Collectables {

class Collectable : public engine::Component {
public:
    engine::Event<Collectable*> OnCollect;

    engine::Bounds bounds;
    CollectableType collectableType = CollectableType::Sample;
    engine::Vector3 localPosition; // the target slot position last assigned by a holder
    engine::Tween placementSequence;
    engine::Collider* collider = nullptr;
    CollectableHolder placedOn = CollectableHolder::None;
    engine::Tween tween; // a collect point's move or a coin's flight

    virtual void OnCollected() { OnCollect.Raise(this); }
    void DisableCollider();
    void EnableCollider();
    // bounds = the render box of the item's object, in its own space.
    void RecalculateBounds();
    void PlaceCollectableOn(CollectingArea* area);
    void PlaceCollectableOn(ArcadePlayerCarrier* carrier);
    // Back to its kind's pool (transform reset).
    void DestroyItself();
    // Stops every running move of the item (its tweens and its transform's).
    void StopMoves();
    // Local move to `slot` over `duration`, the straight line lifted by curve(t) on the
    // vertical axis (t from 0 to 1, linear); stored as `tween`.
    engine::Tween ArcMoveTo(engine::Vector3 slot, const engine::AnimationCurve* curve, float duration);
    // Local hop to `slot`: x and z straight, y through (now, slot.y + now + lift, slot.y)
    // at t = 0, peakTime, 1; stored as `tween`.
    engine::Tween HopTo(engine::Vector3 slot, float lift, float peakTime, float duration);

protected:
    void Start() override;

private:
    void ApplyMove(float t);
    engine::Vector3 _moveStart, _moveDistance;
    const engine::AnimationCurve* _moveCurve = nullptr;
    float _hopPeak = 0.0f, _hopPeakTime = 0.5f;
    bool _hop = false;
};

// The render box of everything under root, in root's local space (empty at the origin
// when nothing renders).
engine::Bounds RenderBoundsOf(engine::GameObject* root);

} // namespace Game::Collectables
