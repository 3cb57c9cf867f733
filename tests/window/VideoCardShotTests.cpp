// A video card on a real road, drawn by the GL renderer: the runner stops in
// front of the first one of level 34 and two frames a little apart are written
// to PNGs (videocard-1.png, videocard-2.png); the card's picture must move
// between them. The clip's atlas, every frame of the loop, is written as
// videocard-frames.png. With MP_PANEL_SHOTS=DIR the pictures are kept there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "WindowTestSupport.h"
#include "game/battle/CardController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"
#include "scenes/GameScenes.h"
#include "tools/RunnerPilot.h"

using namespace Game;

namespace {

class VideoCardShots : public ::testing::Test {
protected:
    std::unique_ptr<engine::DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        SDL_SetEventFilter(wintest::GalleryWindow::KeepSynthetic, nullptr);
        wintest::FreshGameState();
        Save::LevelSaveData::SetLevel(34); // a Valkyra card, a video card of the shipped content
        host = wintest::ShippedGameWindow();
        ASSERT_TRUE(host->ok()) << host->error();
        host->world().scenes().LoadSceneNow(kMainSceneIndex);
        for (int i = 0; i < 900 && !(GameManager::Instance &&
                                     GameManager::Instance->CurrentGameState() == GameState::Menu);
             ++i)
            host->Step();
        ASSERT_EQ(GameManager::Instance->CurrentGameState(), GameState::Menu);
        Run(40); // the menu's cover fades
    }
    void TearDown() override {
        host.reset();
        SDL_SetEventFilter(nullptr, nullptr);
        engine::Time::SetTimeScale(1.0f);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            host->Step();
    }
    LevelController* levels() const {
        return dynamic_cast<LevelController*>(GameManager::Instance->gameplayController->levelController);
    }
    // Writes the next frame to a PNG and keeps its pixels.
    void Shot(const std::string& name) {
        host->RequestScreenshot(wintest::ShotDir() + name);
        host->Step();
    }
    // The frame's pixels in a square of `half` pixels about a screen point (origin bottom-left).
    std::vector<int> Patch(engine::Vector2 at, int half) const {
        const std::vector<uint8_t>& px = host->lastCapture();
        const int w = host->pixelWidth(), h = host->pixelHeight();
        std::vector<int> out;
        for (int y = -half; y < half; ++y)
            for (int x = -half; x < half; ++x) {
                const int cx = std::clamp(static_cast<int>(at.x) + x, 0, w - 1);
                const int cy = std::clamp(h - 1 - static_cast<int>(at.y) - y, 0, h - 1);
                const size_t i =
                    (static_cast<size_t>(cy) * static_cast<size_t>(w) + static_cast<size_t>(cx)) * 4;
                for (int c = 0; c < 3; ++c)
                    out.push_back(px[i + static_cast<size_t>(c)]);
            }
        return out;
    }
};

TEST_F(VideoCardShots, TheRunnerStopsByAVideoCardWhosePictureMoves) {
    std::vector<CardController*> cards;
    levels()->activeLevel->gameObject()->GetComponentsInChildren(cards, true);
    CardController* card = nullptr;
    for (CardController* c : cards)
        if (c->showsVideo() && (!card || c->distance < card->distance)) card = c;
    ASSERT_NE(card, nullptr);
    auto* gold = GameManager::Instance->gameplayController->currencyController;
    gold->SetMoney(5000);
    CurrencyController::OnMoneyHeldChanged.Raise(5000);

    const auto w = static_cast<float>(engine::Screen::width()),
               h = static_cast<float>(engine::Screen::height());
    host->input().PointerDown(0, {w * 0.5f, h * 0.4f});
    Run(2);
    host->input().PointerUp(0, {w * 0.5f, h * 0.4f});
    auto* runner = levels()->playerController->GetComponent<PlayerController>();
    // Played by the pilot's finger up to where a player sees the card big, a few metres ahead.
    RunnerPilot pilot;
    for (int i = 0; i < 60 * 60; ++i) {
        const engine::Vector3 d = card->transform()->position() - runner->transform()->position();
        if (d.magnitude() < 11.0f) break;
        pilot.Frame(host->input());
        host->Step();
    }
    pilot.Release(host->input());
    runner->StopPlayerWithIdleAnim();
    Run(60); // the clip is drawn (a frame per game frame) and the camera settles

    const engine::VideoClip& clip = *card->video;
    const engine::Texture& atlas = *clip.texture();
    ASSERT_GT(atlas.width(), 0) << "the loop was drawn";
    std::vector<uint8_t> rows(atlas.pixels().size());
    const size_t row = static_cast<size_t>(atlas.width()) * 4;
    for (int y = 0; y < atlas.height(); ++y) // the texture's rows run bottom to top
        std::copy_n(atlas.pixels().data() + row * static_cast<size_t>(atlas.height() - 1 - y), row,
                    rows.data() + row * static_cast<size_t>(y));
    engine::WritePng(wintest::ShotDir() + "videocard-frames.png", atlas.width(), atlas.height(), rows);
    engine::Vector3 s =
        engine::Camera::main()->WorldToScreenPoint(card->videoRenderer->transform()->position());
    const engine::Vector2 at{s.x, s.y};
    Shot("videocard-1.png");
    const int first = card->videoPlayer->frame();
    const std::vector<int> a = Patch(at, 24);
    Run(24);
    Shot("videocard-2.png");
    const std::vector<int> b = Patch(at, 24);
    EXPECT_NE(card->videoPlayer->frame(), first);
    long change = 0;
    for (size_t i = 0; i < a.size(); ++i)
        change += std::abs(a[i] - b[i]);
    EXPECT_GT(change / static_cast<long>(a.size()), 2) << "the picture moves between the two frames";
}

} // namespace
