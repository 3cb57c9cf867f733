#pragma once
// The designed record of one runner level: its road, money, lanes, enemies,
// boss and the cards offered on its card stages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace Game {

class RuntimeLevelCreator;

struct LevelData {
    // The two cards of one card stage and whether each is a rewarded-video card.
    struct CardStageData {
        FollowerType leftMonster = FollowerType::None;
        bool isLeftRewarded = false;
        FollowerType rightMonster = FollowerType::None;
        bool isRightRewarded = false;
    };

    int32_t levelID = 0;
    // Comma-separated stage ids in road order.
    std::string stageIDs;
    // Design-time preview built by CreateTempLevel.
    engine::GameObject* tempLevel = nullptr;
    bool isDiamond = false;
    bool isTutorial = false;
    bool isBossLevel = false;
    float moneyMultiplier = 1.0f;
    int32_t startMoney = 0;
    int32_t finishLaneCount = 3;
    std::vector<FollowerType> enemyMonsters;
    FollowerType bossMonster = FollowerType::None;
    int32_t bossPower = 0;
    std::shared_ptr<engine::Sprite> bossIcon;
    std::vector<CardStageData> cardStageData;

    // Design-time preview: builds this level with the assembler into tempLevel, and removes it.
    void CreateTempLevel(RuntimeLevelCreator& creator);
    void DeleteTempLevel();
};

using CardStageData = LevelData::CardStageData;

} // namespace Game
