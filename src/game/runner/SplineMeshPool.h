#pragma once
// The pool of road-mesh extruders. Extruders are costly to make, so the pool
// is filled during loading, one per loading frame; straight stage pieces
// borrow one each while their level exists.
#include <vector>

#include "common/IdleStack.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace engine {
class SplineMesh;
}

namespace Game {

class SplineMeshPool : public engine::Component {
public:
    enum class PoolType { Dynamic = 0, Static = 1 };

    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    // Builds an object whose root carries the SplineMesh (and its RoadMeshController).
    engine::Prefab poolObject;
    engine::Transform* poolParent = nullptr;
    // The template's local scale, taken from the first extruder the pool makes.
    engine::Vector3 scale = engine::Vector3::one();

    // An idle extruder, activated; a new one when none is left.
    engine::SplineMesh* GetObjectFromPool();
    // The same, moved under parent (a new one is made directly under parent).
    engine::SplineMesh* GetObjectFromPool(engine::Transform* parent);
    // Deactivates the extruder and moves it back under the pool (resetTransform has no effect).
    void SendToPool(engine::SplineMesh* obj, bool resetTransform);
    // Makes one idle extruder; run as a loading job.
    void PoolObjectCreate();

    int idleCount() const { return _pool.size(); }

protected:
    void Awake() override;

private:
    engine::Transform* Parent() { return poolParent ? poolParent : transform(); }
    engine::SplineMesh* CreateExtruder(engine::Transform* parent);

    IdleStack<engine::SplineMesh> _pool;
    bool _scaleCaptured = false;
};

} // namespace Game
