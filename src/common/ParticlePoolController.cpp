/*
 * Picks the pool for a collect effect and plays it there, parented to that pool, which takes the
 * effect back by itself. A pool that is not set means no effect.
 */
#include "common/ParticlePoolController.h"

namespace Game {

void ParticlePoolController::PlayCollectableActivate(engine::Vector3 position, engine::Quaternion rotation,
                                                     float scaleMultiplier, bool isBadCollectable) {
    // Bad piles use their own pool at every quality; the others switch to the light pool at
    // quality 0 or below.
    ParticlePool* pool = isBadCollectable       ? badCollectableActivatePool
                         : _graphicQuality <= 0 ? collectableActivatePoolLight
                                                : collectableActivatePool;
    if (pool) pool->PlayParticle(position, rotation, scaleMultiplier, nullptr);
}

void ParticlePoolController::PlayBadCollectableActivateDrop(engine::Vector3 position,
                                                            engine::Quaternion rotation,
                                                            float scaleMultiplier) {
    if (badCollectableActivateDropPool)
        badCollectableActivateDropPool->PlayParticle(position, rotation, scaleMultiplier, nullptr);
}

} // namespace Game
