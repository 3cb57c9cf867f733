// Runs the real game executable the way a user or CI would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// The status is the exit code, or -1 when the game could not be started or did not exit normally.
// The output holds stdout and stderr together.
struct Result {
    int status;
    std::string output;
};

// The arguments go through the shell as written, so a caller does its own quoting and separates
// its options with spaces.
Result RunGame(const std::string& args) {
    std::string cmd = std::string(MP_GAME_EXE) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    // A line longer than 511 characters arrives in several pieces, which join up again here. The
    // loop drains the pipe to its end before pclose waits for the game.
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        r.output += buf.data();
    int status = pclose(p);
    // A game killed by a signal has no exit code; -1 keeps a crash from matching any status the
    // tests expect.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
} // namespace

TEST(Executable, HelpVersionAndBadArguments) {
    Result help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    Result version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("monster-parade"), std::string::npos);
    EXPECT_EQ(RunGame("--frames").status, 2);
    EXPECT_EQ(RunGame("--frames -3").status, 2);
    EXPECT_EQ(RunGame("--seed abc").status, 2);
    EXPECT_EQ(RunGame("--bogus").status, 2);
    // An empty value is as missing as none.
    for (const char* flag : {"--data-dir", "--screenshot", "--assets"}) {
        // The shell turns the two quotes into an argument of length zero, so the flag does get a
        // value, but an empty one.
        Result empty = RunGame(std::string("--headless --frames 1 ") + flag + " ''");
        EXPECT_EQ(empty.status, 2) << flag << ": " << empty.output;
        EXPECT_NE(empty.output.find(flag), std::string::npos) << empty.output;
    }
}

// A screenshot that was not written is never reported as success.
TEST(Executable, HeadlessRunsSayTheyCannotTakeScreenshots) {
    const std::string path = ::testing::TempDir() + "headless-shot.png";
    // A file left by an earlier run would make the final exists check fail for the wrong reason.
    std::remove(path.c_str());
    for (const char* args :
         {"--headless --frames 5 --screenshot ", "--preview-level 700 --headless --screenshot "}) {
        Result r = RunGame(args + path);
        EXPECT_EQ(r.status, 3) << args << r.output;
        EXPECT_NE(r.output.find("cannot take screenshots"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// --assets runs the game on another copy of the content, and its problems stop the game.
TEST(Executable, AssetsFolderComesFromTheCommandLine) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(::testing::TempDir()) / "mp-assets-copy";
    // Leftovers must go first, because a recursive copy without an overwrite option reports an
    // error on files that already exist.
    fs::remove_all(copy);
    fs::copy(MP_ASSETS_DIR, copy, fs::copy_options::recursive);
    const std::string data = " --data-dir " + (fs::path(::testing::TempDir()) / "mp-assets-data").string();
    Result good = RunGame("--headless --frames 200 --assets " + copy.string() + data);
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_NE(good.output.find("reached Menu"), std::string::npos) << good.output;

    // The temporary stream replaces the file's content and closes at the end of the statement, so
    // the broken text is on disk before the game starts. Only the copy is damaged, never the
    // source assets.
    std::ofstream(copy / "audio" / "sounds.json") << "{ not json";
    Result noSound = RunGame("--headless --frames 200 --assets " + copy.string() + data);
    EXPECT_EQ(noSound.status, 2) << noSound.output;
    EXPECT_NE(noSound.output.find("audio/sounds.json"), std::string::npos) << noSound.output;

    // The sounds file is still broken here, so this run has two bad files and must name the levels
    // file among its problems.
    std::ofstream(copy / "levels.json") << "{ not json";
    Result broken = RunGame("--headless --frames 200 --assets " + copy.string() + data);
    EXPECT_EQ(broken.status, 2) << broken.output;
    EXPECT_NE(broken.output.find("levels.json"), std::string::npos) << broken.output;

    Result missing = RunGame("--headless --frames 1 --assets " + (copy / "nowhere").string() + data);
    EXPECT_EQ(missing.status, 2) << missing.output;
    fs::remove_all(copy);
}

// The seed is fixed so that repeated runs get the same one.
TEST(Executable, HeadlessRunExitsCleanlyAfterNFrames) {
    Result r = RunGame("--headless --frames 120 --seed 7");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("120 frames"), std::string::npos) << r.output;
}
