/*
 * Chooses the level to play and builds it. When the remote configuration finishes, its id lists
 * are parsed and matched against levelData to fill an ordered list and a random pool.
 * CalculateCurrentLevelIndex, IncreaseLevel and DecreaseLevel then keep currentLevelIndex,
 * _isRandom and the saved level number in step. PrepareNewLevel destroys the old level and runner
 * and builds the entry those fields select, so the lists must be ready before the first normal
 * build.
 */
#include "game/flow/LevelController.h"

#include <charconv>

#include "game/flow/LevelManager.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "persistence/LevelSaveData.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Game {

using engine::Log;
using Save::LevelSaveData;

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(kSpace);
    // Without this exit a blank string would carry npos into the length below.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

bool ParseInt32(std::string_view piece, int32_t& out) {
    // from_chars accepts a minus but no plus, so one plus is dropped: "+7" reads as 7, while "+-7"
    // keeps its plus and fails.
    if (piece.size() > 1 && piece[0] == '+' && piece[1] != '-') piece.remove_prefix(1);
    if (piece.empty()) return false;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // The whole piece must be a number in range: "12a" stops before the end and an overflow sets
    // an error, so both are refused.
    return r.ec == std::errc() && r.ptr == piece.data() + piece.size();
}

} // namespace

void LevelController::ParseLevels(std::string_view rawLevels, std::vector<int32_t>& list) {
    std::string_view rest = Trim(rawLevels);
    while (true) {
        size_t comma = rest.find(',');
        int32_t id = 0;
        // Pieces that are no number are skipped: "3, x,7," yields 3 and 7. For the last piece
        // comma is npos, and substr then takes all that is left.
        if (ParseInt32(Trim(rest.substr(0, comma)), id)) list.push_back(id);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
}

void LevelController::Awake() {
    _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool) { PrepareLevels(); });
}

void LevelController::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
}

void LevelController::PrepareLevels() {
    // Each step feeds the next: the ids select the level data, and the index is worked out from
    // the lists built from it.
    GetLevelOrderIDs();
    CreateLevelData();
    debugMode = false;
    CalculateCurrentLevelIndex();
}

void LevelController::GetLevelOrderIDs() {
    // Emptied first, because the configuration event can arrive again and would otherwise append
    // to the old ids.
    _levelOrderID.clear();
    _repeatingLevelsID.clear();
    ParseLevels(RemoteConfigValues::levelOrder, _levelOrderID);
    ParseLevels(RemoteConfigValues::repeatingLevels, _repeatingLevelsID);
}

void LevelController::CreateLevelData() {
    levelDataRandom.clear();
    orderedLevelData.clear();
    for (const LevelData* level : levelData) {
        if (!level || level->isTutorial) continue;
        for (int32_t id : _repeatingLevelsID)
            if (id == level->levelID) {
                levelDataRandom.push_back(level);
                // One entry per level, even if its id is listed twice, so repeats in the setting
                // add no weight in the pool.
                break;
            }
    }
    // Follows the order of the ids and keeps repeats: "1,2,1" gives three entries. Unlike the
    // pool, this list accepts tutorial levels.
    for (int32_t id : _levelOrderID) {
        const LevelData* found = nullptr;
        for (const LevelData* level : levelData)
            if (level && level->levelID == id) {
                found = level;
                break;
            }
        if (found)
            orderedLevelData.push_back(found);
        else
            Log::Error(Log::Str("Invalid level id: ", id));
    }
}

int LevelController::RandomPoolIndex() const {
    return engine::Random::Range(0, static_cast<int>(levelDataRandom.size()));
}

void LevelController::CalculateCurrentLevelIndex() {
    const int n = MaxLevel();
    _levelCount = LevelSaveData::GetLevel();
    if (isRandomActive && _levelCount >= n) {
        _isRandom = true;
        currentLevelIndex = RandomPoolIndex();
    } else {
        _isRandom = false;
        // Level numbers count from 1 and indices from 0: with n = 4, level 4 gives index 3 and
        // level 5 wraps to 0. The test of n avoids a remainder by zero.
        currentLevelIndex = n > 0 ? (_levelCount - 1) % n : 0;
    }
}

void LevelController::IncreaseLevel(bool retry) {
    // A retry keeps the current index and list, yet the saved level number below still rises.
    if (!retry) {
        const int n = MaxLevel();
        const int next = currentLevelIndex + 1;
        // _levelCount is still the level just finished, as it is updated last: with n = 10,
        // finishing level 9 stays in the order and finishing level 10 goes to the pool.
        if (isRandomActive && _levelCount >= n) {
            _isRandom = true;
            currentLevelIndex = RandomPoolIndex();
        } else {
            _isRandom = false;
            currentLevelIndex = n > 0 ? next % n : 0;
        }
    }
    _levelCount = LevelSaveData::IncreaseLevel();
}

void LevelController::DecreaseLevel() {
    // Stops at the first entry instead of going below zero.
    int index = currentLevelIndex - 1 > 0 ? currentLevelIndex - 1 : 0;
    if (_levelCount < MaxLevel()) {
        _isRandom = false;
    } else {
        _isRandom = true;
        index = RandomPoolIndex();
    }
    currentLevelIndex = index;
    _levelCount = LevelSaveData::DecreaseLevel();
}

const LevelData* LevelController::GetLevel(int currentLevelCount) const {
    const int n = MaxLevel();
    if (isRandomActive && _levelCount >= n)
        return levelDataRandom.empty() ? nullptr : levelDataRandom.front();
    if (n == 0) return nullptr;
    int index = (currentLevelCount - 1) % n;
    // A count of 0 gives -1 % n = -1, which is raised to 0 to stay inside the list.
    return orderedLevelData[static_cast<size_t>(index < 0 ? 0 : index)];
}

const std::vector<engine::SplineComputer*>& LevelController::roadSplines() const {
    // The method returns a reference, so the empty list must outlive the call.
    static const std::vector<engine::SplineComputer*> kNone;
    return activeLevel ? activeLevel->splineList : kNone;
}

void LevelController::PrepareNewLevel() {
    // Has to come first: the build overwrites activeLevel and playerController, and the old
    // objects could no longer be reached.
    DestroyLevel();
    CreateLevelRuntime();
}

const LevelData* LevelController::TestLevel() const {
    for (const LevelData* level : levelData)
        if (level && level->levelID == testLevelID) return level;
    return levelData.empty() ? nullptr : levelData.front();
}

void LevelController::CreateLevelRuntime() {
    if (debugMode && levelTestMode == LevelTestMode::ShowData) return;

    if (playerControllerTemplate) playerController = engine::Instantiate(playerControllerTemplate);
    // Called only once activeLevel is set, because the runner is created before the road it runs
    // on.
    auto giveSplines = [this] {
        auto* runner = playerController ? playerController->GetComponent<LevelRunner>() : nullptr;
        if (runner && activeLevel) runner->SetSplines(activeLevel->splineList);
    };

    if (debugMode && levelTestMode == LevelTestMode::Blueprint) {
        engine::GameObject* copy =
            testLevelTemplate ? engine::Instantiate(testLevelTemplate, transform()) : nullptr;
        activeLevel = copy ? copy->GetComponent<LevelManager>() : nullptr;
        // A blueprint copy has no level data behind it, so the data is null and the id -1. This
        // path also skips the start money, the environment and OnLevelLoaded.
        activeLevelData = nullptr;
        currentLevelID = -1;
        giveSplines();
        return;
    }

    const LevelData* data = nullptr;
    if (debugMode) {
        data = TestLevel();
    } else {
        const auto& list = _isRandom ? levelDataRandom : orderedLevelData;
        // currentLevelIndex belongs to the list _isRandom selects; the range check also covers an
        // empty list, leaving data null.
        if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<int>(list.size()))
            data = list[static_cast<size_t>(currentLevelIndex)];
    }
    if (!data) {
        Log::Error(Log::Str("No level to build for level number ", _levelCount, " (index ", currentLevelIndex,
                            _isRandom ? " of the random pool)" : " of the order)"));
        return;
    }
    if (!runtimeLevelCreator) {
        Log::Error("Level controller has no level assembler");
        return;
    }
    // Set before UpdateEnvironment, which looks up the arena by the active level's id.
    activeLevelData = data;
    activeLevel = runtimeLevelCreator->CreateLevel(*data);
    currentLevelID = data->levelID;
    giveSplines();
    if (currencyController) currencyController->SetStartAmount(data->startMoney);
    if (environmentController) environmentController->UpdateEnvironment();
    // Raised last, so listeners find the road, runner and environment in place.
    OnLevelLoaded.Raise(_levelCount);
}

void LevelController::DestroyLevel() {
    // Raised before the objects go, so listeners can still reach the old level. It is raised even
    // when there is none, as before a first build.
    OnLevelDestroyed.Raise();
    if (activeLevel) engine::Object::Destroy(activeLevel->gameObject());
    if (playerController) engine::Object::Destroy(playerController);
    // Cleared so that, if the next build fails, roadSplines returns its empty list instead of
    // reading a destroyed level.
    activeLevel = nullptr;
    playerController = nullptr;
}

} // namespace Game
