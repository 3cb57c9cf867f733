#pragma once
// One battle lane of the finish: a short road with the enemy card at its far
// end and the player's slots at the near end (one in the middle, or three on
// the boss lane). It shows both sides' powers, colours its road by how the
// fight would end now, brings in the enemy card and fights: the outcome is
// decided by the powers alone and the animation plays it out.
#include <string>

#include "game/battle/FollowerController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"

namespace engine {
class Renderer;
class TextLabel;
class Transform;
} // namespace engine

namespace Game {

class CardBase;
class CardController;
class MonstersManager;

class BattleLaneController : public engine::Component {
public:
    // Parts of the finish template.
    bool isBossLane = false;
    engine::Renderer* roadRenderer = nullptr;
    engine::Color roadDeActiveColor{0.55f, 0.55f, 0.6f, 1.0f};
    engine::Color roadWinColor{0.35f, 0.8f, 0.4f, 1.0f};
    engine::Color roadDrawColor{0.95f, 0.8f, 0.3f, 1.0f};
    engine::Color roadLoseColor{0.9f, 0.35f, 0.35f, 1.0f};
    engine::TextLabel* playerPowerText = nullptr;
    engine::TextLabel* enemyPowerText = nullptr;
    engine::TextLabel* VSText = nullptr;
    engine::Transform* enemyCardSpawnPoint = nullptr;
    engine::Transform* enemyCardEndPoint = nullptr;
    engine::Transform* playerMonsterFightPoint = nullptr;
    engine::Transform* enemyMonsterFightPoint = nullptr;
    CardBase* playerCardBase = nullptr;
    CardBase* enemyCardBase = nullptr;
    CardBase* playerCardBaseLeft = nullptr;
    CardBase* playerCardBaseRight = nullptr;
    engine::Transform* playerMonsterFightPointLeft = nullptr;
    engine::Transform* playerMonsterFightPointRight = nullptr;

    // Set by the finish: where enemy cards come from and the boss's power of this level.
    MonstersManager* monstersManager = nullptr;
    int bossPower = 0;

    bool isEnemyPlacementComplete = false;

    // Something changed on some lane's slots.
    static inline engine::Event<> OnPlacedCard;

    // The start offset of the next regular lane fight, shared by all lanes.
    static float delay() { return _delay; }

    void PlacePlayerCard(CardController* card, FollowerController* monster, CardBase* cardBase);
    void RemovePlayerCard(CardBase* cardBase);
    // Brings in the enemy card of this kind after `delay` seconds.
    void PlaceEnemyCard(FollowerType cardType, float delay, bool isBoss);
    bool CheckIfPlayerPlacementIsComplete() const;
    void UpdateRoadColor();
    void UpgradeCardTierToGold();
    bool DidBattleStart() const { return _didStartBattle; }
    // Starts this lane's fight and returns its outcome at once: +1 won, 0 draw, -1 lost.
    int GetBattleResult();
    void SetTextsActive(bool isActive);
    // The finish shows the labels when the runner enters the last road piece; a new level
    // starts with them hidden.
    void ActivatePowerTexts() { SetTextsActive(true); }
    void DeactivatePowerTexts(int) { SetTextsActive(false); }

    int GetTotalPlayerPower() const;
    int PlayerTotalPower() const { return GetTotalPlayerPower(); }
    int enemyMonsterPower() const { return _enemyMonsterPower; }
    // The colour the road shows now.
    engine::Color roadColor() const { return _roadColor; }
    // The enemy card once it has been created.
    CardController* enemyCard() const { return _enemyCard; }

    void SimulateRegularBattle(FollowerController* monster1, int power1, FollowerController* monster2,
                               int power2);
    void SimulateMonster(FollowerController* monster, int power1, int power2, bool isEnemy);
    void SimulateBossBattleWin();
    void SimulateBossBattleLose();

    // "—" for nothing placed, else the number.
    static std::string PowerLabel(int power);

protected:
    void Start() override;

private:
    int GetRegularBattleResult();
    int GetBossBattleResult();
    void ShowPlayerPower();
    FollowerController* MonsterOn(const CardBase* cardBase) const;

    static inline float _delay = 0.0f;

    int _enemyMonsterPower = 0;
    bool _didStartBattle = false;
    engine::Color _roadColor;
    CardController* _enemyCard = nullptr;
};

} // namespace Game
