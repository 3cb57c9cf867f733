// The quick distance field of a glyph (outline cut into straight pieces, each
// reaching only the pixels near it) gives the same field as measuring every
// pixel against the curves themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/FontLibrary.h"

using namespace engine;

TEST(GlyphField, MatchesTheExactFieldPixelForPixel) {
    struct Face {
        const char* path;
        std::vector<uint32_t> codepoints;
    };
    const Face faces[] = {
        {FontLibrary::kLatinRegular, {'A', 'g', 'M', 'o', 'i', '%', '8', '@', 0xE9}},
        {FontLibrary::kLatinBold, {'W', 'e', '3', '?', 'S'}},
        {FontLibrary::kCjk, {0x4F60, 0x89E3, 0x9501, 0x6218}}, // 你 解 锁 战
    };
    for (const Face& face : faces) {
        std::unique_ptr<Font> font = Font::Load(face.path);
        if (!font) GTEST_SKIP() << "no font at " << face.path;
        for (float size : {FontLibrary::kBaseSize, 13.0f}) {
            for (uint32_t cp : face.codepoints) {
                SCOPED_TRACE(testing::Message() << face.path << " U+" << std::hex << cp << " at " << size);
                const int glyph = font->GlyphIndex(cp);
                ASSERT_NE(glyph, 0);
                std::vector<uint8_t> quick, exact;
                int w = 0, h = 0, x = 0, y = 0, ew = 0, eh = 0, ex = 0, ey = 0;
                ASSERT_TRUE(font->RasterizeSdf(glyph, size, FontLibrary::kPadding,
                                               FontLibrary::kDistanceScale, quick, w, h, x, y));
                ASSERT_TRUE(font->RasterizeSdfExact(glyph, size, FontLibrary::kPadding,
                                                    FontLibrary::kDistanceScale, exact, ew, eh, ex, ey));
                ASSERT_EQ(std::vector<int>({w, h, x, y}), std::vector<int>({ew, eh, ex, ey}));
                int worst = 0;
                for (size_t i = 0; i < quick.size(); ++i)
                    worst =
                        std::max(worst, std::abs(static_cast<int>(quick[i]) - static_cast<int>(exact[i])));
                EXPECT_LE(worst, 2); // 16 steps make a pixel
            }
        }
    }
    // A glyph without an outline has no field.
    std::unique_ptr<Font> font = Font::Load(FontLibrary::kLatinRegular);
    ASSERT_TRUE(font);
    std::vector<uint8_t> out;
    int w = 0, h = 0, x = 0, y = 0;
    EXPECT_FALSE(font->RasterizeSdf(font->GlyphIndex(' '), FontLibrary::kBaseSize, FontLibrary::kPadding,
                                    FontLibrary::kDistanceScale, out, w, h, x, y));
}
