#pragma once
// The templates the level systems instantiate, built from the loaded content
// with procedural art: one per stage template (served as "Stages/<name>"),
// the money pile, the road-mesh extruder, the finish, the empty level, the
// runner's stand-in, the card frame, the arenas and the pooled effects. The
// meshes and materials are shared by every instance.
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "platform/core/World.h"

namespace engine {
class ArtKit;
class Material;
class Mesh;
} // namespace engine

namespace Game {

class MonstersManager;

class LevelTemplates : public RuntimeLevelCreator::Resources {
public:
    // The effects the particle pools are filled with.
    enum class Effect {
        Collect,
        CollectLight,
        BadCollect,
        BadCollectDrop,
        Activation,
        Spawn,
        GoldenSpawn,
        DiamondSpawn,
        LightHit,
        MediumHit,
        HeavyHit,
        Stomp
    };

    // content must outlive the templates and everything they build.
    explicit LevelTemplates(const GameContent& content);
    ~LevelTemplates() override;

    const engine::Prefab* LoadTemplate(std::string_view path) const override;
    const std::string* LoadText(std::string_view name) const override;

    const engine::Prefab& moneyPile() const { return _moneyPile; }
    const engine::Prefab& roadExtruder() const { return _roadExtruder; }
    const engine::Prefab& finish() const { return _finish; }
    const engine::Prefab& sampleLevel() const { return _sampleLevel; }
    const engine::Prefab& runner() const { return _runner; }
    const engine::Prefab& cardFrame() const { return _cardFrame; }
    engine::Prefab EffectTemplate(Effect effect) const;
    // The scenery of arena `index` (wrapped by the number of arenas).
    engine::Prefab ArenaTemplate(int index) const;
    // Road cross-section `index` (clamped): its surface, drawn in the road material, and
    // its kerbs and marks, in the art material. Owned here, so they outlive every extruder.
    struct RoadSection {
        const engine::Mesh* surface = nullptr;
        const engine::Mesh* trim = nullptr;
    };
    RoadSection RoadMesh(int index) const;
    int roadMeshCount() const;

    const GameContent& content() const { return _content; }
    // The catalogue card stages make their cards from (set once it exists).
    void SetMonstersManager(MonstersManager* monsters);
    // The art kit every template draws with.
    const std::shared_ptr<engine::ArtKit>& kit() const;
    // The material every road surface shares (the road colour controller's); the kerbs and
    // lane marks keep their own colours.
    const std::shared_ptr<engine::Material>& roadMaterial() const;
    // The material of the ground the level stands on, and its colour in an arena.
    const std::shared_ptr<engine::Material>& groundMaterial() const;
    // Shared by the obstacles' bodies: the arena paints it.
    const std::shared_ptr<engine::Material>& obstacleMaterial() const;
    static engine::Color GroundColorOf(const ArenaRecord& arena);

private:
    struct Art;
    void BuildStage(const StageTemplate& stage);

    const GameContent& _content;
    std::shared_ptr<Art> _art;
    std::vector<std::pair<std::string, engine::Prefab>> _stages;
    engine::Prefab _moneyPile, _roadExtruder, _finish, _sampleLevel, _runner, _cardFrame;
};

} // namespace Game
