#pragma once
// The scene's particle pools for monster effects: landing, spawning (plain,
// golden and diamond), hits and the boss stomp.
#include "common/ParticlePool.h"

namespace Game {

class MonsterParticlePools : public engine::Component {
public:
    ParticlePool* activationParticle = nullptr;
    ParticlePool* spawnParticle = nullptr;
    ParticlePool* goldenSpawnParticle = nullptr;
    ParticlePool* diamondSpawnParticle = nullptr;
    ParticlePool* lightHitParticle = nullptr;
    ParticlePool* mediumHitParticle = nullptr;
    ParticlePool* heavyHitParticle = nullptr;
    ParticlePool* stompParticle = nullptr;

    // The spawn effect of a follower with these merge flags.
    ParticlePool* SpawnPoolFor(bool isMerged, bool isDiamondMerged) const {
        if (!isMerged) return spawnParticle;
        return isDiamondMerged ? diamondSpawnParticle : goldenSpawnParticle;
    }
};

} // namespace Game
