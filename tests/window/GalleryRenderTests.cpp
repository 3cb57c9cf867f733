// The gallery drawn by the GL backend under Xvfb: widgets and models show up
// where they were placed (checked by sampling regions, not exact pixels).
#include <cstdio>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "WindowTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using wintest::GalleryWindow;
using wintest::Rgb;

namespace {

class GalleryRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = new GalleryWindow();
        ASSERT_TRUE(window->ok()) << window->host->error();
        window->Run(20);
        window->Capture();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    static GalleryWindow* window;
};
GalleryWindow* GalleryRender::window = nullptr;

bool Greenish(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool Orange(Rgb c) {
    return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 110;
}

} // namespace

TEST_F(GalleryRender, FillsTheWindowAtPortraitSize) {
    EXPECT_EQ(window->host->captureWidth(), 720);
    EXPECT_EQ(window->host->captureHeight(), 1280);
    const GlRenderer::Stats& s = window->host->renderer()->stats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_GT(s.instances, 100) << "the line-up, props and road are drawn";
    EXPECT_LT(s.drawCalls, 150) << "identical meshes are batched";
}

TEST_F(GalleryRender, WidgetsAppearWhereTheyArePlaced) {
    ArtGallery& g = *window->gallery;
    // Button faces: the play button is green, the shop button orange.
    EXPECT_TRUE(Greenish(window->Average(GalleryWindow::Within(g.playButton->rectTransform(), 0.2f, 0.5f))));
    EXPECT_TRUE(Orange(window->Average(GalleryWindow::Within(g.shopButton->rectTransform(), 0.15f, 0.5f))));
    // The slider is filled (yellow) left of its handle and empty (pale) right of it.
    const RectTransform* slider = g.slider->rectTransform();
    Rgb filled = window->Average(GalleryWindow::Within(slider, 0.12f, 0.5f), 2);
    Rgb empty = window->Average(GalleryWindow::Within(slider, 0.9f, 0.5f), 2);
    EXPECT_GT(filled.r, 220);
    EXPECT_LT(filled.b, 120);
    EXPECT_GT(empty.b, 200);
    // The toggle shows its blue check while on.
    Rgb check = window->Average(GalleryWindow::Center(g.toggle->rectTransform()), 6);
    EXPECT_GT(check.b, check.r + 80);
    // The dropdown caption is drawn as dark text over its pale box.
    int ink = 0;
    const RectTransform* dd = g.dropdown->rectTransform();
    for (int i = 0; i < 60; ++i) {
        Rgb c = window->At(GalleryWindow::Within(dd, 0.06f + 0.5f * static_cast<float>(i) / 60.0f, 0.5f));
        ink += c.luma() < 140 ? 1 : 0;
    }
    EXPECT_GT(ink, 4);
}

TEST_F(GalleryRender, SkyGroundAndCharactersAreDrawn) {
    // Sky just under the title banner, grass at the sides of the road.
    Rgb sky = window->Average({360, 1280 - 200}, 3);
    EXPECT_GT(sky.b, sky.r + 15);
    EXPECT_GE(sky.b, sky.g);
    EXPECT_GT(sky.luma(), 150);
    // The pink character in the front row is where its camera projection says.
    ArtGallery& g = *window->gallery;
    Vector3 p = g.camera->WorldToScreenPoint(g.pressTarget->transform()->position() + Vector3(0, 0.5f, 0));
    int pink = 0, far = 0;
    for (int dy = -20; dy <= 20; dy += 2)
        for (int dx = -20; dx <= 20; dx += 2) {
            Rgb c = window->At({p.x + dx, p.y + dy});
            pink += c.r > 200 && c.r > c.g + 40 && c.b > c.g ? 1 : 0;
            Rgb o = window->At({p.x + dx + 260, p.y + dy + 330});
            far += o.r > 200 && o.r > o.g + 40 && o.b > o.g ? 1 : 0;
        }
    EXPECT_GT(pink, 40) << "the pink character";
    EXPECT_LT(far, pink / 4) << "and not everywhere";
}

TEST_F(GalleryRender, ChineseTextIsDrawnWithRealGlyphs) {
    // Every character of the Chinese line resolves to a face that has it (not the missing-glyph box).
    FontLibrary& fonts = window->host->renderer()->fonts();
    const std::string& s = window->gallery->chineseText->text();
    std::set<const Font*> faces;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodepoint(s, i);
        if (cp == ' ' || cp == 0xB7) continue;
        const FontLibrary::Glyph& glyph = fonts.GetGlyph(cp);
        ASSERT_NE(glyph.font, nullptr);
        EXPECT_NE(glyph.index, 0) << "U+" << std::hex << cp;
        EXPECT_TRUE(glyph.hasBitmap);
        faces.insert(glyph.font);
    }
    // On screen: the first two glyph cells both have ink and differ (boxes would look alike).
    const Text* t = window->gallery->chineseText;
    Vector2 origin = t->LineOrigin(0);
    float size = t->resolvedFontSize();
    auto cellInk = [&](int cell, std::vector<int>& pattern) {
        int ink = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                Vector3 local{origin.x + (static_cast<float>(cell) + (x + 0.5f) / 12.0f) * size,
                              origin.y - (y + 0.5f) / 12.0f * size * 1.1f, 0.0f};
                Vector3 sp = t->transform()->TransformPoint(local);
                Rgb c = window->At({sp.x, sp.y});
                bool on = c.r > c.g + 50; // pink ink over the white banner
                pattern.push_back(on ? 1 : 0);
                ink += on;
            }
        return ink;
    };
    std::vector<int> a, b;
    EXPECT_GT(cellInk(0, a), 8);
    EXPECT_GT(cellInk(1, b), 8);
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    EXPECT_GT(differ, 10);
}

TEST(GalleryScreenshot, WritesThePngAfterTheRequestedFrames) {
    std::string path = ::testing::TempDir() + "gallery-shot.png";
    std::remove(path.c_str());
    DesktopOptions o = wintest::TestOptions();
    o.screenshotPath = path;
    o.screenshotFrames = 5;
    DesktopHost host(o);
    ASSERT_TRUE(host.ok()) << host.error();
    ArtGallery::Create();
    host.Run(100);
    EXPECT_TRUE(host.screenshotTaken());
    EXPECT_EQ(host.frame(), 5) << "the run stops once the shot is written";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Not a blank frame: many distinct colours.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97)
        colours.insert((px[i * 3] >> 3) << 10 | (px[i * 3 + 1] >> 3) << 5 | (px[i * 3 + 2] >> 3));
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 200u);
}
