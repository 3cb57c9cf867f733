#pragma once
// The finish stage of a level: it chooses the lanes (up to three regular ones,
// or the boss lane on boss levels), builds the arena, brings in the enemy cards
// and the player's hand, tells the gameplay view when the fight may start, runs
// the fight over all lanes and turns the results into the level's success or
// failure.
#include <functional>
#include <memory>
#include <vector>

#include "game/battle/FollowerController.h"
#include "persistence/SerializedDictionary.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Sprite;
}

namespace Game {

class BattleLaneController;
class DeckController;
class GameplayController;
class MonstersManager;
struct LevelData;

class FinishController : public engine::Component {
public:
    struct Arena {
        engine::Prefab arenaTemplate;
        std::shared_ptr<engine::Sprite> enemyBossSprite;
    };
    using LevelArenaUnlockDictionary = SerializedDictionary<int, int>;

    // Parts of the finish template.
    engine::Prefab deck;
    // The three regular lanes; shortened to the level's lane count at the last road piece.
    std::vector<BattleLaneController*> regularBattleLanes;
    BattleLaneController* bossBattleLane = nullptr;
    LevelArenaUnlockDictionary levelsToUnlockArenas;
    std::vector<Arena> arenas;
    // The camera the hand is held in front of while the player places cards (the camera
    // rig's placement camera when null).
    engine::Transform* placementCamera = nullptr;

    // Set when the level is built (the hub's catalogue and the level controller's
    // record otherwise).
    const LevelData* levelData = nullptr;
    MonstersManager* monstersManager = nullptr;
    GameplayController* gameplayController = nullptr;
    // The crowd's kinds in joining order, asked for when the hand is due (the runner's crowd
    // when empty).
    std::function<std::vector<FollowerType>()> getFollowerTypes;

    // The fight may start (true) or no longer (false).
    static inline engine::Event<bool> OnBattleStatusChanged;
    // Raised when the battle is won, with the number of lanes won (3 on a boss level).
    static inline engine::Event<int> OnBattleFinished;
    // The fight button was pressed: the finish fights and every card freezes.
    static inline engine::Event<> OnFightStarted;

    bool didFinishStart = false;

    // Runner: the last road piece was entered / the road has ended.
    void SetLanes();
    void StartFinishStage();
    // Any slot changed on any lane.
    void CheckBattleStatus();
    void SimulateFight();
    // The rewarded upgrade before the fight: every placed monster turns golden.
    void UpgradePlayerMonsters();
    std::shared_ptr<engine::Sprite> GetCurrentArenaBossSprite() const;

    void InstantiateArena();
    void CreateDeck();
    void SpawnEnemyMonsters();

    bool isBossLevel() const { return _isBossLevel; }
    int arenaIndex() const { return _arenaIndex; }
    // Whether the fight may start now (the last readiness raised).
    bool canFight() const { return _canFight; }
    bool fightStarted() const { return _fightStarted; }
    // The lanes in play: the remaining regular lanes, or the boss lane.
    std::vector<BattleLaneController*> ActiveLanes() const;
    DeckController* deckController() const { return _deckController; }
    engine::GameObject* deckObject() const { return _deckObject.Get(); }
    engine::GameObject* arenaObject() const { return _arenaObject.Get(); }
    // Results of the fight, lane by lane in list order (empty before it).
    const std::vector<int>& results() const { return _results; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const LevelData* Level() const;
    GameplayController* Hub() const;
    int LaneCount() const;
    void ShowDeck(const std::vector<FollowerType>& kinds);
    std::vector<FollowerType> CrowdKinds() const;
    engine::Transform* PlacementCamera() const;

    bool _isBossLevel = false;
    int _arenaIndex = 0;
    bool _canFight = false;
    bool _fightStarted = false;
    bool _lanesSet = false;
    std::vector<int> _results;
    engine::Ref<engine::GameObject> _deckObject;
    engine::Ref<engine::GameObject> _arenaObject;
    DeckController* _deckController = nullptr;
    engine::EventToken _lastSplineToken, _roadToken, _placedToken, _fightToken;
};

} // namespace Game
