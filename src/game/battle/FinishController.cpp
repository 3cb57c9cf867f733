/*
 * Runs the finish as a chain of events and delayed calls. Start prepares lanes and arena and
 * subscribes; the runner's signals then trim the lanes and bring in the enemies and, later, the
 * hand. Each placement change recomputes _canFight, which SimulateFight requires before it settles
 * the lanes and ends the run. One-way flags for the lanes, the finish and the fight keep a
 * repeated signal from running a step twice.
 */
#include "game/battle/FinishController.h"

#include "game/battle/BattleLaneController.h"
#include "game/battle/DeckController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/progression/MissionsController.h"
#include "game/runner/CameraController.h"
#include "game/runner/PlayerController.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Tweens;
using engine::Vector3;

GameplayController* FinishController::Hub() const {
    if (gameplayController) return gameplayController;
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}

// An assigned record wins over the level controller's active one. Null is a valid answer, and
// callers handle it with defaults or by doing nothing.
const LevelData* FinishController::Level() const {
    if (levelData) return levelData;
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    return levels ? levels->activeLevelData : nullptr;
}

int FinishController::LaneCount() const {
    const LevelData* level = Level();
    return level ? level->finishLaneCount : 3;
}

// Runs before Start, which hands the catalogue on to the lanes; one assigned beforehand is kept.
void FinishController::Awake() {
    if (!monstersManager)
        if (GameplayController* hub = Hub())
            monstersManager = dynamic_cast<MonstersManager*>(hub->monstersManager);
}

void FinishController::Start() {
    const LevelData* level = Level();
    // Decided once here; lane choice, enemy placement and the fight all follow this flag rather
    // than asking the record again.
    _isBossLevel = level && level->isBossLevel;
    for (BattleLaneController* lane : regularBattleLanes)
        if (lane) {
            lane->gameObject()->SetActive(!_isBossLevel);
            lane->monstersManager = monstersManager;
        }
    if (bossBattleLane) {
        bossBattleLane->gameObject()->SetActive(_isBossLevel);
        bossBattleLane->monstersManager = monstersManager;
        bossBattleLane->bossPower = level ? level->bossPower : 0;
    }
    InstantiateArena();
    // These events are static and outlive this object, so the tokens are kept for OnDestroy to
    // unsubscribe.
    _lastSplineToken = PlayerController::OnEnteredLastSpline.Subscribe(this, &FinishController::SetLanes);
    _roadToken = PlayerController::OnRoadFinished.Subscribe(this, &FinishController::StartFinishStage);
    _placedToken = BattleLaneController::OnPlacedCard.Subscribe(this, &FinishController::CheckBattleStatus);
    _fightToken = OnFightStarted.Subscribe(this, &FinishController::SimulateFight);
}

void FinishController::OnDestroy() {
    // The hand hangs under the camera until the fight; it goes with its level either way.
    if (engine::GameObject* hand = _deckObject.Get()) engine::Object::Destroy(hand);
    PlayerController::OnEnteredLastSpline.Unsubscribe(_lastSplineToken);
    PlayerController::OnRoadFinished.Unsubscribe(_roadToken);
    BattleLaneController::OnPlacedCard.Unsubscribe(_placedToken);
    OnFightStarted.Unsubscribe(_fightToken);
}

// An empty list is also the answer when no crowd can be found, and CreateDeck treats it like a
// crowd that is too small.
std::vector<FollowerType> FinishController::CrowdKinds() const {
    if (getFollowerTypes) return getFollowerTypes();
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    auto* crowd = levels && levels->playerController
                      ? levels->playerController->GetComponent<FollowersController>()
                      : nullptr;
    return crowd ? crowd->GetFollowerTypes() : std::vector<FollowerType>{};
}

engine::Transform* FinishController::PlacementCamera() const {
    if (placementCamera) return placementCamera;
    GameplayController* hub = Hub();
    CameraController* rig = hub ? hub->cameraController : nullptr;
    return rig && rig->placementCamera ? rig->placementCamera->transform() : nullptr;
}

void FinishController::InstantiateArena() {
    if (arenas.empty()) {
        engine::Log::Error("The finish has no arena");
        return;
    }
    const LevelData* level = Level();
    int index = 0;
    // A level in the map switches the arena and stores the choice; levels outside the map keep
    // using the stored one, so an arena stays until the next mapped level.
    if (const int* mapped = level ? levelsToUnlockArenas.Find(level->levelID) : nullptr) {
        index = *mapped;
        PlayerPrefKeys::SetArenaIndex(index);
    } else {
        index = PlayerPrefKeys::GetArenaIndex();
    }
    // A stored index from another version of the content (or edited by hand) still picks an arena.
    const int n = static_cast<int>(arenas.size());
    // Wraps negative values as well, since % keeps the sign: with 3 arenas, -1 gives (-1 + 3) % 3
    // = 2, and 7 gives 1. The empty check above keeps n from being zero.
    _arenaIndex = ((index % n) + n) % n;
    const Arena& arena = arenas[static_cast<size_t>(_arenaIndex)];
    if (arena.arenaTemplate) _arenaObject = engine::Instantiate(arena.arenaTemplate, transform());
}

std::shared_ptr<engine::Sprite> FinishController::GetCurrentArenaBossSprite() const {
    // With no arenas the index is still 0, so the upper bound is what rejects it.
    if (_arenaIndex < 0 || _arenaIndex >= static_cast<int>(arenas.size())) return nullptr;
    return arenas[static_cast<size_t>(_arenaIndex)].enemyBossSprite;
}

void FinishController::SetLanes() {
    // Trimming goes by position, so a second pass would remove lanes that should stay. Both the
    // last-piece signal and StartFinishStage come through here.
    if (_lanesSet) return;
    _lanesSet = true;
    // Hides the lane and also takes it out of the list, so later loops over regularBattleLanes see
    // only lanes in play; the lanes behind it move down by one index.
    auto drop = [this](size_t index) {
        if (index >= regularBattleLanes.size()) return;
        if (BattleLaneController* lane = regularBattleLanes[index]) lane->gameObject()->SetActive(false);
        regularBattleLanes.erase(regularBattleLanes.begin() + static_cast<std::ptrdiff_t>(index));
    };
    if (!_isBossLevel) {
        // Of three lanes, two-lane levels keep the outer pair and one-lane levels the middle one;
        // other counts leave the list whole.
        switch (LaneCount()) {
        case 2:
            drop(1);
            break;
        case 1:
            // The higher index goes first. Dropping 0 first would leave two lanes, and drop(2)
            // would then be out of range and do nothing.
            drop(2);
            drop(0);
            break;
        default:
            break;
        }
    }
    for (BattleLaneController* lane : ActiveLanes())
        lane->ActivatePowerTexts();
}

std::vector<BattleLaneController*> FinishController::ActiveLanes() const {
    std::vector<BattleLaneController*> lanes;
    if (_isBossLevel) {
        if (bossBattleLane) lanes.push_back(bossBattleLane);
    } else {
        for (BattleLaneController* lane : regularBattleLanes)
            if (lane) lanes.push_back(lane);
    }
    return lanes;
}

void FinishController::StartFinishStage() {
    if (didFinishStart) return;
    SetLanes(); // a road without a last-piece signal still fights the right lanes
    // Set at once, before any card appears, because the card sorters read it through CardSortLink.
    // Enemies follow after 1 second, the crowd check after 1.5, and the hand 0.3 later.
    didFinishStart = true;
    Tweens::DelayedCall(1.0f, [this] { SpawnEnemyMonsters(); }).SetTarget(this);
    Tweens::DelayedCall(1.5f, [this] { CreateDeck(); }).SetTarget(this);
}

void FinishController::SpawnEnemyMonsters() {
    const LevelData* level = Level();
    if (!level) return;
    if (_isBossLevel) {
        if (bossBattleLane) bossBattleLane->PlaceEnemyCard(level->bossMonster, 0.0f, true);
        return;
    }
    // Pairs by position in the trimmed list: on a two-lane level, enemyMonsters[1] goes to what
    // was the third lane. The shorter of the two lists sets the limit.
    for (size_t i = 0; i < regularBattleLanes.size() && i < level->enemyMonsters.size(); ++i)
        if (regularBattleLanes[i])
            regularBattleLanes[i]->PlaceEnemyCard(level->enemyMonsters[i], static_cast<float>(i), false);
}

void FinishController::CreateDeck() {
    std::vector<FollowerType> kinds = CrowdKinds();
    // Each card fills one lane at most, so two kinds cannot cover three lanes and the run ends as
    // failed instead of showing a hand.
    if (static_cast<int>(kinds.size()) < LaneCount()) {
        GameplayController* hub = Hub();
        // The crowd's own check at the last road piece has usually ended the run already.
        if (hub && hub->IsActive()) hub->FinishGameplay(false, 2.0f, nullptr, true);
        return;
    }
    // The kinds move into the callback, so the hand shows the crowd as it was at this check, even
    // if it changes during the delay.
    Tweens::DelayedCall(0.3f, [this, kinds = std::move(kinds)] { ShowDeck(kinds); }).SetTarget(this);
}

void FinishController::ShowDeck(const std::vector<FollowerType>& kinds) {
    // The delayed call can arrive after the fight has begun, when a hand must no longer appear.
    if (!deck || _fightStarted) return;
    engine::Transform* camera = PlacementCamera();
    engine::Camera* output = engine::Camera::main();
    if (!camera && output) camera = output->transform();
    engine::GameObject* go = engine::Instantiate(deck, nullptr);
    if (!go) return;
    _deckObject = go;
    engine::Transform* t = go->transform();
    if (camera) {
        // One unit in front of the camera and half a unit below its centre line, shrunk to suit
        // that short distance, then turned to face the camera.
        t->SetPosition(camera->position() + camera->forward() - camera->up() * 0.5f);
        t->SetRotation(engine::Quaternion::identity());
        t->SetLocalScale(t->localScale() * 0.075f);
        t->LookAt(camera->position());
    }
    if (output && camera && output->transform() != camera) {
        // Held where the placement camera would hold it: the output camera may still be
        // blending toward that camera, and the hand arrives with it.
        const engine::Vector3 local = camera->InverseTransformPoint(t->position());
        const engine::Quaternion turn = engine::Quaternion::Inverse(camera->rotation()) * t->rotation();
        const engine::Vector3 scale = t->localScale();
        t->SetParent(output->transform(), false);
        t->SetLocalPosition(local);
        t->SetLocalRotation(turn);
        t->SetLocalScale(scale);
    } else if (output) {
        // Here the output camera is itself the reference, so keeping the world pose is enough.
        t->SetParent(output->transform(), true);
    }
    _deckController = go->GetComponent<DeckController>();
    if (!_deckController) return;
    // Both must be set before InitializeDeck, which builds nothing without a catalogue and copies
    // the level root into each card's placement.
    _deckController->monstersManager = monstersManager;
    _deckController->levelRoot = transform()->parent() ? transform()->parent() : transform();
    _deckController->InitializeDeck(kinds);
}

void FinishController::CheckBattleStatus() {
    bool ready = !_fightStarted;
    const std::vector<BattleLaneController*> lanes = ActiveLanes();
    // Without this, the loop would leave an empty lane list ready to fight.
    if (lanes.empty()) ready = false;
    for (BattleLaneController* lane : lanes)
        ready = ready && lane->CheckIfPlayerPlacementIsComplete() && lane->isEnemyPlacementComplete &&
                !lane->DidBattleStart();
    // Recomputed from all lanes each time, so lifting a placed card can withdraw readiness; the
    // event is raised even when the value is unchanged.
    _canFight = ready;
    OnBattleStatusChanged.Raise(ready);
}

void FinishController::UpgradePlayerMonsters() {
    // A regular lane is upgraded only once the player's side is complete, while the boss lane is
    // upgraded even when partly filled.
    for (BattleLaneController* lane : ActiveLanes())
        if (lane->isBossLane || lane->CheckIfPlayerPlacementIsComplete()) lane->UpgradeCardTierToGold();
}

void FinishController::SimulateFight() {
    // The fight button is only offered when every lane is ready; anything else is ignored.
    if (_fightStarted || !_canFight) return;
    // Set before the event goes out, so a status check triggered during the fight reports not
    // ready and a second press is ignored.
    _fightStarted = true;
    _canFight = false;
    OnBattleStatusChanged.Raise(false);
    if (engine::GameObject* hand = _deckObject.Get()) {
        hand->SetActive(false);
        // Moves the hidden hand from the camera to the level, keeping its world pose.
        hand->transform()->SetParent(transform()->parent(), true);
    }
    GameplayController* hub = Hub();
    auto advanceAllLanes = [hub] {
        if (hub && hub->missionsController)
            hub->missionsController->ProgressOnMission(MissionType::WinBeatingAllLanes, 1);
    };
    bool won = false;
    if (_isBossLevel) {
        // A missing boss lane counts as a loss, and so does a result of 0.
        const int r = bossBattleLane ? bossBattleLane->GetBattleResult() : -1;
        _results = {r};
        won = r > 0;
        if (won) {
            OnBattleFinished.Raise(3);
            advanceAllLanes();
        }
    } else {
        // The sum decides, not the number of lanes won: results 1, 1, -1 give 1 and win with two
        // lanes, while 1, 0, -1 give 0 and lose.
        int sum = 0, lanesWon = 0;
        for (BattleLaneController* lane : regularBattleLanes) {
            const int r = lane->GetBattleResult();
            _results.push_back(r);
            sum += r;
            lanesWon += r > 0 ? 1 : 0;
        }
        won = sum > 0;
        if (won) {
            OnBattleFinished.Raise(lanesWon);
            if (lanesWon == 3) advanceAllLanes();
        }
    }
    // Comes after the battle event and the mission progress, and is reached on a loss too, when
    // neither of those was raised.
    if (hub) hub->FinishGameplay(won, 5.25f);
}

} // namespace Game
