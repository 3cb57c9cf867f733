/*
 * Keeps inactive copies of a template and hands them out, making a new one when none is left.
 * Awake fills the pool, the GetObjectFromPool overloads take a copy out, and SendToPool
 * deactivates it and puts it back under the pool's parent.
 */
#include "common/CollectableControllerPool.h"

#include "common/CollectableController.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace Game {

void CollectableControllerPool::Awake() {
    _pool.Reserve(poolSize);
    for (int i = 0; i < poolSize; ++i) {
        CollectableController* c = CreateCopy(Parent());
        // A copy fails when the template cannot be instantiated or lacks the controller, and
        // further tries would fail the same way.
        if (!c) break;
        c->gameObject()->SetActive(false);
        _pool.Push(c);
    }
}

CollectableController* CollectableControllerPool::CreateCopy(engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(poolObject, parent);
    if (!go) return nullptr;
    auto* c = go->GetComponent<CollectableController>();
    if (!c) {
        engine::Log::Error(
            engine::Log::Str("Collectable template \"", go->name(), "\" has no CollectableController"));
        return nullptr;
    }
    c->effects = effects;
    // Taken from the first copy before any caller can resize it; reused copies are set back to
    // this scale.
    if (!_scaleCaptured) {
        scale = go->transform()->localScale();
        _scaleCaptured = true;
    }
    return c;
}

CollectableController* CollectableControllerPool::GetObjectFromPool() {
    CollectableController* c = _pool.Pop();
    // The extra copy joins the pool only when it is sent back, so the pool can outgrow poolSize.
    if (!c) return CreateCopy(Parent());
    c->transform()->SetLocalScale(scale);
    c->gameObject()->SetActive(true);
    return c;
}

// Unlike the overload without arguments, this does not restore the scale, so a copy returned
// without resetTransform keeps the one it had.
CollectableController* CollectableControllerPool::GetObjectFromPool(engine::Transform* parent) {
    CollectableController* c = _pool.Pop();
    if (!c) return CreateCopy(parent);
    c->gameObject()->SetActive(true);
    c->transform()->SetParent(parent);
    return c;
}

CollectableController* CollectableControllerPool::GetObjectFromPool(float resendTime) {
    CollectableController* c = GetObjectFromPool();
    if (!c) return nullptr;
    engine::Ref<CollectableControllerPool> self(this);
    // Either the pool or the copy may be destroyed before the delay ends, so the callback checks
    // both.
    engine::Ref<CollectableController> instance(c);
    engine::Tweens::DelayedCall(
        resendTime,
        [self, instance] {
            if (self && instance) self->SendToPool(instance.Get(), true);
        },
        true);
    return c;
}

void CollectableControllerPool::SendToPool(CollectableController* obj, bool resetTransform) {
    if (!obj) return;
    obj->gameObject()->SetActive(false);
    _pool.Push(obj);
    engine::Transform* t = obj->transform();
    t->SetParent(Parent());
    // Done after the reparenting, since the local values are relative to the new parent.
    if (resetTransform) {
        t->SetLocalScale(scale);
        t->SetLocalPosition(engine::Vector3::zero());
        t->SetLocalRotation(engine::Quaternion::identity());
    }
}

} // namespace Game
