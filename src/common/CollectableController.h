#pragma once
// A money pile or a key on the road. It knows its amount and how to show that
// it has been taken; the runner's contact handling decides what a contact means.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
class ParticleSystem;
} // namespace engine

namespace Game {

class ParticlePoolController;

class CollectableController : public engine::Component {
public:
    // Amount of a bad pile once the remote settings are applied.
    static constexpr int kBadAmount = -40;

    engine::ParticleSystem* glowParticle = nullptr;
    // The visible pickup; cleared on a bad pile.
    engine::Transform* collectable = nullptr;
    std::vector<engine::GameObject*> badCollectableObjects;
    // The idle bobbing; may be absent.
    engine::Component* autoAnimation = nullptr;
    // Gold before the level's money multiplier; zero or less is a bad pile.
    int amount = 0;
    int animationAmount = 1;
    // The trigger the runner touches, on the layer "Collectable".
    engine::Collider* colllider = nullptr;
    bool isKey = false;
    // The scene's collect effects (set by the pool; none plays when absent).
    ParticlePoolController* effects = nullptr;

    // Applies the remote money multiplier (the flag is the remote event's argument).
    void SetRemoteValues(bool flag);
    // Idle animation on above Low quality (0), off at Low.
    void CheckQuality(int quality);
    void SetBadCollectableStyle();
    void CollectNoAnim();
    void AnimateCollectNewVersion();
    void CollectKey();
    // Ready to be taken again: collider on, pickup shown, idle animation restarted.
    void ResetData();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Hide();

    engine::EventToken _remoteToken;
};

} // namespace Game
