// Runs the real game executable the way a user or CI would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {
struct Result {
    int status;
    std::string output;
};

Result RunGame(const std::string& args) {
    std::string cmd = std::string(MP_GAME_EXE) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        r.output += buf.data();
    int status = pclose(p);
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
}

TEST(Executable, HeadlessRunExitsCleanlyAfterNFrames) {
    Result r = RunGame("--headless --frames 120 --seed 7");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("120 frames"), std::string::npos) << r.output;
}
