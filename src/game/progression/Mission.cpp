/*
 * Answers questions about a mission from the preference store by its id, keeping no copy of the
 * progress, and converts mission types to names and back.
 */
#include "game/progression/Mission.h"

#include <array>

#include "persistence/PlayerPrefKeys.h"

namespace Game {

namespace {

// Indexed by the enum's value, so the order must match MissionType. The names also form the ids
// under which progress is stored; renaming one detaches existing progress.
constexpr std::array<std::string_view, Mission::kMissionTypeCount> kTypeNames = {
    "OpenChests",           "DefeatBosses",          "CollectCards",
    "BeatEnemyMonsters",    "CollectGoldenMonsters", "CollectDiamondMonsters",
    "SpinFortuneWheel",     "WinBeatingAllLanes",    "MakeCardsInFactory",
    "MakeFiguresInFactory",
};

} // namespace

float Mission::completionPercent() const {
    return PlayerPrefKeys::GetMissionCompletionPercent(id);
}

bool Mission::missionCompleted() const {
    return PlayerPrefKeys::GetMissionCompleted(id);
}

std::string Mission::Description() const {
    if (isComplete()) return "Mission Completed";
    std::string text = preDescription;
    // A target of 0 leaves the number out, for descriptions that need none.
    if (amount != 0) text += std::to_string(amount);
    text += postDescription;
    return text;
}

std::string Mission::MakeId(MissionType type, int amount) {
    std::string id(TypeName(type));
    id += std::to_string(amount);
    return id;
}

std::string_view Mission::TypeName(MissionType type) {
    // A negative value becomes a huge index here and so yields an empty name.
    const auto i = static_cast<size_t>(type);
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view{};
}

std::optional<MissionType> Mission::ParseType(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<MissionType>(i);
    return std::nullopt;
}

} // namespace Game
