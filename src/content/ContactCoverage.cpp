/*
 * Gathers the levels of the two lists, walks the comma-separated stage ids of each one, and marks
 * which object kinds and money piles their stage templates hold. Marks are kept across all the
 * levels, so one stage in one level is enough for a kind. Whatever is still unmarked after the
 * walk becomes an error under levels.json. Ids that lead to no level, stage name or template are
 * passed over here without a report.
 */
#include "content/ContactCoverage.h"

#include <array>
#include <string>
#include <vector>

#include "game/flow/LevelController.h"
#include "game/flow/RuntimeLevelCreator.h"

namespace Game {

namespace {
// The used array in Check runs parallel to this list by index, so a kind added here becomes a
// requirement on the played levels with no other change.
constexpr std::array kKinds = {StageObject::Kind::Key,
                               StageObject::Kind::Obstacle,
                               StageObject::Kind::SpeedArea,
                               StageObject::Kind::CardSlot,
                               StageObject::Kind::Tutorial,
                               StageObject::Kind::MysteryGate,
                               StageObject::Kind::MoneyPlatform,
                               StageObject::Kind::UpgradableStand,
                               StageObject::Kind::RoadsideAttacker};

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t b = s.find_first_not_of(kSpace);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}
} // namespace

void ContactCoverage::Check(const GameContent& content, std::string_view levelOrder,
                            std::string_view repeatingLevels, ContentDiagnostics& diagnostics) {
    std::vector<int32_t> played;
    LevelController::ParseLevels(levelOrder, played);
    LevelController::ParseLevels(repeatingLevels, played);
    std::array<bool, kKinds.size()> used{};
    bool piles = false;
    for (int32_t id : played) {
        const LevelData* level = content.FindLevel(id);
        if (!level) continue; // the checker reports unknown ids itself
        std::string_view rest = Trim(level->stageIDs);
        // With "a, b" the first turn takes "a" and leaves " b", which has no comma, so the second
        // turn takes it whole and breaks. After "a," the remainder is empty and the loop simply
        // ends.
        while (!rest.empty()) {
            size_t comma = rest.find(',');
            std::string_view stageId = RuntimeLevelCreator::StageIdOf(Trim(rest.substr(0, comma)));
            const std::string* name = content.StageNameOf(stageId);
            if (const StageTemplate* stage = name ? content.FindStageTemplate(*name) : nullptr) {
                for (size_t k = 0; k < kKinds.size(); ++k)
                    used[k] = used[k] || stage->CountOf(kKinds[k]) > 0;
                // A collectable with an amount of 0 or below does not count as a pile.
                for (const Stage::CollectableData& c : stage->collectables)
                    piles = piles || c.amount > 0;
            }
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    for (size_t k = 0; k < kKinds.size(); ++k)
        if (!used[k])
            diagnostics.Error("levels.json", "stageIDs",
                              "no played level has a \"" + std::string(StageObject::KindName(kKinds[k])) +
                                  "\" object on its road (levelOrder and repeatingLevels)");
    if (!piles)
        diagnostics.Error("levels.json", "stageIDs",
                          "no played level has a money pile on its road (levelOrder and repeatingLevels)");
}

} // namespace Game
