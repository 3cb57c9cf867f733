/*
 * Lends out copies of one template and takes them back, so items are reused instead of rebuilt.
 * Create fills the stack with inactive copies, the getters pop the last one or make a new one when
 * none is idle, and SendToPool pushes it back. The active flag tells the two states apart: an item
 * in the stack is inactive, one in use is active.
 */
#include "game/arcade/CollectablePool.h"

#include "game/arcade/Collectable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game::Collectables {

Collectable* CollectablePool::Make(engine::Transform* parent) {
    if (!poolObject) return nullptr;
    engine::GameObject* go = poolObject(parent);
    Collectable* item = go ? go->GetComponent<Collectable>() : nullptr;
    if (!item) {
        engine::Log::Error("Collectable template without a Collectable");
        return nullptr;
    }
    ++_created;
    return item;
}

void CollectablePool::Create() {
    if (poolObject) {
        // The template's own scale is what every pooled item returns to.
        if (Collectable* probe = Make(poolParent)) {
            // This copy stays in the pool: starting empty, poolSize 5 gives it plus four more from
            // the loop, and poolSize 0 still leaves one idle item.
            scale = probe->transform()->localScale();
            probe->gameObject()->SetActive(false);
            _pool.push_back(probe);
        }
    }
    _pool.reserve(static_cast<size_t>(poolSize > 0 ? poolSize : 0) + 16);
    while (static_cast<int>(_pool.size()) < poolSize) {
        Collectable* item = Make(poolParent);
        // Without a usable template the stack would never grow, so stop here instead of looping
        // forever.
        if (!item) break;
        item->gameObject()->SetActive(false);
        _pool.push_back(item);
    }
}

Collectable* CollectablePool::GetObjectFromPool() {
    Collectable* item = nullptr;
    if (!_pool.empty()) {
        item = _pool.back();
        _pool.pop_back();
        item->transform()->SetLocalScale(scale);
        item->gameObject()->SetActive(true);
    } else {
        item = Make(poolParent);
    }
    if (item) item->EnableCollider();
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(engine::Transform* parent) {
    if (_pool.empty()) return Make(parent);
    Collectable* item = _pool.back();
    _pool.pop_back();
    item->gameObject()->SetActive(true);
    item->transform()->SetParent(parent, true);
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(float resendTime) {
    Collectable* item = nullptr;
    if (!_pool.empty()) {
        item = _pool.back();
        _pool.pop_back();
        item->transform()->SetLocalScale(scale);
        item->gameObject()->SetActive(true);
    } else {
        item = Make(poolParent);
    }
    if (!item) return nullptr;
    // The item is held through a Ref because it may be gone when the delay ends. The pool itself
    // is captured by plain pointer and must outlive the delay.
    engine::Ref<Collectable> ref(item);
    engine::Tweens::DelayedCall(
        resendTime,
        [this, ref] {
            if (Collectable* c = ref.Get()) SendToPool(c, true);
        },
        true);
    return item;
}

void CollectablePool::SendToPool(Collectable* item, bool resetTransform) {
    if (!item) return;
    if (!item->gameObject()->activeSelf()) return; // idle items are the inactive ones
    // Moves are stopped before the item goes idle, or a running tween could go on shifting it in
    // the pool or after it is handed out again.
    item->StopMoves();
    item->gameObject()->SetActive(false);
    _pool.push_back(item);
    item->transform()->SetParent(poolParent, false);
    item->placedOn = CollectableHolder::None;
    if (resetTransform) {
        item->transform()->SetLocalScale(scale);
        item->transform()->SetLocalPositionAndRotation(engine::Vector3::zero(),
                                                       engine::Quaternion::identity());
    }
}

} // namespace Game::Collectables
