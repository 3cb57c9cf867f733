/*
 * Runs one lane from card placement to the end of its fight. Placing or removing a card refreshes
 * the power label and the road colour, then raises the shared event, while the enemy card arrives
 * through a delayed tween that sets the enemy power on landing. GetBattleResult compares the two
 * powers and returns at once; the simulate methods only schedule animations that match that
 * outcome. Regular lanes share a static delay that staggers their fights, whereas the boss fight
 * runs on its own fixed timeline.
 */
#include "game/battle/BattleLaneController.h"

#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/CardPlacement.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MissionsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Ease;
using engine::Quaternion;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

// Adds one step of progress to the mission type, and does nothing when the manager, gameplay or
// missions controller is absent.
void ReportMission(MissionType type) {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->gameplayController && gm->gameplayController->missionsController)
        gm->gameplayController->missionsController->ProgressOnMission(type, 1);
}

// Runs fn on the monster after `seconds`; the call targets the monster, so it is dropped
// should the monster be destroyed first.
template <class F> void After(float seconds, FollowerController* monster, F&& fn) {
    // Accepting null lets callers pass the result of MonsterOn straight in, even for an empty
    // slot.
    if (!monster) return;
    Tweens::DelayedCall(seconds, [monster, fn = std::forward<F>(fn)] { fn(*monster); }).SetTarget(monster);
}

// The destination is read once, at the call, so a point that moves later doesn't redirect the
// monster.
Tween MoveMonster(FollowerController* monster, Transform* point, float duration) {
    return Tweens::MoveTo(monster->transform(), point->position(), duration).SetTarget(monster);
}

} // namespace

// A zero total shows the dash whether the slots are empty or hold cards of power 0.
std::string BattleLaneController::PowerLabel(int power) {
    return power == 0 ? std::string("\u2014") : std::to_string(power);
}

// The delay is static and outlives the lane objects, so it is reset here; otherwise the fights of
// a new level would start with the offset built up by the previous one.
void BattleLaneController::Start() {
    _delay = 0.0f;
    SetTextsActive(false);
    UpdateRoadColor();
}

// An empty slot counts as 0, and the side slots count only on the boss lane: cards of 3 and 5
// beside an empty slot give 8.
int BattleLaneController::GetTotalPlayerPower() const {
    auto power = [](const CardBase* base) { return base && base->cardHeld ? base->cardHeld->power : 0; };
    int total = power(playerCardBase);
    if (isBossLane) total += power(playerCardBaseLeft) + power(playerCardBaseRight);
    return total;
}

void BattleLaneController::ShowPlayerPower() {
    if (playerPowerText) playerPowerText->SetText(PowerLabel(GetTotalPlayerPower()));
}

// Once the battle has started a placement is ignored, because the result has already been taken
// from the powers. The event comes last, so listeners find the label and road up to date.
void BattleLaneController::PlacePlayerCard(CardController* card, FollowerController*, CardBase* cardBase) {
    if (!cardBase || _didStartBattle) return;
    cardBase->cardHeld = card;
    ShowPlayerPower();
    UpdateRoadColor();
    OnPlacedCard.Raise();
}

void BattleLaneController::RemovePlayerCard(CardBase* cardBase) {
    if (!cardBase) return;
    cardBase->cardHeld = nullptr;
    ShowPlayerPower();
    UpdateRoadColor();
    OnPlacedCard.Raise();
}

// The boss lane needs all three slots filled to be complete, although its road takes a colour as
// soon as one of them holds a card.
bool BattleLaneController::CheckIfPlayerPlacementIsComplete() const {
    auto held = [](const CardBase* base) { return base && base->IsHoldingCard(); };
    if (isBossLane) return held(playerCardBaseLeft) && held(playerCardBase) && held(playerCardBaseRight);
    return held(playerCardBase);
}

// The colours follow the same comparisons as the battle results. With 5 against 5 a regular lane
// shows the draw colour, but the boss lane shows the win colour because a tie beats the boss.
// Until both sides hold a card the road keeps its inactive colour.
void BattleLaneController::UpdateRoadColor() {
    auto held = [](const CardBase* base) { return base && base->IsHoldingCard(); };
    const bool enemy = held(enemyCardBase);
    const int p = GetTotalPlayerPower(), e = _enemyMonsterPower;
    if (isBossLane) {
        const bool any = held(playerCardBase) || held(playerCardBaseLeft) || held(playerCardBaseRight);
        _roadColor = enemy && any ? (p >= e ? roadWinColor : roadLoseColor) : roadDeActiveColor;
    } else {
        _roadColor = enemy && held(playerCardBase) ? (p > e    ? roadWinColor
                                                      : p == e ? roadDrawColor
                                                               : roadLoseColor)
                                                   : roadDeActiveColor;
    }
    // Every lane has its own road material, so colouring one leaves the others alone.
    if (roadRenderer) roadRenderer->material()->SetColor(_roadColor);
}

void BattleLaneController::SetTextsActive(bool isActive) {
    for (engine::TextLabel* label : {playerPowerText, enemyPowerText, VSText})
        if (label) label->gameObject()->SetActive(isActive);
}

// Nothing is created until the delay has passed, and the flight then takes 1 s. A call with a
// delay of 0.5 therefore completes the enemy placement about 1.5 s later; until then the enemy
// power keeps its earlier value.
void BattleLaneController::PlaceEnemyCard(FollowerType cardType, float delay, bool isBoss) {
    Tweens::DelayedCall(delay, [this, cardType, isBoss] {
        if (!monstersManager || !enemyCardSpawnPoint || !enemyCardEndPoint) return;
        CardController* card = monstersManager->CreatePlayableCardOfType(cardType, transform());
        if (!card) return;
        _enemyCard = card;
        card->isPlayable = false;
        // An existing placement component is reused, so the card doesn't end up with two and
        // MonsterOn finds the one that spawned the monster.
        auto* placement = card->GetComponent<CardPlacement>();
        if (!placement) placement = card->gameObject()->AddComponent<CardPlacement>();
        placement->monstersManager = monstersManager;
        Transform* t = card->transform();
        t->SetPosition(enemyCardSpawnPoint->position());
        // The tilt is applied in the spawn point's own frame, so the card keeps the same pose
        // relative to that point however the lane is turned.
        t->SetRotation(enemyCardSpawnPoint->rotation() * Quaternion::Euler(90.0f, 180.0f, 0.0f));
        if (card->costText) card->costText->SetEnabled(false);
        if (card->characterImage) card->characterImage->SetEnabled(false);
        card->isVideoCard = false; // its monster stands on it instead of a picture
        t->SetLocalScale(Vector3::one() * (isBoss ? 1.5f : 0.6f));
        Tweens::MoveTo(t, enemyCardEndPoint->position(), 1.0f)
            .SetEase(Ease::OutBack)
            .SetTarget(this)
            .OnComplete([this, card, placement, isBoss] {
                // The order matters: UpdateRoadColor reads both the held card and the enemy power,
                // and listeners of OnPlacedCard should already see the completion flag set.
                if (enemyCardBase) enemyCardBase->cardHeld = card;
                placement->SpawnMonster(isBoss, false);
                // The boss's strength comes from the lane's bossPower, set per level, and not from
                // the power on its card.
                _enemyMonsterPower = isBoss ? bossPower : card->power;
                if (enemyPowerText) enemyPowerText->SetText(std::to_string(_enemyMonsterPower));
                UpdateRoadColor();
                isEnemyPlacementComplete = true;
                OnPlacedCard.Raise();
            });
    }).SetTarget(this);
}

// Returns null for a missing slot, an empty slot, a card without a placement or a placement that
// has no monster; the fight code copes with each case.
FollowerController* BattleLaneController::MonsterOn(const CardBase* cardBase) const {
    if (!cardBase || !cardBase->cardHeld) return nullptr;
    auto* placement = cardBase->cardHeld->GetComponent<CardPlacement>();
    return placement ? placement->GetSpawnedMonster() : nullptr;
}

void BattleLaneController::UpgradeCardTierToGold() {
    const CardBase* bases[] = {playerCardBaseLeft, playerCardBase, playerCardBaseRight};
    for (const CardBase* base : bases) {
        // On a regular lane only the middle slot takes part, matching the slots that
        // GetTotalPlayerPower adds up.
        if (!isBossLane && base != playerCardBase) continue;
        if (!base || !base->cardHeld) continue;
        if (auto* placement = base->cardHeld->GetComponent<CardPlacement>())
            placement->UpgradeCardTierToGold();
    }
    // The total is read again after the upgrades, so the label and the road reflect whatever power
    // the cards now have.
    ShowPlayerPower();
    UpdateRoadColor();
}

int BattleLaneController::GetBattleResult() {
    return isBossLane ? GetBossBattleResult() : GetRegularBattleResult();
}

// The powers are read once and decide both the returned value and the animations: 7 against 5
// gives 1, 5 against 5 gives 0 and 4 against 5 gives -1. A draw also counts towards the mission.
int BattleLaneController::GetRegularBattleResult() {
    _didStartBattle = true;
    const int p = GetTotalPlayerPower(), e = _enemyMonsterPower;
    FollowerController* player = MonsterOn(playerCardBase);
    FollowerController* enemy = MonsterOn(enemyCardBase);
    // The run animations must be scheduled before SimulateRegularBattle, which advances _delay;
    // afterwards they would start 0.8 s behind the movement.
    After(_delay, player, [](FollowerController& m) { m.AnimateRun(); });
    After(_delay, enemy, [](FollowerController& m) { m.AnimateRun(); });
    SimulateRegularBattle(player, p, enemy, e);
    const int result = p > e ? 1 : p == e ? 0 : -1;
    if (result >= 0) ReportMission(MissionType::BeatEnemyMonsters);
    return result;
}

// Each monster is simulated from its own side, so the powers swap places in the second call. Both
// use the same delay before it grows, so successive lanes start at 0, 0.8 and 1.6 s and overlap,
// since the run alone takes 1 s.
void BattleLaneController::SimulateRegularBattle(FollowerController* monster1, int power1,
                                                 FollowerController* monster2, int power2) {
    SimulateMonster(monster1, power1, power2, false);
    SimulateMonster(monster2, power2, power1, true);
    _delay += 0.8f;
}

void BattleLaneController::SimulateMonster(FollowerController* monster, int power1, int power2,
                                           bool isEnemy) {
    Transform* point = isEnemy ? enemyMonsterFightPoint : playerMonsterFightPoint;
    // Only the player's slot is highlighted, so the enemy's pass carries a null base and each
    // highlight below tests for it.
    CardBase* base = isEnemy ? nullptr : playerCardBase;
    const int result = power1 < power2 ? -1 : power1 == power2 ? 0 : 1;
    if (!monster || !point) {
        // Nothing to animate: the slot still shows the result once the fight would be over.
        if (base) base->HighlightBase(result, _delay + 1.0f + (result == 0 ? 1.25f : 1.0f));
        return;
    }
    // The move targets the monster: it ends silently should the monster go first.
    MoveMonster(monster, point, 1.0f).SetDelay(_delay).OnComplete([monster, base, result] {
        // A loser dies 0.6 s after arriving and passes 0.4 to the highlight, 1.0 s in total; a
        // draw takes 0.75 + 0.5 = 1.25 s. These sums are the waits used above when there is no
        // monster to animate, so a change here belongs there too.
        if (result < 0) {
            monster->AnimatePunch();
            After(0.6f, monster, [base](FollowerController& f) {
                f.AnimateDie();
                if (base) base->HighlightBase(-1, 0.4f);
            });
        } else if (result == 0) {
            monster->AnimateSwipe(false);
            After(0.75f, monster, [base](FollowerController& f) {
                f.AnimateDie();
                if (base) base->HighlightBase(0, 0.5f);
            });
        } else {
            monster->AnimateSwipe(false);
            if (base) base->HighlightBase(1, 0.4f);
        }
    });
}

// The summed player power has to reach the boss's, so 4 + 3 + 5 against 12 is a win. There is no
// draw, and the result is 1 or -1.
int BattleLaneController::GetBossBattleResult() {
    _didStartBattle = true;
    if (GetTotalPlayerPower() < _enemyMonsterPower) {
        SimulateBossBattleLose();
        return -1;
    }
    SimulateBossBattleWin();
    return 1;
}

void BattleLaneController::SimulateBossBattleWin() {
    FollowerController* left = MonsterOn(playerCardBaseLeft);
    FollowerController* middle = MonsterOn(playerCardBase);
    FollowerController* right = MonsterOn(playerCardBaseRight);
    FollowerController* boss = MonsterOn(enemyCardBase);
    // A slot without a monster or a fight point is skipped, so the boss fight also works with
    // fewer than three cards.
    auto charge = [](FollowerController* m, Transform* point) {
        if (!m || !point) return;
        m->AnimateRun();
        MoveMonster(m, point, 1.0f).SetEase(Ease::InSine);
    };
    charge(left, playerMonsterFightPointLeft);
    charge(middle, playerMonsterFightPoint);
    charge(right, playerMonsterFightPointRight);
    if (boss && enemyMonsterFightPoint) {
        boss->AnimateRun();
        MoveMonster(boss, enemyMonsterFightPoint, 1.0f).SetEase(Ease::InSine).OnComplete([boss] {
            boss->AnimateSwipe(false);
        });
    }
    After(1.0f, left, [](FollowerController& m) { m.AnimateSwipe(true); });
    After(1.3f, middle, [](FollowerController& m) { m.AnimateSwipe(true); });
    After(1.6f, right, [](FollowerController& m) { m.AnimateSwipe(true); });
    After(1.7f, boss, [](FollowerController& m) { m.AnimateRoar(false); });
    After(2.0f, boss, [](FollowerController& m) { m.AnimateRoar(false); });
    After(2.3f, boss, [](FollowerController& m) { m.AnimateQuickDeath(); });
    ReportMission(MissionType::DefeatBosses);
}

void BattleLaneController::SimulateBossBattleLose() {
    FollowerController* players[] = {MonsterOn(playerCardBaseLeft), MonsterOn(playerCardBase),
                                     MonsterOn(playerCardBaseRight)};
    Transform* points[] = {playerMonsterFightPointLeft, playerMonsterFightPoint,
                           playerMonsterFightPointRight};
    for (int i = 0; i < 3; ++i) {
        FollowerController* m = players[i];
        // The two arrays are parallel, left, middle and right, so index i pairs a monster with its
        // own fight point.
        if (!m || !points[i]) continue;
        m->AnimateRun();
        MoveMonster(m, points[i], 1.0f).SetEase(Ease::InSine).OnComplete([m] { m->AnimateRoar(false); });
    }
    FollowerController* boss = MonsterOn(enemyCardBase);
    // The players' deaths are started from the boss's arrival, so without a boss or its fight
    // point they just run up and roar.
    if (!boss || !enemyMonsterFightPoint) return;
    boss->AnimateRun();
    MoveMonster(boss, enemyMonsterFightPoint, 1.0f).SetEase(Ease::InSine).OnComplete([this, boss] {
        // The monsters are looked up when the stomp begins, 1 s into the fight, and die 0.4 s
        // after it.
        boss->AnimateStomp();
        for (const CardBase* base : {playerCardBaseLeft, playerCardBase, playerCardBaseRight})
            After(0.4f, MonsterOn(base), [boss](FollowerController& m) {
                m.AnimateDie();
                // Thrown straight away from the boss.
                Vector3 away = m.transform()->position() - boss->transform()->position();
                // Dropping the height keeps the throw level, and normalizing makes its length 1.5
                // whatever the distance. An offset of (3, 2, 4) becomes (3, 0, 4), then (0.6, 0,
                // 0.8), and moves the monster by (0.9, 0, 1.2).
                away.y = 0.0f;
                Tweens::MoveTo(m.transform(), m.transform()->position() + away.normalized() * 1.5f, 0.6f)
                    .SetDelay(0.2f)
                    .SetTarget(&m);
            });
    });
}

} // namespace Game
