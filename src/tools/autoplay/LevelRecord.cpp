/*
 * Adds level records up into run totals and renders both as console text or JSON. Summarize folds
 * the records through Add, and ReportJson calls it itself, so the totals in the JSON follow from
 * the very records it lists. A stuck level is a third result beside won and lost, and it takes
 * precedence over the won flag in the counts, the console line and the JSON alike.
 */
#include "tools/autoplay/LevelRecord.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace Game::Autoplay {

// goldLeft, gemsHeld and crowd are readings at one moment, not amounts gained, so they are left
// out of the totals.
void Add(RunSummary& s, const LevelRecord& r) {
    ++s.levels;
    // A record with both won and stuck set counts as stuck alone. That keeps the losses derivable:
    // 10 levels with 6 won and 1 stuck leave 3 lost.
    s.won += r.won && !r.stuck ? 1 : 0;
    s.lanesWon += r.lanesWon;
    s.goldCollected += r.goldCollected;
    s.goldSpent += r.goldSpent;
    s.cardsTaken += r.cardsTaken;
    s.merges += r.merges;
    s.gems += r.gems;
    s.factoryVisits += r.factoryVisit ? 1 : 0;
    s.arcadeMoney += r.arcadeMoney;
    s.arcadeSpent += r.arcadeSpent;
    s.stuck += r.stuck ? 1 : 0;
}

RunSummary Summarize(const std::vector<LevelRecord>& records) {
    RunSummary s;
    for (const LevelRecord& r : records)
        Add(s, r);
    return s;
}

std::string FormatLine(const LevelRecord& r) {
    // snprintf cuts the text at 319 characters plus the terminator instead of running past the
    // buffer, so a longer format needs a larger array to show in full.
    char line[320];
    std::snprintf(line, sizeof line,
                  "level %4d  id %3d%s  %-4s  lanes %d/%d  gold +%d -%d  cards %2d  merges %2d  crowd %2d  "
                  "gems %3d  factory %s  arcade +%d -%d%s",
                  r.played, r.levelId, r.boss ? " boss" : "     ",
                  r.stuck ? "STUCK" : (r.won ? "won" : "lost"), r.lanesWon, r.lanes, r.goldCollected,
                  r.goldSpent, r.cardsTaken, r.merges, r.crowd, r.gems, r.factoryVisit ? "yes" : "no",
                  r.arcadeMoney, r.arcadeSpent, r.notEnoughCards ? "  (too few cards)" : "");
    return line;
}

std::string FormatSummary(const RunSummary& s) {
    char line[320];
    // The temporary string behind the stuck text lives until this whole statement ends, so its
    // c_str() is still valid while snprintf reads it. With no stuck level that part prints as
    // nothing.
    std::snprintf(line, sizeof line,
                  "summary: %d levels, %d won, %d lost%s; lanes won %d, gold +%d -%d, cards %d, merges %d, "
                  "gems %d, factory visits %d, arcade money +%d -%d",
                  s.levels, s.won, s.levels - s.won - s.stuck,
                  s.stuck ? (", " + std::to_string(s.stuck) + " stuck").c_str() : "", s.lanesWon,
                  s.goldCollected, s.goldSpent, s.cardsTaken, s.merges, s.gems, s.factoryVisits,
                  s.arcadeMoney, s.arcadeSpent);
    return line;
}

// Losses get no field in the summary; a reader takes won and stuck from levels. The hand and
// enemies powers of a record are not written.
std::string ReportJson(const std::string& bot, uint32_t seed, const std::vector<LevelRecord>& records) {
    // ordered_json keeps the keys in the order they are written here, where the plain json type
    // would sort them by name.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelRecord& r : records)
        levels.push_back({{"played", r.played},
                          {"levelId", r.levelId},
                          {"boss", r.boss},
                          {"result", r.stuck ? "stuck" : (r.won ? "won" : "lost")},
                          {"notEnoughCards", r.notEnoughCards},
                          {"lanes", r.lanes},
                          {"lanesWon", r.lanesWon},
                          {"goldCollected", r.goldCollected},
                          {"goldSpent", r.goldSpent},
                          {"goldLeft", r.goldLeft},
                          {"cardsTaken", r.cardsTaken},
                          {"merges", r.merges},
                          {"crowd", r.crowd},
                          {"gems", r.gems},
                          {"gemsHeld", r.gemsHeld},
                          {"factoryVisit", r.factoryVisit},
                          {"arcadeMoney", r.arcadeMoney},
                          {"arcadeSpent", r.arcadeSpent},
                          {"frames", r.frames}});
    const RunSummary s = Summarize(records);
    nlohmann::ordered_json doc = {{"bot", bot},
                                  {"seed", seed},
                                  {"levels", levels},
                                  {"summary",
                                   {{"levels", s.levels},
                                    {"won", s.won},
                                    {"stuck", s.stuck},
                                    {"lanesWon", s.lanesWon},
                                    {"goldCollected", s.goldCollected},
                                    {"goldSpent", s.goldSpent},
                                    {"cardsTaken", s.cardsTaken},
                                    {"merges", s.merges},
                                    {"gems", s.gems},
                                    {"factoryVisits", s.factoryVisits},
                                    {"arcadeMoney", s.arcadeMoney},
                                    {"arcadeSpent", s.arcadeSpent}}}};
    return doc.dump(2) + "\n";
}

} // namespace Game::Autoplay
