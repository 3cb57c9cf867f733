#pragma once
// One long-running goal of the missions screen: a kind of event to count and a
// target count. Its progress lives in the preference store under its id, so two
// missions of the same type and target share their progress.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace Game {

struct Mission {
    enum class MissionType : int32_t {
        OpenChests = 0,
        DefeatBosses = 1,
        CollectCards = 2,
        BeatEnemyMonsters = 3,
        CollectGoldenMonsters = 4,
        CollectDiamondMonsters = 5,
        SpinFortuneWheel = 6,
        WinBeatingAllLanes = 7,
        MakeCardsInFactory = 8,
        MakeFiguresInFactory = 9,
    };
    static constexpr int kMissionTypeCount = 10;

    MissionType missionType = MissionType::OpenChests;
    std::string title;
    std::string preDescription;
    std::string postDescription;
    // The target count.
    int amount = 0;
    // The type's name followed by the amount ("OpenChests5"); filled by MakeId.
    std::string id;

    // Stored progress, 0 to 1.
    float completionPercent() const;
    bool isComplete() const { return completionPercent() >= 1.0f; }
    // The player has claimed the finished mission.
    bool missionCompleted() const;
    // "Mission Completed" once complete, else the description around the target.
    std::string Description() const;

    static std::string MakeId(MissionType type, int amount);
    static std::string_view TypeName(MissionType type);
    // Exact names only; nullopt for anything else.
    static std::optional<MissionType> ParseType(std::string_view name);

    // The stored progress or claim of a mission changed (argument: its id).
    static inline engine::Event<const std::string&> OnMissionDataUpdated;
    // A finished mission was claimed.
    static inline engine::Event<> OnMissionCompleted;
};

using MissionType = Mission::MissionType;

} // namespace Game
