// The game executable in a window under the test's X server: the game's first
// frames and a level preview are written to PNGs and checked by sampling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <stb/stb_image.h>

namespace {
struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { stbi_image_free(px); }
    // RGB at a point given as fractions of the width and of the height from the top.
    void At(float fx, float fy, int& r, int& g, int& b) const {
        int x = static_cast<int>(fx * static_cast<float>(w - 1));
        int y = static_cast<int>(fy * static_cast<float>(h - 1));
        const unsigned char* p =
            px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        r = p[0], g = p[1], b = p[2];
    }
};

int RunGame(const std::string& args) {
    std::string cmd = std::string(MP_GAME_EXE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Road-coloured: the warm peach surface (or its red kerbs), clearly redder than
// green and than blue, which tells it from the grass, the sky and the white marks.
bool IsRoad(int r, int g, int b) {
    return r > 150 && r > g + 25 && r > b + 60;
}

// The meadow beside the road.
bool IsGrass(int r, int g, int b) {
    return g > r + 40 && g > b + 40;
}
} // namespace

TEST(ExecutableScreenshot, LevelPreviewOverviewShowsTheWholeRoad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string path = ::testing::TempDir() + "preview-700.png";
    std::remove(path.c_str());
    ASSERT_EQ(RunGame("--preview-level 700 --screenshot " + path), 0);
    Image img;
    int n = 0;
    img.px = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    ASSERT_NE(img.px, nullptr);
    // The overview frames the road from end to end: road pixels near the top and the bottom.
    int roadRows = 0;
    for (int row = 0; row < 20; ++row) {
        float fy = 0.05f + 0.9f * static_cast<float>(row) / 19.0f;
        for (int col = 0; col < 60; ++col) {
            int r, g, b;
            img.At(static_cast<float>(col) / 59.0f, fy, r, g, b);
            if (IsRoad(r, g, b)) {
                ++roadRows;
                break;
            }
        }
    }
    EXPECT_GE(roadRows, 14);
}

TEST(ExecutableScreenshot, GameStartsOnTheMenuLevelWithTheBannerStrip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string path = ::testing::TempDir() + "game-200.png";
    std::string data = ::testing::TempDir() + "mp-window-data";
    std::remove(path.c_str());
    ASSERT_EQ(RunGame("--frames 200 --screenshot " + path + " --data-dir " + data), 0);
    Image img;
    int n = 0;
    img.px = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    ASSERT_NE(img.px, nullptr);
    int r, g, b;
    img.At(0.62f, 0.5f, r, g, b); // the road ahead of the runner
    EXPECT_TRUE(IsRoad(r, g, b)) << r << "," << g << "," << b;
    img.At(0.95f, 0.52f, r, g, b); // the ground beside the road
    EXPECT_TRUE(IsGrass(r, g, b)) << r << "," << g << "," << b;
    img.At(0.5f, 0.985f, r, g, b); // the advertising banner along the bottom edge
    EXPECT_GT(r, 200);
    EXPECT_GT(b, 200);
}

// A screenshot that cannot be written fails the run, in the game and in the level preview.
TEST(ExecutableScreenshot, AnUnwritableScreenshotFailsTheRun) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string path = ::testing::TempDir() + "no-such-folder/shot.png";
    const std::string data = " --data-dir " + ::testing::TempDir() + "mp-window-data";
    for (const std::string& args :
         {"--frames 5 --screenshot " + path + data, "--preview-level 700 --screenshot " + path,
          "--gallery --frames 2 --screenshot " + path + data}) {
        EXPECT_EQ(RunGame(args), 3) << args;
    }
}
