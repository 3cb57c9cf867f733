/*
 * Moves a single item and changes its parent, while holders decide where it belongs. A holder
 * computes a slot and calls ArcMoveTo or HopTo, which store the start, the distance and the shape
 * in shared fields; the tween then feeds ApplyMove a progress value that turns them into a local
 * position. Both moves use the same fields, so each start kills the previous move first.
 */
#include "game/arcade/Collectable.h"

#include <vector>

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectingArea.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace Game::Collectables {

using engine::Vector3;

engine::Bounds RenderBoundsOf(engine::GameObject* root) {
    std::vector<engine::Renderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    engine::Matrix4x4 toLocal = root->transform()->worldToLocalMatrix();
    bool any = false;
    engine::Bounds box;
    for (engine::Renderer* r : renderers) {
        engine::Bounds b =
            engine::TransformBounds(r->localBounds(), toLocal * r->transform()->localToWorldMatrix());
        // The first box is taken whole, because merging into the default box would stretch the
        // result to wherever that one sits.
        if (!any)
            box = b;
        else
            box.Encapsulate(b);
        any = true;
    }
    return box;
}

void Collectable::Start() {
    if (CollectableManager::Instance)
        bounds = CollectableManager::Instance->GetPredefinedBounds(collectableType);
}

void Collectable::DisableCollider() {
    if (collider) collider->SetEnabled(false);
}

void Collectable::EnableCollider() {
    if (collider) collider->SetEnabled(true);
}

void Collectable::RecalculateBounds() {
    bounds = RenderBoundsOf(gameObject());
}

void Collectable::StopMoves() {
    placementSequence.Kill();
    tween.Kill();
    engine::Tweens::Kill(transform());
}

void Collectable::ApplyMove(float t) {
    Vector3 p = _moveStart + _moveDistance * t;
    if (_hop) {
        // Quadratic through (0, y0), (peakTime, peak), (1, y1).
        float y0 = _moveStart.y, y1 = _moveStart.y + _moveDistance.y, m = _hopPeakTime;
        // Each weight is 1 at its own time and 0 at the other two; with m = 0.5 and t = 0.25 they
        // are 0.375, 0.75 and -0.125.
        float l0 = (t - m) * (t - 1.0f) / m;
        float l1 = t * (t - 1.0f) / (m * (m - 1.0f));
        float l2 = t * (t - m) / (1.0f - m);
        p.y = y0 * l0 + _hopPeak * l1 + y1 * l2;
    } else if (_moveCurve) {
        p.y += _moveCurve->Evaluate(t);
    }
    transform()->SetLocalPosition(p);
}

// The curve is kept by pointer, so it must outlive the move; null gives a plain straight line.
engine::Tween Collectable::ArcMoveTo(Vector3 slot, const engine::AnimationCurve* curve, float duration) {
    tween.Kill();
    _moveStart = transform()->localPosition();
    _moveDistance = slot - _moveStart;
    _moveCurve = curve;
    _hop = false;
    tween = engine::Tweens::Value(0.0f, 1.0f, duration, [this](float t) { ApplyMove(t); })
                .SetEase(engine::Ease::Linear)
                .SetTarget(transform());
    return tween;
}

engine::Tween Collectable::HopTo(Vector3 slot, float lift, float peakTime, float duration) {
    tween.Kill();
    _moveStart = transform()->localPosition();
    _moveDistance = slot - _moveStart;
    // Start height 1, slot height 2 and lift 0.5 give a peak of 3.5.
    _hopPeak = slot.y + _moveStart.y + lift;
    // ApplyMove divides by m and by 1 - m, so peak times near 0 or 1 fall back to the middle.
    _hopPeakTime = peakTime > 0.05f && peakTime < 0.95f ? peakTime : 0.5f;
    _hop = true;
    tween =
        engine::Tweens::Value(0.0f, 1.0f, duration, [this](float t) { ApplyMove(t); }).SetTarget(transform());
    return tween;
}

void Collectable::PlaceCollectableOn(CollectingArea* area) {
    placementSequence.Kill();
    transform()->SetParent(area->transform(), true);
    placedOn = CollectableHolder::CollectingArea;
}

void Collectable::PlaceCollectableOn(ArcadePlayerCarrier* carrier) {
    placementSequence.Kill();
    transform()->SetParent(carrier->transform(), true);
    placedOn = CollectableHolder::PlayerCarrier;
}

void Collectable::DestroyItself() {
    placementSequence.Kill();
    if (CollectableManager::Instance) CollectableManager::Instance->SendToPool(this, true);
}

} // namespace Game::Collectables
