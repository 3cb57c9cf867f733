#pragma once
// What one level played by the bot came to, as a player would tell it: the
// result, the lanes won, the gold collected and spent, the cards taken, the
// merges, the crowd at the finish, the gems and a factory visit with the
// factory money it earned and spent.
#include <cstdint>
#include <string>
#include <vector>

namespace Game::Autoplay {

struct LevelRecord {
    int played = 0;  // the level number played (1 = the first level of the order)
    int levelId = 0; // the designed level's id
    bool boss = false;
    bool won = false;
    bool notEnoughCards = false; // lost before the fight: the crowd was too small
    int lanes = 0;               // lanes in play
    int lanesWon = 0;
    int goldCollected = 0;
    int goldSpent = 0;
    int goldLeft = 0;
    int cardsTaken = 0;
    int merges = 0;
    int crowd = 0;    // followers when the road ended
    int gems = 0;     // gems earned from the level's start to the next level's menu
    int gemsHeld = 0; // gems held afterwards
    bool factoryVisit = false;
    int arcadeMoney = 0;      // the factory's money earned in the visit
    int arcadeSpent = 0;      // ... and paid out (building sites, upgrades)
    std::vector<int> hand;    // the powers of the hand's cards at the fight, strongest first
    std::vector<int> enemies; // the enemies' powers at the fight, lane by lane (the boss's alone)
    int frames = 0;           // frames from the tap that started the run to the next menu
    bool stuck = false;
};

struct RunSummary {
    int levels = 0;
    int won = 0;
    int lanesWon = 0;
    int goldCollected = 0;
    int goldSpent = 0;
    int cardsTaken = 0;
    int merges = 0;
    int gems = 0;
    int factoryVisits = 0;
    int arcadeMoney = 0;
    int arcadeSpent = 0;
    int stuck = 0;
};

// Counts one more level into the summary.
void Add(RunSummary& s, const LevelRecord& r);
RunSummary Summarize(const std::vector<LevelRecord>& records);

// One line per level for the console.
std::string FormatLine(const LevelRecord& r);
std::string FormatSummary(const RunSummary& s);
// The whole run as JSON: the bot, the seed, one object per level and the summary.
std::string ReportJson(const std::string& bot, uint32_t seed, const std::vector<LevelRecord>& records);

} // namespace Game::Autoplay
