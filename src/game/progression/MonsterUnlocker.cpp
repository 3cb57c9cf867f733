/*
 * Turns the remote unlock order into open flags per kind and animates the level-end bar toward the
 * next one. LoadRemoteConfigValues runs at Awake and again when the remote configuration finishes:
 * it parses the text, attaches sprites, replaces the static list and marks what the stored level
 * number has already opened. After a win OnGameplayFinished walks the same list, finds the entry
 * in progress and unlocks it if this win fills its bar. Because the list is static, IsUnlocked and
 * OfferedKind answer without an instance, and an empty list means every kind is open.
 */
#include "game/progression/MonsterUnlocker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/battle/MonstersData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "persistence/LevelSaveData.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Game {

using engine::Log;

namespace {

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

std::vector<UnlockableMonster> MonsterUnlocker::ParseUnlockOrder(std::string_view order) {
    std::vector<UnlockableMonster> list;
    std::string_view rest = Trim(order);
    if (rest.empty()) return list;
    // "Gearbot_4" splits into the name "Gearbot" and the count 4; the separator itself is not
    // checked. One digit is read, so counts run from 0 to 9. An empty entry, as after a trailing
    // comma, takes the error path.
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view entry = Trim(rest.substr(0, comma));
        // The kind's name, one separator character, then the count as the last character.
        FollowerType type = FollowerType::None;
        const char digit = entry.empty() ? '\0' : entry.back();
        // The size test comes first because size() - 2 would wrap around for an entry of one
        // character or none.
        if (entry.size() >= 2 && FollowerController::TryParseType(entry.substr(0, entry.size() - 2), type) &&
            digit >= '0' && digit <= '9') {
            UnlockableMonster m;
            m.type = type;
            m.levelsToUnlock = digit - '0';
            list.push_back(m);
        } else {
            Log::Error(Log::Str("Skipped monster unlock entry \"", entry, "\""));
        }
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return list;
}

// Stops at the first entry that does not fit, so later ones stay as they were. With counts 4 and
// 5, level 7 gives a budget of 4 and opens the first; the second needs 9 and opens from level 12.
// Flags are set but not cleared here, so the list should come in with them down.
void MonsterUnlocker::SetUnlockMonsters(std::vector<UnlockableMonster>& monsters, int level) {
    int sum = 0;
    for (UnlockableMonster& m : monsters) {
        if (m.levelsToUnlock + sum > level - 3) break;
        m.isUnlocked = true;
        sum += m.levelsToUnlock;
    }
}

bool MonsterUnlocker::IsUnlocked(FollowerType type) {
    for (const UnlockableMonster& m : unlockableMonsters)
        if (m.type == type) return m.isUnlocked;
    return true;
}

FollowerType MonsterUnlocker::OfferedKind(FollowerType designed, const MonstersData& catalogue) {
    if (IsUnlocked(designed)) return designed;
    int cost = 0;
    for (const FollowerCreationData& f : catalogue.followers)
        if (f.type == designed) cost = f.cost;
    // The designed kind is locked at this point, so the loop cannot pick it and best == designed
    // means nothing found yet. With a cost of 50 and open kinds at 40 and 60, both gaps are 10 and
    // the earlier one stays. If no catalogue kind is open, the designed kind is returned.
    FollowerType best = designed;
    int bestGap = 0;
    for (const FollowerCreationData& f : catalogue.followers) {
        if (!IsUnlocked(f.type)) continue;
        const int gap = std::abs(f.cost - cost);
        if (best == designed || gap < bestGap) {
            best = f.type;
            bestGap = gap;
        }
    }
    return best;
}

std::string MonsterUnlocker::ProgressLabel(float value) {
    if (value >= 1.0f) return "已解锁";
    return std::to_string(std::lround(value * 100.0f)) + "%";
}

GameplayController* MonsterUnlocker::Hub() const {
    if (gameplayController) return gameplayController;
    return GameManager::Instance ? GameManager::Instance->gameplayController : nullptr;
}

void MonsterUnlocker::Awake() {
    _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool) { LoadRemoteConfigValues(); });
    if (GameplayController* hub = Hub()) {
        // The hub subscribed to is remembered, so OnDestroy hands the token back to that one and
        // not to whatever Hub() would give by then.
        _hub = hub;
        _finishedToken = hub->OnGameplayFinished.Subscribe(this, &MonsterUnlocker::OnGameplayFinished);
    }
    LoadRemoteConfigValues();
}

void MonsterUnlocker::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
    if (GameplayController* hub = _hub.Get()) hub->OnGameplayFinished.Unsubscribe(_finishedToken);
    _barTween.Kill();
    unlockableMonsters.clear(); // the order goes with the scene that read it
}

std::shared_ptr<engine::Sprite> MonsterUnlocker::SpriteOf(FollowerType type) const {
    for (const MonsterUnlockSprite& s : monsterSprites)
        if (s.type == type) return s.sprite;
    return nullptr;
}

void MonsterUnlocker::SetShown(bool shown) {
    _shown = shown;
    if (canvasGroup) canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
    if (!shown) _currentType = FollowerType::None;
}

void MonsterUnlocker::ShowValue(float value) {
    _shownValue = value;
    if (slider) slider->SetValueWithoutNotify(value);
    if (percentText) percentText->SetText(ProgressLabel(value));
}

void MonsterUnlocker::LoadRemoteConfigValues() {
    const std::string& order = RemoteConfigValues::monsterUnlockOrder;
    std::vector<UnlockableMonster> list = ParseUnlockOrder(order);
    _widgetOn = !Trim(order).empty();
    if (canvasGroup) canvasGroup->gameObject()->SetActive(_widgetOn);
    for (UnlockableMonster& m : list)
        m.sprite = SpriteOf(m.type);
    unlockableMonsters = std::move(list);
    SetUnlockMonsters(unlockableMonsters, Save::LevelSaveData::GetLevel());
    if (_index >= 0 && _index < static_cast<int>(unlockableMonsters.size()) && fillImage)
        fillImage->SetSprite(unlockableMonsters[static_cast<size_t>(_index)].sprite);
    ShowValue(_percent);
}

bool MonsterUnlocker::WasTutorialLevel() const {
    GameplayController* hub = Hub();
    auto* levels = hub ? dynamic_cast<LevelController*>(hub->levelController) : nullptr;
    return levels && levels->activeLevelData && levels->activeLevelData->isTutorial;
}

void MonsterUnlocker::OnGameplayFinished(bool success) {
    if (!success) return;
    if (WasTutorialLevel() || !_widgetOn) {
        SetShown(false);
        return;
    }
    SetShown(true);
    // With counts 4 and 5 and level 9 the position is 6: the first entry uses up 4, so the second
    // goes from 2/5 to 3/5. Level 6 takes the first from 3/4 to 1 and unlocks it. Below level 3
    // the start is negative, while the target is held at 0 or more.
    _index = Save::LevelSaveData::GetLevel() - 3;
    int sum = 0;
    UnlockableMonster* next = nullptr;
    float from = 0.0f;
    for (UnlockableMonster& m : unlockableMonsters) {
        // A count of 0 opens its kind with the one before it; it never holds the bar.
        if (m.levelsToUnlock > 0 && m.levelsToUnlock + sum > _index) {
            next = &m;
            from = static_cast<float>(_index - sum) / static_cast<float>(m.levelsToUnlock);
            break;
        }
        sum += m.levelsToUnlock;
    }
    if (!next) {
        SetShown(false); // every kind is open
        return;
    }
    _percent = from;
    const float to = std::clamp(from + 1.0f / static_cast<float>(next->levelsToUnlock), 0.0f, 1.0f);
    _percent = to;
    _currentType = next->type;
    if (fillImage) fillImage->SetSprite(next->sprite);
    if (to >= 1.0f && !next->isUnlocked) {
        // The flag goes up before the event, so a listener that asks IsUnlocked already gets the
        // new answer.
        next->isUnlocked = true;
        OnMonsterUnlock.Raise(*next);
    }
    _barTween.Kill();
    ShowValue(from);
    _barTween = engine::Tweens::Value(from, to, 2.0f, [this](float v) { ShowValue(v); })
                    .SetEase(engine::Ease::OutCubic)
                    .SetTarget(this);
}

} // namespace Game
