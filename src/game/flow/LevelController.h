#pragma once
// Decides which designed level is played next and builds it. The play order and
// the pool of levels replayed at random once the order is used up come from
// two remote settings; the level number the player sees is the saved "Level".
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/flow/FlowLinks.h"
#include "game/flow/LevelData.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class LevelManager;
class RuntimeLevelCreator;

class LevelController : public engine::Component, public LevelFlow {
public:
    enum class LevelTestMode { ID = 0, Blueprint = 1, ShowData = 2 };

    // What a level build needs of the environment dresser.
    class EnvironmentDresser {
    public:
        virtual ~EnvironmentDresser() = default;
        virtual void UpdateEnvironment() = 0;
    };
    // What a level build needs of the runner it creates.
    class LevelRunner {
    public:
        virtual ~LevelRunner() = default;
        virtual void SetSplines(const std::vector<engine::SplineComputer*>& splines) = 0;
    };
    // What a level build needs of the gold counter.
    class LevelGold {
    public:
        virtual ~LevelGold() = default;
        virtual void SetStartAmount(int amount) = 0;
    };

    // Raised before a level is destroyed; stage pieces hand their pooled parts back.
    static inline engine::Event<> OnLevelDestroyed;

    EnvironmentDresser* environmentController = nullptr;
    engine::Prefab playerControllerTemplate;
    RuntimeLevelCreator* runtimeLevelCreator = nullptr;
    std::vector<const LevelData*> levelData;
    std::vector<const LevelData*> orderedLevelData;
    std::vector<const LevelData*> levelDataRandom;
    bool isRandomActive = true;
    bool debugMode = false;
    LevelTestMode levelTestMode = LevelTestMode::ID;
    int testLevelID = 0;
    engine::Prefab testLevelTemplate;
    LevelManager* activeLevel = nullptr;
    int currentLevelID = 0;
    int currentLevelIndex = 0;
    const LevelData* activeLevelData = nullptr;
    engine::GameObject* playerController = nullptr;
    LevelGold* currencyController = nullptr;
    // Raised after a level has been built, with the level number.
    engine::Event<int> OnLevelLoaded;

    // Parses a comma-separated list of ids; pieces that are not 32-bit integers are skipped.
    static void ParseLevels(std::string_view rawLevels, std::vector<int32_t>& list);

    // Reads the remote lists, builds the play lists and the current index.
    void PrepareLevels();
    void GetLevelOrderIDs();
    void CreateLevelData();
    const LevelData* GetLevel(int currentLevelCount) const;
    int MaxLevel() const { return static_cast<int>(orderedLevelData.size()); }
    void CreateLevelRuntime();
    void DestroyLevel();

    // LevelFlow
    void PrepareNewLevel() override;
    int levelCount() const override { return _levelCount; }
    void IncreaseLevel(bool retry) override;
    void DecreaseLevel() override;
    void CalculateCurrentLevelIndex() override;
    const std::vector<engine::SplineComputer*>& roadSplines() const override;

    bool isRandom() const { return _isRandom; }
    const std::vector<int32_t>& levelOrderIDs() const { return _levelOrderID; }
    const std::vector<int32_t>& repeatingLevelsIDs() const { return _repeatingLevelsID; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int RandomPoolIndex() const;
    const LevelData* TestLevel() const;

    int _levelCount = 1;
    bool _isRandom = false;
    std::vector<int32_t> _levelOrderID;
    std::vector<int32_t> _repeatingLevelsID;
    engine::EventToken _remoteToken;
};

} // namespace Game
