/*
 * Builds a measured box and a filled pool for each item kind that has a template, then routes
 * returned items to the pool of their kind. Awake publishes Instance before preparing, and other
 * components reach the boxes and pools through it.
 */
#include "game/arcade/CollectableManager.h"

#include "game/arcade/Collectable.h"
#include "platform/core/GameObject.h"

namespace Game::Collectables {

void CollectableManager::Awake() {
    Instance = this;
    Prepare();
}

void CollectableManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CollectableManager::Prepare() {
    if (_prepared) return;
    bool any = false;
    for (int i = 0; i < kCollectableTypeCount; ++i) {
        auto type = static_cast<CollectableType>(i);
        const CollectableTemplate& make = collectableTemplates[type];
        if (!make) continue;
        any = true;
        // Measure a throw-away copy at the origin, untransformed.
        if (engine::GameObject* probe = make(transform())) {
            probe->transform()->SetLocalPositionAndRotation({}, engine::Quaternion::identity());
            _bounds[type] = RenderBoundsOf(probe);
            engine::Object::Destroy(probe);
        }
        CollectablePool& pool = collectablePools[type];
        if (!pool.poolObject) pool.poolObject = make;
        if (!pool.poolParent) pool.poolParent = transform();
        pool.Create();
    }
    // Stays false while no template is set, so a later call can still do the work. After one
    // success further calls return at once, so the templates must be set before that.
    _prepared = any;
}

void CollectableManager::SendToPool(Collectable* item, bool resetTransform) {
    if (item) collectablePools[item->collectableType].SendToPool(item, resetTransform);
}

} // namespace Game::Collectables
