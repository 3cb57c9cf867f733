#pragma once
// The registry of factory items (one per arcade scene, reached as Instance):
// each kind's template, its pool and its predefined box, measured once from
// the template so every stack sizes its slots the same for all items of a kind.
#include "game/arcade/CollectablePool.h"
#include "game/arcade/CollectableType.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"

namespace Game::Collectables {

class Collectable;

class CollectableManager : public engine::Component {
public:
    static inline CollectableManager* Instance = nullptr;

    PerKind<CollectableTemplate> collectableTemplates;
    PerKind<CollectablePool> collectablePools;

    const engine::Bounds& GetPredefinedBounds(CollectableType type) const { return _bounds[type]; }
    CollectablePool& Pool(CollectableType type) { return collectablePools[type]; }
    Collectable* GetFromPool(CollectableType type) { return collectablePools[type].GetObjectFromPool(); }
    void SendToPool(Collectable* item, bool resetTransform);

    // Measures the templates and fills the pools (Awake does this; content that sets
    // templates after creation calls it again).
    void Prepare();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PerKind<engine::Bounds> _bounds;
    bool _prepared = false;
};

} // namespace Game::Collectables
