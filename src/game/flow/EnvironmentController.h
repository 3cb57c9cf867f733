#pragma once
// Dresses the scene for the arena of the level being built: sky, fog, and the
// colours of the road surface, the ground and the obstacles' bodies by arena. A designed map says at which
// levels a new arena begins; the arena stays in force (also across restarts, under "ArenaIndex") until the
// next listed level, and arena numbers past the last arena wrap around.
#include <memory>
#include <vector>

#include "game/flow/LevelController.h"
#include "persistence/SerializedDictionary.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"

namespace engine {
class Material;
}

namespace Game {

class ColorController;

class EnvironmentController : public engine::Component, public LevelController::EnvironmentDresser {
public:
    using LevelArenaUnlockDictionary = SerializedDictionary<int, int>;

    // One arena's look.
    struct Arena {
        engine::Color sky = engine::Color::white();
        engine::Color fog = engine::Color::white();
        engine::Color road = engine::Color::white();
        engine::Color ground = engine::Color::white();
        engine::Color obstacle = engine::Color::white();
    };

    // Raised when the road should take another cross-section (argument: its index).
    static inline engine::Event<int> OnRoadMeshChanged;

    LevelArenaUnlockDictionary levelsToUnlockArenas;
    std::vector<Arena> arenas;
    // The look when environments are switched off by the remote setting.
    Arena defaultArena;
    LevelController* levelController = nullptr;
    // Paint the road surface and the ground (both optional).
    ColorController* colorController = nullptr;
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> obstacleMaterial; // shared by the obstacles' bodies

    void UpdateEnvironment() override;
    // The remote configuration is final: with environments switched off, the defaults apply.
    void Check();
    // Applies arena `index` (wrapped into the list).
    void Apply(int index);
    void ApplyDefaults();
    int lastIndex() const { return _lastIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _lastIndex = -1;
    engine::EventToken _remoteToken;
};

} // namespace Game
