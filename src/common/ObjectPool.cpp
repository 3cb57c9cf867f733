/*
 * Hands out copies of a template and takes them back for reuse. Awake fills the idle stack with
 * inactive copies, the getters pop one or build another when the stack is empty, and SendToPool
 * switches a copy off and pushes it again. A getter returns null only when building a copy fails.
 */
#include "common/ObjectPool.h"

#include "platform/tween/Tweens.h"

namespace Game {

using engine::GameObject;

void ObjectPool::Awake() {
    _pool.Reserve(poolSize);
    for (int i = 0; i < poolSize; ++i) {
        GameObject* go = CreateCopy();
        if (!go) break;
        go->SetActive(false);
        _pool.Push(go);
    }
}

GameObject* ObjectPool::CreateCopy() {
    GameObject* go = engine::Instantiate(poolObject, Parent());
    // Only the first copy is measured, before a user can rescale it; reused copies get this scale
    // back.
    if (go && !_scaleCaptured) {
        scale = go->transform()->localScale();
        _scaleCaptured = true;
    }
    return go;
}

GameObject* ObjectPool::GetObjectFromPool() {
    GameObject* go = _pool.Pop();
    if (!go) return CreateCopy();
    go->transform()->SetLocalScale(scale);
    go->SetActive(true);
    return go;
}

GameObject* ObjectPool::GetObjectFromPool(engine::Transform* parent) {
    GameObject* go = _pool.Pop();
    if (!go) {
        go = CreateCopy();
        if (!go) return nullptr;
    } else {
        go->SetActive(true);
    }
    go->transform()->SetLocalScale(scale);
    go->transform()->SetParent(parent);
    return go;
}

GameObject* ObjectPool::GetObjectFromPool(float resendTime) {
    GameObject* go = GetObjectFromPool();
    if (!go) return nullptr;
    // The pool or the copy may be destroyed before the delay ends, and then nothing is sent back.
    engine::Ref<ObjectPool> self(this);
    engine::Ref<GameObject> instance(go);
    engine::Tweens::DelayedCall(
        resendTime,
        [self, instance] {
            if (self && instance) self->SendToPool(instance.Get(), true);
        },
        true);
    return go;
}

void ObjectPool::SendToPool(GameObject* obj, bool) {
    if (!obj) return;
    obj->SetActive(false);
    _pool.Push(obj);
    obj->transform()->SetParent(Parent());
}

} // namespace Game
