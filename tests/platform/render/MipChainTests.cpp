#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

using engine::MipChain;

TEST(MipChainTest, LevelCountFollowsTheLongerSide) {
    struct Case {
        int w, h, levels;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{128, 128, 8}, Case{256, 4, 9}, Case{5, 3, 3}})
        EXPECT_EQ(MipChain::LevelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST(MipChainTest, HalvesByTheRoundedMeanOfEachBlock) {
    // 4x2 RGBA: two 2x2 blocks with distinct channel values.
    const std::vector<uint8_t> src = {
        0, 10, 255, 1, 2, 20, 255, 2, 100, 0, 0, 255, 101, 0, 0, 255, // row 0
        4, 30, 255, 3, 6, 40, 254, 4, 100, 0, 0, 255, 102, 0, 0, 255, // row 1
    };
    std::vector<uint8_t> dst;
    MipChain::Halve(src.data(), 4, 2, dst);
    const std::vector<uint8_t> expected = {3, 25, 255, 3, 101, 0, 0, 255};
    EXPECT_EQ(dst, expected);
}

TEST(MipChainTest, ThinAndOddImagesStayInsideTheirRows) {
    // A 1x4 column halves to 1x2, each texel pairing with itself across the missing side.
    const std::vector<uint8_t> column = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 50, 0, 0, 0};
    std::vector<uint8_t> dst;
    MipChain::Halve(column.data(), 1, 4, dst);
    EXPECT_EQ(dst, (std::vector<uint8_t>{15, 0, 0, 0, 40, 0, 0, 0}));
    // A 3x1 row halves to one texel from its first pair; the odd last texel is dropped.
    const std::vector<uint8_t> row = {10, 10, 10, 10, 30, 30, 30, 30, 255, 255, 255, 255};
    MipChain::Halve(row.data(), 3, 1, dst);
    EXPECT_EQ(dst, (std::vector<uint8_t>{20, 20, 20, 20}));
    // The chain ends at one texel.
    const std::vector<uint8_t> one = {7, 8, 9, 10};
    MipChain::Halve(one.data(), 1, 1, dst);
    EXPECT_EQ(dst, one);
}
