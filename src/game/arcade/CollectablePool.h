#pragma once
// The idle items of one kind: a last-in-first-out stack of inactive copies of
// the kind's template under poolParent, grown on demand.
#include <vector>

#include "game/arcade/CollectableTemplate.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game::Collectables {

class Collectable;

class CollectablePool {
public:
    enum class PoolType { Dynamic = 0, Static = 1 }; // no effect

    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    CollectableTemplate poolObject;
    engine::Transform* poolParent = nullptr;
    engine::Vector3 scale = engine::Vector3::one();

    // Captures the template's scale and makes poolSize idle copies.
    void Create();
    // An item with its pool scale, active, collider enabled.
    Collectable* GetObjectFromPool();
    // An item active under parent; collider and scale left as they are.
    Collectable* GetObjectFromPool(engine::Transform* parent);
    // As GetObjectFromPool() without the collider step; goes back after resendTime
    // seconds of real time.
    Collectable* GetObjectFromPool(float resendTime);
    void SendToPool(Collectable* item, bool resetTransform);

    int idleCount() const { return static_cast<int>(_pool.size()); }
    // Copies made so far (idle or in use).
    int createdCount() const { return _created; }

private:
    Collectable* Make(engine::Transform* parent);
    std::vector<Collectable*> _pool;
    int _created = 0;
};

} // namespace Game::Collectables
