#include "tools/autoplay/AutoplayBot.h"

#include <algorithm>
#include <vector>

#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/runner/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "tools/autoplay/Placement.h"
#include "tools/autoplay/ScreenButtons.h"

namespace Game::Autoplay {

namespace {
// Frames a drag from the hand to a slot takes, and the frames let pass after it.
constexpr int kDragFrames = 24;
constexpr int kAfterDrag = 30;
// Frames the hand is left to settle in front of the camera before the first drag.
constexpr int kHandSettle = 60;
// A placement that did not take is tried again this many times in all.
constexpr int kMaxPlacements = 12;
// Losses of one level in a row after which it is passed instead of retried.
constexpr int kLossesBeforePass = 3;

LevelController* Levels() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController
               ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
               : nullptr;
}

engine::Vector2 ScreenPoint(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

int PowerOf(const CardController* card) {
    if (card->power > 0) return card->power;
    GameManager* gm = GameManager::Instance;
    auto* monsters = gm && gm->gameplayController
                         ? dynamic_cast<MonstersManager*>(gm->gameplayController->monstersManager)
                         : nullptr;
    return monsters ? monsters->GetPowerOfType(card->followerType) : 0;
}
} // namespace

AutoplayBot::AutoplayBot(Policy policy, uint32_t seed)
    : _policy(policy),
      _steering(policy == Policy::Smart ? Steering::Policy::Smart : Steering::Policy::Careless, seed) {
    if (policy == Policy::Smart) {
        // Each seed plays like another careful player: a little quicker or slower to react,
        // looking a little nearer or further ahead, the finger a few centimetres off.
        uint32_t h = seed * 2246822519u + 374761393u;
        h ^= h >> 15;
        h *= 668265263u;
        h ^= h >> 13;
        _steering.planEvery = 2 + static_cast<int>(h % 4u);             // 2 to 5 frames
        _steering.lookAhead = 9.5f + static_cast<float>((h >> 8) % 5u); // 9.5 to 13.5 m
        _steering.aimNoise = 0.25f;
    }
}

bool AutoplayBot::ParsePolicy(const std::string& name, Policy& out) {
    if (name == "smart") return out = Policy::Smart, true;
    if (name == "careless") return out = Policy::Careless, true;
    return false;
}

const char* AutoplayBot::PolicyName(Policy p) {
    return p == Policy::Smart ? "smart" : "careless";
}

void AutoplayBot::Tap(engine::Vector2 at, int waitAfter) {
    _fingers.Tap(at, 1);
    _waitUntil = _frame + 4 + waitAfter;
}

void AutoplayBot::Frame(engine::Input& input) {
    ++_frame;
    GameManager* gm = GameManager::Instance;
    const GameState state = gm ? gm->CurrentGameState() : GameState::None;
    if (state != _state) {
        if (state == GameState::FinishFail) ++_lostInARow;
        if (state == GameState::FinishSuccess) _lostInARow = 0;
        _state = state;
        _watchingVideo = false;
        _stateFrame = _frame;
        _handReadyFrame = -1;
        _placements = 0;
        _visitDone = _visitStarted = false;
    }
    LevelController* levels = Levels();
    PlayerController* runner = levels && levels->playerController
                                   ? levels->playerController->GetComponent<PlayerController>()
                                   : nullptr;
    const bool running = state == GameState::Gameplay && runner && !runner->isRoadFinished();
    if (running)
        _steering.Frame(input, runner);
    else
        _steering.Release(input);

    if (!_fingers.Busy() && _frame >= _waitUntil) {
        if (engine::Button* close = _buttons.AdCloseButton()) {
            // An advertisement it did not ask for is closed; a video it asked for is watched.
            if (!_watchingVideo) Tap(CentreOf(close), 20);
        } else {
            switch (state) {
            case GameState::Menu:
                OnMenu();
                break;
            case GameState::ArcadeIdle:
                OnFactory(input);
                break;
            case GameState::Gameplay:
                if (!running && levels && levels->activeLevel)
                    OnFinish(levels->activeLevel->finishController);
                break;
            default:
                OnLeave(state);
                break;
            }
        }
    }
    _fingers.Frame(input);
}

void AutoplayBot::OnMenu() {
    // The menu's cover lifts first; then a tap anywhere starts the run (again if it was missed).
    if (_frame - _stateFrame < 45) return;
    Tap({static_cast<float>(engine::Screen::width()) * 0.5f,
         static_cast<float>(engine::Screen::height()) * 0.5f},
        60);
}

void AutoplayBot::OnLeave(GameState state) {
    // Let the screen arrive and its counters run before pressing on.
    if (_frame - _stateFrame < 100) return;
    // A level lost again and again is passed for a rewarded video, as a player would.
    if (state == GameState::FinishFail && _lostInARow >= kLossesBeforePass)
        if (engine::Button* pass = _buttons.PassLostLevelButton()) {
            _watchingVideo = true;
            return Tap(CentreOf(pass), 60);
        }
    if (engine::Button* b = _buttons.LeaveButton(state)) Tap(CentreOf(b), 60);
}

void AutoplayBot::OnFactory(engine::Input& input) {
    // A screen over the factory (the fortune wheel, the free-coin offer) is dealt with first,
    // the worker standing still meanwhile; a spinning wheel is watched to its end.
    bool wait = false;
    if (engine::Button* b = _buttons.FactoryScreenButton(wait)) {
        _visit.Release(input);
        return Tap(CentreOf(b), 20);
    }
    if (wait) return _visit.Release(input);
    // The factory fades in; then a short visit by the joystick, then the pass-level button.
    if (_frame - _stateFrame < 40) return;
    if (!_visitStarted) {
        _visit.Begin();
        _visitStarted = true;
    }
    if (!_visitDone) {
        _visitDone = _visit.Frame(input);
        return;
    }
    OnLeave(GameState::ArcadeIdle);
}

void AutoplayBot::OnFinish(FinishController* finish) {
    if (!finish || finish->fightStarted() || !finish->deckController()) return;
    if (finish->deckController()->cards().empty()) return;
    for (BattleLaneController* lane : finish->ActiveLanes())
        if (!lane->isEnemyPlacementComplete) return;
    if (_handReadyFrame < 0) _handReadyFrame = _frame;
    if (_frame - _handReadyFrame < kHandSettle) return;
    if (finish->canFight()) {
        if (engine::Button* fight = _buttons.FightButton()) Tap(CentreOf(fight), 20);
        return;
    }
    if (_placements < kMaxPlacements && PlaceNextCard(finish)) ++_placements;
}

bool AutoplayBot::PlaceNextCard(FinishController* finish) {
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    // The free slots, lane by lane (the boss lane's three: left, middle, right).
    std::vector<CardBase*> slots;
    std::vector<int> enemies;
    bool boss = false;
    for (BattleLaneController* lane : lanes) {
        if (lane->isBossLane) {
            boss = true;
            for (CardBase* s : {lane->playerCardBaseLeft, lane->playerCardBase, lane->playerCardBaseRight})
                if (s && !s->IsHoldingCard()) slots.push_back(s);
        } else if (lane->playerCardBase && !lane->playerCardBase->IsHoldingCard()) {
            slots.push_back(lane->playerCardBase);
            enemies.push_back(lane->enemyMonsterPower());
        }
    }
    if (slots.empty()) return false;
    // The cards still in the hand.
    std::vector<CardController*> hand;
    for (CardController* card : finish->deckController()->cards()) {
        bool placed = false;
        for (BattleLaneController* lane : lanes)
            for (CardBase* s : {lane->playerCardBaseLeft, lane->playerCardBase, lane->playerCardBaseRight})
                placed = placed || (s && s->cardHeld == card);
        if (!placed && card->gameObject()->activeInHierarchy()) hand.push_back(card);
    }
    if (hand.empty()) return false;
    std::vector<int> powers;
    for (CardController* c : hand)
        powers.push_back(PowerOf(c));
    std::vector<int> pick;
    const int n = static_cast<int>(slots.size());
    if (_policy == Policy::Careless)
        pick = InHandOrder(static_cast<int>(hand.size()), n);
    else if (boss)
        pick = Strongest(powers, n);
    else
        pick = BestAssignment(powers, enemies);
    if (pick.empty()) pick = InHandOrder(static_cast<int>(hand.size()), n);
    if (pick.empty()) return false;
    const CardController* card = hand[static_cast<size_t>(pick[0])];
    const engine::Vector2 from = ScreenPoint(card->transform()->TransformPoint({0.0f, 0.8f, 0.0f}));
    const engine::Vector2 to = ScreenPoint(slots[0]->transform()->position());
    _fingers.Drag(from, to, kDragFrames, 0, 1);
    _waitUntil = _frame + kDragFrames + 2 + kAfterDrag;
    return true;
}

} // namespace Game::Autoplay
