// monster-parade --autoplay run as a user runs it: reports that repeat, bad
// input refused before anything is written, and a kill in the middle of a
// level that loses nothing already won.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A status of -1 means the game could not be started or did not exit by itself, so it matches
// neither 0 nor 2.
struct Result {
    int status = -1;
    std::string output;
};

// The command goes through a shell, which splits the arguments at spaces. Error output is joined
// to normal output, so messages are found on whichever stream they were written. Lines longer than
// the buffer arrive in pieces and are put together again.
Result RunGame(const std::string& args) {
    const std::string cmd = std::string(MP_GAME_EXE) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        r.output += buf.data();
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty string, so callers must check for that before
// comparing two reports.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the test's temporary directory.
fs::path Fresh(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("autoplay-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(AutoplayCommand, SameSeedAndDataGiveTheSameReportAnotherSeedAnother) {
    const fs::path dir = Fresh("determinism");
    auto report = [&](const std::string& name, int seed) {
        // Each run gets its own data folder, or the second would continue from the progress of the
        // first.
        const fs::path data = dir / name;
        const fs::path file = dir / (name + ".json");
        const Result r = RunGame("--autoplay --levels 4 --bot careless --seed " + std::to_string(seed) +
                                 " --data-dir " + data.string() + " --report " + file.string());
        EXPECT_EQ(r.status, 0) << r.output;
        return Read(file);
    };
    const std::string a = report("a", 7), b = report("b", 7), c = report("c", 8);
    ASSERT_FALSE(a.empty());
    // The two runs used different folder and file names, so equal reports also mean that neither
    // name appears in them.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const nlohmann::json doc = nlohmann::json::parse(a);
    EXPECT_EQ(doc["levels"].size(), 4u);
    EXPECT_EQ(doc["bot"], "careless");
    fs::remove_all(dir);
}

TEST(AutoplayCommand, BadInputIsRefusedBeforeAnythingIsWritten) {
    const fs::path dir = Fresh("bad");
    // A plain file where a folder is needed: "file/shots" cannot be created, whatever rights the
    // user has.
    const fs::path blocker = dir / "file";
    std::ofstream(blocker) << "x";
    const std::string data = " --data-dir " + (dir / "data").string();
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--bot clever", "unknown bot 'clever'"},
        {"--levels 0", "--levels needs a whole number >= 1"},
        {"--levels -3", "--levels needs a whole number >= 1"},
        {"--report " + (dir / "missing" / "r.json").string(), "cannot write the report"},
        {"--report " + dir.string(), "cannot write the report"},
        {"--shots " + (blocker / "shots").string(), "shots"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame("--autoplay " + c.args + data);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("level "), std::string::npos) << "nothing was played: " << c.args;
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "no data folder was made";
    // Counts the entries as well, so a stray report or folder under any other name is noticed too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only the blocker";
    fs::remove_all(dir);
}

// Starts the game and returns its pid with a pipe reading its output.
pid_t Spawn(const std::vector<std::string>& args, FILE*& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // Forked directly and not through a shell, so the pid is the game's own and a signal sent to
    // it reaches the game.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        // The pointers refer to the caller's strings, which live until execv replaces the process;
        // the list has to end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(MP_GAME_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(MP_GAME_EXE, argv.data());
        // Reached only if execv failed. _exit ends the child without flushing buffers or running
        // exit handlers copied from the test program.
        _exit(127);
    }
    // The parent must close its copy of the write end, or reading would never reach the end of the
    // output after the game is gone.
    close(fds[1]);
    out = fdopen(fds[0], "r");
    return pid;
}

TEST(AutoplayCommand, KillInTheMiddleOfLevelFiveLosesNothingWon) {
    const fs::path dir = Fresh("kill");
    const std::string data = (dir / "data").string();
    FILE* out = nullptr;
    const pid_t pid = Spawn({"--autoplay", "--levels", "10", "--data-dir", data}, out);
    ASSERT_GT(pid, 0);
    std::vector<nlohmann::json> lines;
    std::array<char, 512> buf{};
    int gems = 0, levelsLine = 0;
    auto lineAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration levelFour{};
    // Stops after four level lines, or at the end of the output if the game ends early, which the
    // check after the loop reports.
    while (levelsLine < 4 && fgets(buf.data(), static_cast<int>(buf.size()), out)) {
        const std::string line = buf.data();
        if (line.rfind("level ", 0) != 0) continue;
        ++levelsLine;
        const auto now = std::chrono::steady_clock::now();
        // Overwritten for each level line, so after the loop it holds the time between the third
        // and the fourth.
        levelFour = now - lineAt;
        lineAt = now;
        ASSERT_NE(line.find(" won "), std::string::npos) << "the first levels are won: " << line;
        const size_t at = line.find("gems");
        // Skips the four letters of "gems" and reads the number behind them; stoi passes over the
        // spaces.
        gems += std::stoi(line.substr(at + 4));
    }
    ASSERT_EQ(levelsLine, 4);
    // Level 5's run is under way: a third of the time level 4 took (its run and its factory
    // visit), whatever the speed of the build.
    std::this_thread::sleep_for(levelFour / 3);
    // SIGKILL cannot be caught, so the game has no chance to save on its way out: what the next
    // run finds was stored before.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(out);
    // Shows that the game was still running when the signal came and had not ended by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    const fs::path report = dir / "after.json";
    const Result r = RunGame("--autoplay --levels 1 --data-dir " + data + " --report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json doc = nlohmann::json::parse(Read(report));
    const nlohmann::json& level = doc["levels"][0];
    // The next run starts at level 5, so four wins were kept and the interrupted level was not
    // counted as won.
    EXPECT_EQ(level["played"], 5);
    // Taking this level's gems from the total leaves those held before it. If the first four paid
    // 10 each and this one 12, then 52 - 12 = 40.
    EXPECT_EQ(level["gemsHeld"].get<int>() - level["gems"].get<int>(), gems) << "the gems of levels 1 to 4";
    fs::remove_all(dir);
}

} // namespace
