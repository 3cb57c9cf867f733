// Fonts, glyph atlas and layout, headless (no GPU): what UI text measures with
// and the GL backend draws from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

using namespace engine;

namespace {

// One library is shared by the tests that need real fonts, loaded by the lambda on the first call.
// It is held by pointer and never deleted, so no destructor runs at program exit. Glyphs cached by
// one test stay for the next.
FontLibrary& Fonts() {
    static FontLibrary* fonts = [] {
        auto* f = new FontLibrary();
        f->LoadDefaultFonts();
        return f;
    }();
    return *fonts;
}

} // namespace

TEST(Utf8, DecodesAndRecoversFromBadBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    // The literals are split after \x80 and \xC3 because a hex escape takes in every hex digit
    // that follows it, and 'a' is one. Broken input gives one U+FFFD per bad byte, so the two
    // bytes of a cut three-byte character give two, and a good byte after a bad one is still
    // decoded.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                           // é
        {"\xE4\xBD\xA0\xE5\xA5\xBD", {0x4F60, 0x597D}}, // 你好
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE4\xBD", {0xFFFD, 0xFFFD}}, // truncated sequence
        {"\x80"
         "a",
         {0xFFFD, 'a'}}, // stray continuation byte
        {"\xC3"
         "a",
         {0xFFFD, 'a'}}, // missing continuation
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: NextCodepoint moves i past what it read. It has to move
        // at least one byte even on bad input, or this would never end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(FontLibrary, LatinAndChineseResolveToRealGlyphs) {
    FontLibrary& f = Fonts();
    ASSERT_TRUE(f.hasFonts());
    // Both references are held while more glyphs are fetched, so GetGlyph must not move glyphs it
    // has already handed out.
    const FontLibrary::Glyph& a = f.GetGlyph('A');
    const FontLibrary::Glyph& ni = f.GetGlyph(0x4F60); // 你
    ASSERT_NE(a.font, nullptr);
    ASSERT_NE(ni.font, nullptr);
    EXPECT_NE(a.index, 0);
    EXPECT_NE(ni.index, 0) << "Chinese comes from the CJK fallback, not the missing-glyph box";
    EXPECT_NE(a.font, ni.font);
    EXPECT_TRUE(a.hasBitmap);
    EXPECT_TRUE(ni.hasBitmap);
    EXPECT_FALSE(f.GetGlyph(' ').hasBitmap);
    // Chinese is full width; Latin narrower; bold wider than regular.
    EXPECT_NEAR(f.Advance(0x4F60, 40.0f), 40.0f, 8.0f);
    EXPECT_LT(f.Advance('i', 40.0f), f.Advance('W', 40.0f));
    EXPECT_GT(f.Advance('W', 40.0f, {}, true), f.Advance('W', 40.0f));
    // Metrics scale with size.
    EXPECT_NEAR(f.Advance('W', 80.0f), 2.0f * f.Advance('W', 40.0f), 1e-3f);
    EXPECT_NEAR(f.LineHeight(80.0f), 2.0f * f.LineHeight(40.0f), 1e-3f);
    EXPECT_GE(f.LineHeight(40.0f), 40.0f * FontLibrary::kMinLineHeight);
    EXPECT_NEAR(f.Ascent(40.0f) - f.Descent(40.0f), 40.0f, 1e-3f);
}

TEST(FontLibrary, GlyphsAreRasterisedOnceAndCached) {
    FontLibrary& f = Fonts();
    const FontLibrary::Glyph& first = f.GetGlyph(0x597D); // 好
    // Read after the first fetch, which may itself have rasterised the glyph and changed the
    // atlas. The second fetch must return the same object and leave the version as it is.
    uint32_t version = f.atlas().version();
    const FontLibrary::Glyph& again = f.GetGlyph(0x597D);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(f.atlas().version(), version) << "nothing new to upload";
}

TEST(FontLibrary, MissingFontFilesAreLoggedNotFatal) {
    // Clears what earlier tests logged, so that the warning found below comes from this AddFamily
    // call.
    Log::Clear();
    FontLibrary f;
    EXPECT_FALSE(f.AddFamily("Nope", "/nonexistent/font.ttf"));
    EXPECT_TRUE(Log::Contains("Font not found", Log::Level::Warning));
    EXPECT_FALSE(f.hasFonts());
    // Without fonts, metrics still answer (estimates) and glyphs are empty.
    EXPECT_GT(f.LineHeight(20.0f), 0.0f);
    EXPECT_EQ(f.GetGlyph('A').font, nullptr);
}

TEST(GlyphAtlas, GrowsWithoutMovingGlyphs) {
    // Starts at 64 by 32 and may grow to 256. The 24 blocks below need 24 * 400 = 9600 pixels and
    // the first size has 2048, so the atlas must grow on the way.
    GlyphAtlas atlas(64, 32, 256);
    std::vector<uint8_t> block(20 * 20);
    std::vector<GlyphAtlas::Region> regions;
    for (int i = 0; i < 24; ++i) {
        for (uint8_t& b : block)
            b = static_cast<uint8_t>(i + 1);
        GlyphAtlas::Region r;
        ASSERT_TRUE(atlas.Add(20, 20, block.data(), r)) << i;
        regions.push_back(r);
    }
    EXPECT_GT(atlas.width() * atlas.height(), 64 * 32);
    // Every glyph still holds its own pixels where it was placed.
    for (size_t i = 0; i < regions.size(); ++i) {
        const GlyphAtlas::Region& r = regions[i];
        // Samples the middle of the block, using the width after growth as the row stride. Blocks
        // are filled with 1 to 24, so one overwritten by another shows a different value.
        EXPECT_EQ(atlas.pixels()[static_cast<size_t>(r.y + 10) * atlas.width() + r.x + 10], i + 1);
        for (size_t j = 0; j < i; ++j) {
            const GlyphAtlas::Region& o = regions[j];
            bool overlap =
                r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height;
            EXPECT_FALSE(overlap) << i << " overlaps " << j;
        }
    }
    // At its maximum size a full atlas refuses more.
    GlyphAtlas tiny(16, 16, 16);
    std::vector<uint8_t> big(20 * 20);
    GlyphAtlas::Region r;
    EXPECT_FALSE(tiny.Add(20, 20, big.data(), r));
}

TEST(TextLayout, WrapsAtWordsAndBetweenChineseCharacters) {
    FontLibrary& f = Fonts();
    TextLayout layout;
    TextStyle st;
    st.size = 20.0f;
    float word = TextLayout::MeasureRange(f, "alpha beta", 0, 10, 20.0f, {}, false);
    // Two pixels of slack let "alpha beta" fit but not a third word, so five words make lines of
    // two, two and one. The space at a break is not part of the line's range.
    st.wrapWidth = word + 2.0f;
    const std::string text = "alpha beta alpha beta alpha";
    layout.Layout(f, text, st);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(text.substr(layout.lines()[0].start, layout.lines()[0].length), "alpha beta");
    EXPECT_EQ(text.substr(layout.lines()[2].start, layout.lines()[2].length), "alpha");
    for (const auto& l : layout.lines())
        EXPECT_LE(l.width, st.wrapWidth + 1e-3f);

    std::string cjk =
        "\xE6\x94\xB6\xE9\x9B\x86\xE9\x87\x91\xE5\xB8\x81\xE5\x90\x88\xE6\x88\x90"; // 收集金币合成
    // Room for two and a half characters, so six break into three lines of two.
    st.wrapWidth = f.Advance(0x6536, 20.0f) * 2.5f;
    layout.Layout(f, cjk, st);
    EXPECT_EQ(layout.lines().size(), 3u) << "two characters per line, no spaces needed";
    // Explicit breaks and the block's height.
    st.wrapWidth = 0.0f;
    // A wrap width of 0 turns wrapping off, leaving the newlines as the only breaks.
    layout.Layout(f, "one\ntwo\nthree", st);
    ASSERT_EQ(layout.lines().size(), 3u);
    // Two steps of line height lead to the third line, which adds just the font size of 20 rather
    // than a full line height.
    EXPECT_NEAR(layout.size().y, 2.0f * layout.lineHeight() + 20.0f, 1e-3f);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    FontLibrary& f = Fonts();
    TextLayout layout;
    TextStyle st;
    st.size = 30.0f;
    st.wrapWidth = 400.0f;
    for (auto align : {TextStyle::Align::Left, TextStyle::Align::Center, TextStyle::Align::Right}) {
        st.align = align;
        layout.Layout(f, "Hi", st);
        ASSERT_FALSE(layout.quads().empty());
        float w = layout.lines()[0].width;
        float expectedLeft = align == TextStyle::Align::Left     ? 0.0f
                             : align == TextStyle::Align::Center ? (400.0f - w) * 0.5f
                                                                 : 400.0f - w;
        // The first glyph's box starts near the pen (its bearing plus the field's margin).
        float margin = FontLibrary::kPadding * 30.0f / FontLibrary::kBaseSize + 3.0f;
        EXPECT_NEAR(layout.quads()[0].min.x, expectedLeft, margin);
        // Glyphs hang below the top of the block (y up, origin at the top).
        EXPECT_LT(layout.quads()[0].max.y, 30.0f * 0.35f);
        // At size 30 the glyph may reach 10.5 above the top and 42 below it.
        EXPECT_GT(layout.quads()[0].min.y, -30.0f * 1.4f);
    }
}
