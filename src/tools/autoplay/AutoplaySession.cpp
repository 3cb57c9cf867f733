/*
 * Runs the bot and the host frame by frame through one level and gathers what happened into a
 * LevelRecord. The record fills from two sides: event handlers set up in the constructor, which
 * write to it only while _inRun is set, and PlayLevel, which looks at the game state after each
 * step. Begin clears the record and takes the starting balances; PlayLevel derives the totals at
 * the end and returns a copy. Begin reads the level's number and data at once, so the menu should
 * already stand with its level built, which is what WaitForMenu waits for.
 */
#include "tools/autoplay/AutoplaySession.h"

#include <algorithm>
#include <functional>

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "game/battle/BattleLaneController.h"
#include "game/battle/CardController.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/PlayerPrefKeys.h"

namespace Game::Autoplay {

namespace {
GameState State() {
    return GameManager::Instance ? GameManager::Instance->CurrentGameState() : GameState::None;
}
// Looked up afresh on each call, so no pointer is kept between frames. A missing link or a
// controller of another type gives null, which callers must check.
LevelController* Levels() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController
               ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
               : nullptr;
}
FollowersController* Crowd() {
    LevelController* l = Levels();
    return l && l->playerController ? l->playerController->GetComponent<FollowersController>() : nullptr;
}
FinishController* Finish() {
    LevelController* l = Levels();
    return l && l->activeLevel ? l->activeLevel->finishController : nullptr;
}
// A missing currency controller reads as 0, the same as an empty purse.
int Gold() {
    GameManager* gm = GameManager::Instance;
    CurrencyController* c =
        gm && gm->gameplayController ? gm->gameplayController->currencyController : nullptr;
    return c ? c->currencyAmount() : 0;
}
} // namespace

AutoplaySession::AutoplaySession(AutoplayBot::Policy policy, uint32_t seed, engine::Input& input, StepFn step)
    : _bot(policy, seed), _input(input), _step(std::move(step)) {
    // The event carries the new balance, so the change is worked out against _gold: from 50 to 80
    // adds 30 to goldCollected, then 80 to 60 adds 20 to goldSpent. _gold follows the balance
    // outside Gameplay too; otherwise a change made on another screen would be counted with the
    // next one on the road.
    _goldToken = CurrencyController::OnMoneyHeldChanged.Subscribe([this](int amount) {
        if (_inRun && State() == GameState::Gameplay) {
            const int delta = amount - _gold;
            if (delta > 0) _record.goldCollected += delta;
            if (delta < 0) _record.goldSpent -= delta;
        }
        _gold = amount;
    });
    _cardToken = PlayerCollisionHandler::OnCollectedCard.Subscribe([this] {
        if (_inRun) ++_record.cardsTaken;
    });
    // Only the number of notifications matters here, not the count they carry; PlayLevel sets them
    // against the spawns to find the merges.
    _countToken = FollowersController::OnFollowerCountChanged.Subscribe([this](int) {
        if (_inRun) ++_joins;
    });
    _spawnToken = FollowersController::OnNewFollowerSpawned.Subscribe([this] {
        if (_inRun) ++_newcomers;
    });
    _fewToken = GameplayController::OnFailNotEnoughCards.Subscribe([this] {
        if (_inRun) _record.notEnoughCards = true;
    });
    _roadToken = PlayerController::OnRoadFinished.Subscribe([this] {
        if (!_inRun) return;
        if (FollowersController* crowd = Crowd()) _record.crowd = crowd->GetFollowerCount();
    });
    // The factory's money as the worker earns and pays it in the visit: coins reaching the
    // worker, coins and bulk draws paid to sites and upgrades (the balance read from the
    // store at the factory's first opening is neither).
    _arcadeToken = ArcadePlayerCarrier::OnMoneyCollected.Subscribe([this](int amount) {
        if (_inRun && _record.factoryVisit) _record.arcadeMoney += amount;
    });
    _arcadeSpendToken = ArcadePlayerCarrier::OnMoneySpend.Subscribe([this](int amount) {
        if (_inRun && _record.factoryVisit) _record.arcadeSpent += amount;
    });
    _upgradeSpendToken = UpgradeItemEvents::OnMoneySpend.Subscribe([this](int amount) {
        if (_inRun && _record.factoryVisit) _record.arcadeSpent += amount;
    });
    // Gold, hand and enemies are taken as the fight starts. The hand is sorted strongest first (2,
    // 5, 3 becomes 5, 3, 2), while the enemies keep the order of the lanes. Both lists are
    // appended to, and Begin empties them for the next level.
    _fightToken = FinishController::OnFightStarted.Subscribe([this] {
        if (!_inRun) return;
        _record.goldLeft = Gold();
        if (FinishController* f = Finish()) {
            if (f->deckController())
                for (const CardController* card : f->deckController()->cards())
                    _record.hand.push_back(card->power);
            std::sort(_record.hand.begin(), _record.hand.end(), std::greater<int>());
            for (const BattleLaneController* lane : f->ActiveLanes())
                _record.enemies.push_back(lane->enemyMonsterPower());
        }
        if (onMoment) onMoment("fight");
    });
}

// The handlers capture this and the events outlive the session, so every token is given back here;
// a handler left behind would run on a destroyed object.
AutoplaySession::~AutoplaySession() {
    CurrencyController::OnMoneyHeldChanged.Unsubscribe(_goldToken);
    PlayerCollisionHandler::OnCollectedCard.Unsubscribe(_cardToken);
    FollowersController::OnFollowerCountChanged.Unsubscribe(_countToken);
    FollowersController::OnNewFollowerSpawned.Unsubscribe(_spawnToken);
    GameplayController::OnFailNotEnoughCards.Unsubscribe(_fewToken);
    PlayerController::OnRoadFinished.Unsubscribe(_roadToken);
    FinishController::OnFightStarted.Unsubscribe(_fightToken);
    ArcadePlayerCarrier::OnMoneyCollected.Unsubscribe(_arcadeToken);
    ArcadePlayerCarrier::OnMoneySpend.Unsubscribe(_arcadeSpendToken);
    UpgradeItemEvents::OnMoneySpend.Unsubscribe(_upgradeSpendToken);
}

// The bot goes first so that its input is there for the frame the host then runs. The state is
// compared across both calls, so if it changes twice within one step only the last state is told.
void AutoplaySession::Step() {
    const GameState before = State();
    _bot.Frame(_input);
    _step();
    const GameState after = State();
    if (after != before && onMoment) onMoment(ToString(after));
}

// Looks before it steps, so a menu that is already up returns true without running a frame.
bool AutoplaySession::WaitForMenu(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        LevelController* l = Levels();
        if (State() == GameState::Menu && l && l->activeLevel) return true;
        Step();
    }
    return false;
}

void AutoplaySession::Begin() {
    _record = LevelRecord{};
    _record.played = Save::LevelSaveData::GetLevel();
    if (LevelController* l = Levels(); l && l->activeLevelData) {
        _record.levelId = l->activeLevelData->levelID;
        _record.boss = l->activeLevelData->isBossLevel;
    }
    // These starting values must be in place before _inRun lets the handlers count, since gems and
    // gold changes are measured from them.
    _gemsAtStart = PlayerPrefKeys::GetGemHeld();
    _gold = Gold();
    _joins = _newcomers = 0;
    _inRun = true;
}

LevelRecord AutoplaySession::PlayLevel() {
    Begin();
    bool finished = false;
    int frames = 0;
    for (; frames < maxFramesPerLevel; ++frames) {
        Step();
        const GameState s = State();
        if (s == GameState::FinishSuccess || s == GameState::FinishFail) {
            // A finish screen lasts many frames; the result is taken on the first one and left
            // alone after that.
            if (!finished) {
                finished = true;
                _record.won = s == GameState::FinishSuccess;
                if (FinishController* f = Finish()) {
                    const std::vector<int>& results = f->results();
                    // A boss fight is a single result spread over three lanes: a first result
                    // above 0 gives 3 of 3, anything else 0 of 3. Otherwise each lane counts for
                    // itself, so results 1, 0, 1 on three lanes give 2 of 3.
                    if (f->isBossLevel()) {
                        _record.lanes = 3;
                        _record.lanesWon = !results.empty() && results[0] > 0 ? 3 : 0;
                    } else {
                        _record.lanes = static_cast<int>(f->ActiveLanes().size());
                        _record.lanesWon = static_cast<int>(
                            std::count_if(results.begin(), results.end(), [](int r) { return r > 0; }));
                    }
                    // With no fight results, the balance at the finish stands in for the one
                    // otherwise noted when the fight starts.
                    if (results.empty()) _record.goldLeft = Gold();
                }
                if (untilResult) break;
            }
        } else if (s == GameState::ArcadeIdle) {
            // This also opens the factory money handlers, which ignore payments until the flag is
            // set. It stays set for the rest of the level.
            _record.factoryVisit = true;
        } else if (s == GameState::Menu && finished) {
            LevelController* l = Levels();
            if (l && l->activeLevel) break;
        }
    }
    _inRun = false;
    // A break skips the loop's own increment, so one is added: leaving during the 600th step has
    // frames at 599 and records 600.
    _record.frames = frames + 1;
    // The counter reaches the limit only when no break ended the loop.
    _record.stuck = frames >= maxFramesPerLevel;
    // Count changes that no spawn accounts for are taken as merges: 10 changes and 7 spawns give
    // 3. The floor of 0 covers more spawns than changes.
    _record.merges = std::max(0, _joins - _newcomers);
    _record.gemsHeld = PlayerPrefKeys::GetGemHeld();
    // A net figure: gems spent during the level lower it and can make it negative.
    _record.gems = _record.gemsHeld - _gemsAtStart;
    return _record;
}

} // namespace Game::Autoplay
