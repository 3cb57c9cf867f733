#pragma once
// An upgrade pad: standing on it for 0.3 s opens the upgrade panel on this
// pad's rows (the types it sells); stepping off closes it. A second after it
// starts it announces its types so the panel can build its rows.
#include <vector>

#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
class ParticleSystem;
} // namespace engine

namespace Game {

class PlayerUpgradeArea : public engine::Component {
public:
    static inline engine::Event<bool, int> OnPanelStateChanged; // open or closed, pad id
    static inline engine::Event<const std::vector<UpgradeType>&, int> OnAreaCreated;

    static constexpr float kAnnounceSeconds = 1.0f;
    static constexpr float kOpenSeconds = 0.3f;

    int id = 0;
    std::vector<UpgradeType> upgradeTypes;
    engine::ParticleSystem* particleSystem = nullptr;

    bool isActive() const { return _isActive; }
    bool announced() const { return _announced; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Announce();
    bool _isActive = false;
    bool _open = false;
    bool _announced = false;
    float _time = 0.0f;
};

} // namespace Game
