#pragma once
// The balance report: levels played by both bots over several seeds, folded
// into one row per level (win rate, mean lanes won, gold left, crowd size),
// the stretch figures a designer tunes against, and a picture of the win
// rate by level.
#include <map>
#include <string>
#include <vector>

#include "tools/autoplay/LevelRecord.h"

namespace Game::Autoplay {

struct BalanceRow {
    int level = 0;
    int levelId = 0;
    bool boss = false;
    struct Bot {
        int plays = 0;
        double winRate = 0, lanesWon = 0, goldLeft = 0, crowd = 0;
    };
    std::map<std::string, Bot> bots; // by bot name
};

// Rows in level order from (bot name, record) pairs.
std::vector<BalanceRow> FoldRows(const std::vector<std::pair<std::string, LevelRecord>>& plays);
// The win rate of a bot over the rows whose level lies in [from, to] (to < 0: to the end).
double WinRate(const std::vector<BalanceRow>& rows, const std::string& bot, int from, int to,
               bool bossOnly = false);

std::string RowsCsv(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots);
std::string RowsText(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots);
// Win rate by level for each bot as lines, boss levels marked.
std::string WinRateSvg(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots);
// The stretch figures: first 20 levels, later ones, careless after the fifth, bosses.
std::string Summary(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots);

} // namespace Game::Autoplay
