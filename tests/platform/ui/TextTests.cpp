#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasurer.h"

using namespace engine;
using uitest::UiWorld;

namespace {

Text* MakeText(UiWorld& ui, Vector2 size, const std::string& s, float fontSize = 10) {
    RectTransform* rt = ui.Box("Text", nullptr, {0.5f, 0.5f}, {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetText(s);
    return t;
}

std::string LineText(const Text* t, size_t i) {
    const Text::Line& l = t->lines()[i];
    return t->text().substr(l.start, l.length);
}

// Every glyph one font size wide, lines exactly one font size apart.
struct MonoMeasurer final : TextMeasurer {
    float Advance(uint32_t, float size, std::string_view, bool) const override { return size; }
    float LineHeight(float size, std::string_view) const override { return size; }
};

} // namespace

TEST(TextLayout, WrapsAtSpacesBetweenWideCharactersAndInsideLongWords) {
    UiWorld ui;
    // Latin glyphs are 5.5 wide at size 10: "hello world" does not fit 40.
    Text* t = MakeText(ui, {40, 100}, "hello world");
    ASSERT_EQ(t->lines().size(), 2u);
    EXPECT_EQ(LineText(t, 0), "hello");
    EXPECT_EQ(LineText(t, 1), "world");
    EXPECT_NEAR(t->lines()[0].width, 27.5f, 1e-4f);

    t->SetText("abcdefghij"); // 55 wide: broken between characters
    ASSERT_EQ(t->lines().size(), 2u);
    EXPECT_EQ(LineText(t, 0), "abcdefg");

    t->SetText("已解锁已解锁"); // wide glyphs break anywhere: 4 per 40
    ASSERT_EQ(t->lines().size(), 2u);
    EXPECT_EQ(LineText(t, 0), "已解锁已");
    EXPECT_EQ(t->characterCount(), 6);

    t->SetText("one\ntwo");
    t->SetWrap(false);
    ASSERT_EQ(t->lines().size(), 2u);
    EXPECT_EQ(LineText(t, 1), "two");
}

TEST(TextLayout, AlignsBestFitsAndUsesTheInstalledMeasurer) {
    UiWorld ui;
    MonoMeasurer mono;
    EventSystem::current()->SetTextMeasurer(&mono);
    Text* t = MakeText(ui, {100, 50}, "abcd");
    t->SetAlignment(TextAnchor::MiddleRight);
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_FLOAT_EQ(t->lines()[0].width, 40);
    // The rectangle spans -50..50 x -25..25: a 10-high line sits in the middle, flush right.
    EXPECT_EQ(t->LineOrigin(0), Vector2(10, 5));
    EXPECT_FLOAT_EQ(t->preferredWidth(), 40);

    t->SetBestFit(true, 5, 40);
    t->SetText("abcdefgh"); // at 25: two lines of 4 fill 100 x 50; at 26 it takes 3 lines
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 25);
    EXPECT_EQ(t->lines().size(), 2u);

    // A fitter sizes the rectangle to the text.
    t->SetBestFit(false);
    t->SetWrap(false);
    t->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(t->rectTransform()->rect().width, 80);
    EventSystem::current()->SetTextMeasurer(nullptr);
}
