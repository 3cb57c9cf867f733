#pragma once
// The scene-wide pool of road money piles. Stages borrow piles when a level is
// built and hand them back when it is destroyed.
#include <vector>

#include "common/IdleStack.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace Game {

class CollectableController;
class ParticlePoolController;

class CollectableControllerPool : public engine::Component {
public:
    enum class PoolType { Dynamic = 0, Static = 1 };

    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    // Builds an object whose root carries the CollectableController.
    engine::Prefab poolObject;
    engine::Transform* poolParent = nullptr;
    // The collect effects every pile of this pool plays (may be absent).
    ParticlePoolController* effects = nullptr;
    // The template's local scale, taken from the first copy the pool makes.
    engine::Vector3 scale = engine::Vector3::one();

    CollectableController* GetObjectFromPool();
    CollectableController* GetObjectFromPool(engine::Transform* parent);
    CollectableController* GetObjectFromPool(float resendTime);
    // Deactivates and keeps obj; with resetTransform it returns to the pool's origin at the template scale.
    void SendToPool(CollectableController* obj, bool resetTransform);

    int idleCount() const { return _pool.size(); }

protected:
    void Awake() override;

private:
    engine::Transform* Parent() { return poolParent ? poolParent : transform(); }
    CollectableController* CreateCopy(engine::Transform* parent);

    IdleStack<CollectableController> _pool;
    bool _scaleCaptured = false;
};

} // namespace Game
