// balance-report: every level of the content played by both bots over
// several seeds, in parallel worker processes; writes a table per level, the
// raw plays and a picture of the win rate by level to a folder and prints a
// summary.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/GameContent.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/BalanceReport.h"
#include "tools/autoplay/HeadlessGame.h"

namespace fs = std::filesystem;
using namespace Game::Autoplay;

namespace {

constexpr const char* kUsage =
    "Usage: balance-report [--seeds K] [--jobs J] [--levels N] [--out DIR]\n"
    "\n"
    "Plays every level of the content (the level order, then the levels it leaves out) with the smart\n"
    "and the careless bot, K seeds each (default 5), in J processes (default: the cores, at most 4), and\n"
    "writes levels.csv, levels.txt, plays.jsonl and winrate.svg to DIR (default balance-report).\n"
    "--levels N plays only the first N levels.\n";

struct Task {
    int level;
    uint32_t seed;
    AutoplayBot::Policy bot;
};

bool ParseCount(const char* text, int lo, int& out) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end && out >= lo;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream s(list);
    std::string item;
    while (std::getline(s, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// The order of play: the configured level order, then every content level it does not name.
std::string FullOrder(const Game::GameContent& content) {
    std::vector<std::string> order = Split(Game::RemoteConfigValues::levelOrder);
    std::set<std::string> named(order.begin(), order.end());
    for (const Game::LevelData& level : content.levels) {
        const std::string id = std::to_string(level.levelID);
        if (named.insert(id).second) order.push_back(id);
    }
    std::string joined;
    for (const std::string& id : order)
        joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

// The order the plays run on: the full order with its last level once more, so that the last
// level number is still inside the order (a game standing on the order's length, or past it,
// plays a level of the random pool instead).
std::string PlayOrder(const std::string& full) {
    const std::vector<std::string> ids = Split(full);
    return ids.empty() ? full : full + "," + ids.back();
}

nlohmann::json ToJson(const std::string& bot, uint32_t seed, const LevelRecord& r) {
    return {{"bot", bot},
            {"seed", seed},
            {"played", r.played},
            {"levelId", r.levelId},
            {"boss", r.boss},
            {"won", r.won},
            {"stuck", r.stuck},
            {"lanes", r.lanes},
            {"lanesWon", r.lanesWon},
            {"goldLeft", r.goldLeft},
            {"crowd", r.crowd},
            {"cardsTaken", r.cardsTaken},
            {"merges", r.merges},
            {"hand", r.hand},
            {"enemies", r.enemies},
            {"frames", r.frames}};
}

// Plays every task of one level. The game is started once, from fresh stores standing on the
// level, up to its menu; each play then runs in a child process forked from that menu (with the
// game's random generator seeded by the play's seed), so the start-up is paid once per level.
// Each play appends its JSON line to `part`; a play that does not come back is written down as
// stuck.
void PlayLevelTasks(const std::shared_ptr<const Game::GameContent>& content, const std::string& order,
                    const std::vector<Task>& tasks, const fs::path& part) {
    auto append = [&part](const Task& t, const LevelRecord& r) {
        std::ofstream(part, std::ios::app)
            << ToJson(AutoplayBot::PolicyName(t.bot), t.seed, r).dump() << "\n";
    };
    auto stuck = [&append](const Task& t) {
        LevelRecord r;
        r.played = t.level;
        r.stuck = true;
        append(t, r);
    };
    if (tasks.empty()) return;
    HeadlessGame::FreshStores(tasks.front().level);
    Game::RemoteConfigValues::levelOrder = order;
    HeadlessGame game(content, 1);
    engine::HeadlessHost& host = game.host();
    bool onMenu = false;
    {
        AutoplaySession waiting(AutoplayBot::Policy::Smart, 1, host.input(), [&host] { host.Step(); });
        onMenu = waiting.WaitForMenu();
    }
    for (const Task& t : tasks) {
        if (!onMenu) {
            stuck(t);
            continue;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            engine::Random::InitState(t.seed);
            AutoplaySession session(t.bot, t.seed, host.input(), [&host] { host.Step(); });
            session.maxFramesPerLevel = 60 * 300;
            session.untilResult = true; // the table needs the result only
            append(t, session.PlayLevel());
            _exit(0);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            stuck(t);
    }
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 5, levels = -1;
    // One process per core, at most four: the machine is shared with builds.
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    fs::path out = "balance-report";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--seeds" && v) {
            ok = ParseCount(v, 1, seeds), ++i;
        } else if (a == "--jobs" && v) {
            ok = ParseCount(v, 1, jobs), ++i;
        } else if (a == "--levels" && v) {
            ok = ParseCount(v, 1, levels), ++i;
        } else if (a == "--out" && v && *v) {
            out = v, ++i;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "balance-report: bad argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out, ec) || access(out.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "balance-report: cannot write to the folder '%s'\n", out.c_str());
        return 2;
    }

    auto content = std::make_shared<Game::GameContent>();
    Game::ContentDiagnostics problems;
    if (!Game::ContentChecker::LoadAndCheck(Game::ContentLoader::DefaultAssetsDir(), *content, problems)) {
        std::fprintf(stderr, "balance-report: the game content has problems:\n%s", problems.Report().c_str());
        return 2;
    }
    const std::shared_ptr<const Game::GameContent> shared = content;
    const std::string order = FullOrder(*content);
    const std::string playOrder = PlayOrder(order);
    const int all = static_cast<int>(Split(order).size());
    if (levels < 0 || levels > all) levels = all;

    std::vector<Task> tasks;
    for (int level = 1; level <= levels; ++level)
        for (int s = 1; s <= seeds; ++s)
            for (AutoplayBot::Policy bot : {AutoplayBot::Policy::Smart, AutoplayBot::Policy::Careless})
                tasks.push_back({level, static_cast<uint32_t>(s), bot});

    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("balance-report: fork");
            return 1;
        }
        if (pid == 0) {
            engine::Log::SetEcho(false);
            const fs::path part = out / ("part-" + std::to_string(w) + ".jsonl");
            std::ofstream(part, std::ios::trunc).close();
            // Levels go round the workers; each worker plays all the tasks of its levels.
            for (int level = 1 + w; level <= levels; level += jobs) {
                std::vector<Task> mine;
                for (const Task& t : tasks)
                    if (t.level == level) mine.push_back(t);
                PlayLevelTasks(shared, playOrder, mine, part);
            }
            _exit(fs::exists(part) ? 0 : 1);
        }
        workers.push_back(pid);
    }
    bool failed = false;
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<std::pair<std::string, LevelRecord>> plays;
    std::ofstream all_plays(out / "plays.jsonl", std::ios::trunc);
    int stuck = 0;
    for (int w = 0; w < jobs; ++w) {
        const fs::path part = out / ("part-" + std::to_string(w) + ".jsonl");
        std::ifstream in(part);
        std::string line;
        while (std::getline(in, line)) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            all_plays << line << "\n";
            LevelRecord r;
            r.played = j["played"];
            r.levelId = j["levelId"];
            r.boss = j["boss"];
            r.won = j["won"];
            r.stuck = j["stuck"];
            r.lanesWon = j["lanesWon"];
            r.goldLeft = j["goldLeft"];
            r.crowd = j["crowd"];
            stuck += r.stuck ? 1 : 0;
            plays.emplace_back(j["bot"].get<std::string>(), r);
        }
        in.close();
        fs::remove(part, ec);
    }
    const std::vector<std::string> bots{"smart", "careless"};
    const std::vector<BalanceRow> rows = FoldRows(plays);
    std::ofstream(out / "levels.csv", std::ios::trunc) << RowsCsv(rows, bots);
    const std::string table = RowsText(rows, bots);
    std::ofstream(out / "levels.txt", std::ios::trunc) << table;
    std::ofstream(out / "winrate.svg", std::ios::trunc) << WinRateSvg(rows, bots);

    std::fputs(table.c_str(), stdout);
    std::fputs(Summary(rows, bots).c_str(), stdout);
    std::printf("%zu plays (%d levels x %d seeds x 2 bots) in %.1f s with %d processes%s; written to %s\n",
                plays.size(), levels, seeds, seconds, jobs,
                stuck ? (", " + std::to_string(stuck) + " stuck").c_str() : "", out.c_str());
    if (plays.size() != tasks.size()) failed = true;
    return failed ? 1 : 0;
}
