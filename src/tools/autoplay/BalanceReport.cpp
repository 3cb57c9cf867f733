/*
 * Folds single plays into one averaged row per level, then writes those rows out as CSV, aligned
 * text, an SVG chart and a short summary. FoldRows comes first, and the other functions work only
 * on its rows. The writers take their bots, and the order of them, from the caller's list, so a
 * bot with no plays on a level still gets its place there, filled with zeros. Summary builds its
 * figures on WinRate, which pools rows back together by their number of plays.
 */
#include "tools/autoplay/BalanceReport.h"

#include <algorithm>
#include <cstdio>

namespace Game::Autoplay {

std::vector<BalanceRow> FoldRows(const std::vector<std::pair<std::string, LevelRecord>>& plays) {
    // Keyed by the level number played, not by levelId; the map's ascending keys put the rows in
    // level order, which Summary relies on.
    std::map<int, BalanceRow> rows;
    for (const auto& [bot, r] : plays) {
        BalanceRow& row = rows[r.played];
        row.level = r.played;
        // Plays of the same level overwrite these two fields, so the last play's values stand.
        row.levelId = r.levelId;
        row.boss = r.boss;
        BalanceRow::Bot& b = row.bots[bot];
        ++b.plays;
        // Until the second pass these fields hold sums, not means: 3 wins in 4 plays stand as 3
        // here and become 0.75 below.
        b.winRate += r.won ? 1.0 : 0.0;
        b.lanesWon += r.lanesWon;
        b.goldLeft += r.goldLeft;
        b.crowd += r.crowd;
    }
    std::vector<BalanceRow> out;
    for (auto& [level, row] : rows) {
        for (auto& [name, b] : row.bots) {
            const double n = std::max(1, b.plays);
            b.winRate /= n;
            b.lanesWon /= n;
            b.goldLeft /= n;
            b.crowd /= n;
        }
        out.push_back(row);
    }
    return out;
}

// Each row weighs by its plays: 1 win in 1 play and 2 wins in 4 give 3 / 5 = 0.6, not the 0.75 a
// plain mean of the two rates would give. With no matching plays the result is 0, the same as
// losing them all.
double WinRate(const std::vector<BalanceRow>& rows, const std::string& bot, int from, int to, bool bossOnly) {
    double wins = 0;
    int plays = 0;
    for (const BalanceRow& row : rows) {
        // Both ends of the range are included, and a negative to leaves it open at the top.
        if (row.level < from || (to >= 0 && row.level > to) || (bossOnly && !row.boss)) continue;
        auto it = row.bots.find(bot);
        if (it == row.bots.end()) continue;
        wins += it->second.winRate * it->second.plays;
        plays += it->second.plays;
    }
    return plays ? wins / plays : 0.0;
}

// The five columns per bot in the header must keep the same order as the values printed for each
// row.
std::string RowsCsv(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots) {
    std::string out = "level,levelId,boss";
    for (const std::string& b : bots)
        out += "," + b + "_plays," + b + "_winRate," + b + "_lanesWon," + b + "_goldLeft," + b + "_crowd";
    out += "\n";
    char cell[160];
    for (const BalanceRow& row : rows) {
        std::snprintf(cell, sizeof cell, "%d,%d,%d", row.level, row.levelId, row.boss ? 1 : 0);
        out += cell;
        for (const std::string& b : bots) {
            auto it = row.bots.find(b);
            // A bot that did not play the level gets zeros, so every line has the same number of
            // cells.
            const BalanceRow::Bot s = it == row.bots.end() ? BalanceRow::Bot{} : it->second;
            std::snprintf(cell, sizeof cell, ",%d,%.3f,%.2f,%.1f,%.2f", s.plays, s.winRate, s.lanesWon,
                          s.goldLeft, s.crowd);
            out += cell;
        }
        out += "\n";
    }
    return out;
}

// The header and row formats are spaced to match, so a width changed in one must change in the
// other. Bot names are padded to 8 characters; a longer one pushes the headings out of line. Win
// rates are shown as percentages here, while the CSV keeps them as fractions.
std::string RowsText(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots) {
    std::string out = "level   id     ";
    for (const std::string& b : bots) {
        char head[96];
        std::snprintf(head, sizeof head, " | %-8s win  lanes  gold  crowd", b.c_str());
        out += head;
    }
    out += "\n";
    char cell[128];
    for (const BalanceRow& row : rows) {
        std::snprintf(cell, sizeof cell, "%5d  %3d %s", row.level, row.levelId, row.boss ? "boss" : "    ");
        out += cell;
        for (const std::string& b : bots) {
            auto it = row.bots.find(b);
            const BalanceRow::Bot s = it == row.bots.end() ? BalanceRow::Bot{} : it->second;
            std::snprintf(cell, sizeof cell, " |         %3.0f%%  %4.2f  %4.0f  %5.1f", s.winRate * 100.0,
                          s.lanesWon, s.goldLeft, s.crowd);
            out += cell;
        }
        out += "\n";
    }
    return out;
}

std::string WinRateSvg(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots) {
    constexpr int kW = 960, kH = 360, kLeft = 50, kRight = 20, kTop = 30, kBottom = 40;
    const int n = std::max<int>(1, static_cast<int>(rows.size()));
    // Points are spread by row position, not level number, so gaps between levels do not show. The
    // first row lies at 50 and the last at 940; a single row goes to the middle at 495, which also
    // avoids dividing by n - 1 = 0.
    auto x = [&](size_t i) { return kLeft + (kW - kLeft - kRight) * (n == 1 ? 0.5 : double(i) / (n - 1)); };
    // SVG's y grows downwards, so the rate is flipped: 1.0 lies at 30 and 0.0 at 320.
    auto y = [&](double rate) { return kTop + (kH - kTop - kBottom) * (1.0 - rate); };
    static const char* colours[] = {"#2a7de1", "#e1572a", "#3aa655", "#9b59b6"};
    std::string svg;
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" "
        "font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        kW, kH);
    svg += buf;
    // SVG paints in document order, so the boss bars are written first and the grid and curves lie
    // over them.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].boss) {
            std::snprintf(
                buf, sizeof buf,
                "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#ddd\" stroke-width=\"6\"/>\n",
                x(i), kTop, x(i), kH - kBottom);
            svg += buf;
        }
    for (int p = 0; p <= 100; p += 25) {
        std::snprintf(
            buf, sizeof buf,
            "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#eee\"/><text x=\"%d\" y=\"%.1f\" "
            "text-anchor=\"end\">%d%%</text>\n",
            kLeft, y(p / 100.0), kW - kRight, y(p / 100.0), kLeft - 6, y(p / 100.0) + 4, p);
        svg += buf;
    }
    // The step counts rows: every fifth is labelled, or every tenth above 40 rows. Levels 1 to 20
    // get labels at 1, 6, 11 and 16.
    for (size_t i = 0; i<rows.size(); i += rows.size()> 40 ? 10 : 5) {
        std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n", x(i),
                      kH - kBottom + 16, rows[i].level);
        svg += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">level (grey bars: boss levels)</text>\n",
                  kW / 2, kH - 6);
    svg += buf;
    for (size_t b = 0; b < bots.size(); ++b) {
        // Four colours are used in turn, so a fifth bot would share the first one's; the legend
        // below uses the same index.
        svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(colours[b % 4]) +
               "\" points=\"";
        for (size_t i = 0; i < rows.size(); ++i) {
            auto it = rows[i].bots.find(bots[b]);
            // A level the bot did not play is drawn at 0, which keeps the line unbroken but looks
            // like a lost level.
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x(i),
                          y(it == rows[i].bots.end() ? 0.0 : it->second.winRate));
            svg += buf;
        }
        svg += "\"/>\n";
        std::snprintf(buf, sizeof buf, "<text x=\"%d\" y=\"%d\" fill=\"%s\">%s win rate</text>\n",
                      kLeft + 10 + static_cast<int>(b) * 160, 18, colours[b % 4], bots[b].c_str());
        svg += buf;
    }
    svg += "</svg>\n";
    return svg;
}

std::string Summary(const std::vector<BalanceRow>& rows, const std::vector<std::string>& bots) {
    std::string out;
    char line[256];
    // The ranges overlap: levels 6+ takes in part of the first range and all of 21+, and boss
    // levels are counted in these as well.
    for (const std::string& b : bots) {
        std::snprintf(
            line, sizeof line,
            "%-8s win rate: levels 1-20 %.0f%%, levels 21+ %.0f%%, levels 6+ %.0f%%, boss levels %.0f%%\n",
            b.c_str(), 100.0 * WinRate(rows, b, 1, 20), 100.0 * WinRate(rows, b, 21, -1),
            100.0 * WinRate(rows, b, 6, -1), 100.0 * WinRate(rows, b, 1, -1, true));
        out += line;
    }
    // Each boss level against the rest of its stretch (the levels since the previous boss).
    if (!bots.empty()) {
        // Only the first bot in the list is used to judge the boss levels.
        const std::string& b = bots.front();
        int prev = 0, hardest = 0, bosses = 0;
        for (const BalanceRow& row : rows) {
            if (!row.boss) continue;
            ++bosses;
            const double boss = WinRate(rows, b, row.level, row.level);
            // A boss level counts as hardest unless a normal level of its stretch has a strictly
            // lower win rate, so a tie still counts, as does a stretch with no other levels. With
            // bosses at 5 and 10, the second is held against levels 6 to 9; at a rate of 0.5, one
            // of those at 0.4 rules it out.
            bool isHardest = true;
            for (const BalanceRow& other : rows)
                if (other.level > prev && other.level < row.level && !other.boss &&
                    WinRate(rows, b, other.level, other.level) < boss)
                    isHardest = false;
            hardest += isHardest ? 1 : 0;
            // The next stretch starts after this boss, which works only because the rows come in
            // level order.
            prev = row.level;
        }
        std::snprintf(line, sizeof line,
                      "%s: %d of %d boss levels are the hardest (lowest win rate) of their stretch\n",
                      b.c_str(), hardest, bosses);
        out += line;
    }
    return out;
}

} // namespace Game::Autoplay
