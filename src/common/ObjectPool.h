#pragma once
// Reusable copies of a template object: handed out active and taken back
// inactive instead of being created and destroyed. The pool pre-fills poolSize
// copies when it is created and grows whenever it runs dry; it never shrinks.
#include <vector>

#include "common/IdleStack.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace Game {

class ObjectPool : public engine::Component {
public:
    enum class PoolType { Dynamic = 0, Static = 1 };

    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    engine::Prefab poolObject;
    // Idle copies hang here (this object when unset).
    engine::Transform* poolParent = nullptr;
    // The template's local scale, taken from the first copy the pool makes.
    engine::Vector3 scale = engine::Vector3::one();

    engine::GameObject* GetObjectFromPool();
    // As above, then moved under parent (a new copy also gets its scale reset).
    engine::GameObject* GetObjectFromPool(engine::Transform* parent);
    // As the first form, and sent back by itself after resendTime seconds of real time.
    engine::GameObject* GetObjectFromPool(float resendTime);
    // resetTransform is accepted for symmetry with the other pools and ignored.
    void SendToPool(engine::GameObject* obj, bool resetTransform);

    int idleCount() const { return _pool.size(); }

protected:
    void Awake() override;

private:
    engine::Transform* Parent() { return poolParent ? poolParent : transform(); }
    engine::GameObject* CreateCopy();

    IdleStack<engine::GameObject> _pool;
    bool _scaleCaptured = false;
};

} // namespace Game
