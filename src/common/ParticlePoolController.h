#pragma once
// The scene's pools of collect effects for road money piles. The level's
// systems make it and hand it to the gameplay hub and the piles' pool.
#include "common/ParticlePool.h"

namespace Game {

class ParticlePoolController : public engine::Component {
public:
    ParticlePool* collectableActivatePool = nullptr;
    ParticlePool* badCollectableActivatePool = nullptr;
    ParticlePool* badCollectableActivateDropPool = nullptr;
    ParticlePool* collectableActivatePoolLight = nullptr;

    void PlayCollectableActivate(engine::Vector3 position, engine::Quaternion rotation, float scaleMultiplier,
                                 bool isBadCollectable);
    void PlayBadCollectableActivateDrop(engine::Vector3 position, engine::Quaternion rotation,
                                        float scaleMultiplier);

    // The graphics quality in force (0 = Low uses the light effect); follows the quality setting.
    void CheckQuality(int quality) { _graphicQuality = quality; }
    int graphicQuality() const { return _graphicQuality; }

private:
    int _graphicQuality = 1;
};

} // namespace Game
