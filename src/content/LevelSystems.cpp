/*
 * Creates the component tree that runs the level side of a scene, and wires its parts by plain
 * pointers. Create works from the bottom up: templates first, then the pools and effects that
 * stamp them, the monster catalogue, the level assembler, and last the controllers that use all of
 * these. The whole tree is made inside one world batch, so fields can be set after a component is
 * added and still be in place when it wakes. The root component owns the content and templates
 * that the other parts point into.
 */
#include "content/LevelSystems.h"

#include "common/CollectableControllerPool.h"
#include "common/ColorController.h"
#include "common/ParticlePoolController.h"
#include "content/CardArt.h"
#include "content/CardVideo.h"
#include "content/RoadLayers.h"
#include "game/battle/MonsterParticlePools.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/progression/MissionsController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/SplineMeshPool.h"

namespace Game {

using engine::GameObject;
using Effect = LevelTemplates::Effect;

// Returns null without content or a current world. Both checks stand before BeginBatch, so the
// batch calls stay paired.
LevelSystems* LevelSystems::Create(std::shared_ptr<const GameContent> content, engine::Transform* parent,
                                   GameplayController* gameplayController, const Options& options) {
    if (!content) return nullptr;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The templates ask RoadLayers for layer numbers when they stamp objects, so the layers are
    // registered before anything can be stamped.
    RoadLayers::Register();
    world->BeginBatch();

    GameObject* root = GameObject::Create("LevelSystems", parent);
    auto* self = root->AddComponent<LevelSystems>();
    // Shared ownership here keeps the plain pointers into the content valid, such as monstersData,
    // missionsData and the level list given out below.
    self->content = content;
    self->templates = std::make_unique<LevelTemplates>(*content);
    const LevelTemplates& t = *self->templates;
    self->crowdTemplates = std::make_unique<CrowdTemplates>(*content, t.kit());
    // A plain pointer for the runner template's lambda to capture; the object stays owned by the
    // root component.
    const CrowdTemplates* crowd = self->crowdTemplates.get();
    engine::Transform* rt = root->transform();

    GameObject* pools = GameObject::Create("Pools", rt);
    auto* collectables =
        GameObject::Create("CollectablePool", pools->transform())->AddComponent<CollectableControllerPool>();
    collectables->poolSize = options.collectablePoolSize;
    collectables->poolObject = t.moneyPile();
    self->collectablePool = collectables;

    auto* roads = GameObject::Create("SplineMeshPool", pools->transform())->AddComponent<SplineMeshPool>();
    roads->poolSize = options.splineMeshPoolSize;
    roads->poolObject = t.roadExtruder();
    self->splineMeshPool = roads;

    // Each call makes a separate pool under Pools that stamps one effect. The lambda captures by
    // reference, so it must not be kept beyond Create.
    auto effectPool = [&](const char* name, Effect effect) {
        auto* pool = GameObject::Create(name, pools->transform())->AddComponent<ParticlePool>();
        pool->poolSize = options.effectPoolSize;
        pool->poolObject = t.EffectTemplate(effect);
        return pool;
    };
    auto* effects = GameObject::Create("ParticlePoolController", rt)->AddComponent<ParticlePoolController>();
    effects->collectableActivatePool = effectPool("CollectableActivatePool", Effect::Collect);
    effects->badCollectableActivatePool = effectPool("BadCollectableActivatePool", Effect::BadCollect);
    effects->badCollectableActivateDropPool =
        effectPool("BadCollectableActivateDropPool", Effect::BadCollectDrop);
    effects->collectableActivatePoolLight = effectPool("CollectableActivatePoolLight", Effect::CollectLight);
    self->particlePoolController = effects;
    // Set this late because the effects component did not exist when the collectable pool was
    // made; the batch keeps the pool from waking in between.
    collectables->effects = effects;

    auto* monsterEffects =
        GameObject::Create("MonsterParticlePools", rt)->AddComponent<MonsterParticlePools>();
    monsterEffects->activationParticle = effectPool("ActivationParticle", Effect::Activation);
    monsterEffects->spawnParticle = effectPool("SpawnParticle", Effect::Spawn);
    monsterEffects->goldenSpawnParticle = effectPool("GoldenSpawnParticle", Effect::GoldenSpawn);
    monsterEffects->diamondSpawnParticle = effectPool("DiamondSpawnParticle", Effect::DiamondSpawn);
    monsterEffects->lightHitParticle = effectPool("LightHitParticle", Effect::LightHit);
    monsterEffects->mediumHitParticle = effectPool("MediumHitParticle", Effect::MediumHit);
    monsterEffects->heavyHitParticle = effectPool("HeavyHitParticle", Effect::HeavyHit);
    monsterEffects->stompParticle = effectPool("StompParticle", Effect::Stomp);
    self->monsterParticlePools = monsterEffects;

    auto* monsters = GameObject::Create("MonstersManager", rt)->AddComponent<MonstersManager>();
    monsters->monstersData = &content->monsters;
    self->cardTemplates = std::make_unique<CardTemplates>(t.kit());
    // Pushed in frame order, so the index in the list equals the frame number.
    for (int frame = 0; frame < CardTemplates::kFrameCount; ++frame)
        monsters->cardRootTemplates.push_back(self->cardTemplates->Frame(frame));
    auto* art = GameObject::Create("CardArt", rt)->AddComponent<CardArt>();
    art->content = content;
    art->kit = t.kit();
    self->cardArt = art;
    if (content->monsters.videoCards.useVideoCards) {
        auto* video = GameObject::Create("CardVideo", rt)->AddComponent<CardVideo>();
        video->content = content;
        video->kit = t.kit();
    }
    monsters->followerPrefabs = crowd->FollowerPrefabs();
    // Stage templates read this catalogue at the moment they are stamped, for card stages and
    // roadside attackers, so it has to be set before a level is created.
    self->templates->SetMonstersManager(monsters);
    self->monstersManager = monsters;

    GameObject* levels = GameObject::Create("LevelController", rt);
    auto* creator =
        GameObject::Create("RuntimeLevelCreator", levels->transform())->AddComponent<RuntimeLevelCreator>();
    creator->sampleLevel = t.sampleLevel();
    creator->finishTemplate = t.finish();
    // Stage prefabs and text are looked up through the templates, which the root component keeps
    // alive.
    creator->resources = self->templates.get();
    creator->collectablePool = collectables;
    creator->splineMeshPool = roads;
    self->runtimeLevelCreator = creator;

    auto* controller = levels->AddComponent<LevelController>();
    // The runner carries its crowd.
    controller->playerControllerTemplate = [runner = t.runner(), crowd](engine::Transform* parent) {
        // Stamps the runner first, because the crowd is attached to its tracker2. The lambda holds
        // its own copy of the runner prefab but just a pointer to the crowd templates.
        GameObject* go = runner(parent);
        auto* player = go ? go->GetComponent<PlayerController>() : nullptr;
        crowd->AddCrowd(go, player ? player->tracker2 : nullptr);
        return go;
    };
    controller->runtimeLevelCreator = creator;
    controller->levelData = content->LevelPointers();
    controller->isRandomActive = options.isRandomActive;
    self->levelController = controller;
    // The art was made before the controller, so this link is filled in afterwards.
    art->levelController = controller;

    auto* colors = GameObject::Create("ColorController", rt)->AddComponent<ColorController>();
    // This is the same material the road renderers share, so one colour change repaints the roads
    // that use it.
    colors->road = t.roadMaterial();
    self->colorController = colors;

    auto* missions = GameObject::Create("MissionsController", rt)->AddComponent<MissionsController>();
    missions->missionsData = &content->missions;
    self->missionsController = missions;

    // The hub is optional: the level preview builds the systems without one.
    if (gameplayController) {
        gameplayController->levelController = controller;
        gameplayController->missionsController = missions;
        gameplayController->monstersManager = monsters;
        gameplayController->particlePoolController = effects;
        gameplayController->colorController = colors;
    }
    // Closes the batch, after which the components wake with their links in place.
    world->EndBatch();
    return self;
}

} // namespace Game
