#pragma once
// A pool of particle effects. Idle effects are stopped rather than hidden; an
// effect played from the pool comes back by itself after 4 seconds of game time.
#include <vector>

#include "common/IdleStack.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"

namespace engine {
class ParticleSystem;
}

namespace Game {

class ParticlePool : public engine::Component {
public:
    enum class PoolType { Dynamic = 0, Static = 1 };
    static constexpr float kReturnDelay = 4.0f;

    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    // Builds an object whose root carries the ParticleSystem.
    engine::Prefab poolObject;
    engine::Transform* poolParent = nullptr;

    // An idle effect, rescaled to the template's scale and playing; a new copy when none is left.
    engine::ParticleSystem* GetObjectFromPool();
    // Plays an effect at position (offset by its own local position) with rotation, its scale
    // multiplied by scaleMultiplier, under parent (the pool when null), keeping that placement.
    engine::ParticleSystem* PlayParticle(engine::Vector3 position, engine::Quaternion rotation,
                                         float scaleMultiplier, engine::Transform* parent = nullptr);
    // Plays an effect in the template's local pose under parent, scaled by scale; with
    // resetParent it goes back under the pool where it stands, so it no longer follows parent.
    engine::ParticleSystem* Play(engine::Transform* parent, float scale, bool resetParent);
    void SendToPool(engine::ParticleSystem* obj, bool resetTransform);

    int idleCount() const { return _pool.size(); }

protected:
    void Awake() override;

private:
    engine::Transform* Parent() { return poolParent ? poolParent : transform(); }
    engine::ParticleSystem* CreateCopy();
    void ReturnLater(engine::ParticleSystem* ps);

    IdleStack<engine::ParticleSystem> _pool;
    engine::Vector3 _scale = engine::Vector3::one();
    engine::Vector3 _localPos;
    engine::Vector3 _localRotation;
    bool _captured = false;
};

} // namespace Game
