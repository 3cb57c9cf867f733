/*
 * Keeps idle extruders on a stack, filled by loading jobs that Awake queues and PoolObjectCreate
 * carries out. Both forms of GetObjectFromPool pop an idle extruder or fall back to
 * CreateExtruder, so a request made before loading has finished can still be met. SendToPool puts
 * the extruder back for the next borrower.
 */
#include "game/runner/SplineMeshPool.h"

#include "game/flow/LoadingHandler.h"
#include "platform/core/Log.h"
#include "platform/spline/SplineMesh.h"

namespace Game {

using engine::SplineMesh;

void SplineMeshPool::Awake() {
    _pool.Reserve(poolSize);
    // The jobs run later, so each one holds a Ref and tests it in case the pool is gone by then.
    engine::Ref<SplineMeshPool> self(this);
    for (int i = 0; i < poolSize; ++i)
        LoadingHandler::Add([self] {
            if (self) self->PoolObjectCreate();
        });
}

SplineMesh* SplineMeshPool::CreateExtruder(engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(poolObject, parent);
    if (!go) return nullptr;
    auto* mesh = go->GetComponent<SplineMesh>();
    if (!mesh) {
        engine::Log::Error(engine::Log::Str("Road mesh template \"", go->name(), "\" has no SplineMesh"));
        return nullptr;
    }
    if (!_scaleCaptured) {
        scale = go->transform()->localScale();
        _scaleCaptured = true;
    }
    return mesh;
}

void SplineMeshPool::PoolObjectCreate() {
    SplineMesh* mesh = CreateExtruder(Parent());
    // After a failed creation the stack simply ends up one short of poolSize.
    if (!mesh) return;
    mesh->gameObject()->SetActive(false);
    // Only the game object is switched off; the mesh component itself is enabled on the idle
    // extruder.
    mesh->SetEnabled(true);
    _pool.Push(mesh);
}

SplineMesh* SplineMeshPool::GetObjectFromPool() {
    SplineMesh* m = _pool.Pop();
    if (!m) return CreateExtruder(Parent());
    m->gameObject()->SetActive(true);
    return m;
}

SplineMesh* SplineMeshPool::GetObjectFromPool(engine::Transform* parent) {
    SplineMesh* m = _pool.Pop();
    if (!m) return CreateExtruder(parent);
    m->gameObject()->SetActive(true);
    m->transform()->SetParent(parent);
    return m;
}

void SplineMeshPool::SendToPool(SplineMesh* obj, bool) {
    if (!obj) return;
    obj->gameObject()->SetActive(false);
    _pool.Push(obj);
    obj->transform()->SetParent(Parent());
}

} // namespace Game
