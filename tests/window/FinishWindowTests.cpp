// The finish drawn by the GL renderer in a window: the real game plays a
// three-lane level and a boss level to the placement, cards are dragged onto
// the lanes with the pointer and the fight starts. The frames are written to
// PNGs (hand, cards placed, mid-fight, boss placement) and sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShippedContent.h"
#include "WindowTestSupport.h"
#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"

using namespace Game;

namespace {

// Owns one run of the game from start to finish placement, with pointer helpers and pixel
// sampling. It is a plain class and not a fixture, because a test first needs a short run to find
// a level number and then a second run on that level.
class FinishWindow {
public:
    explicit FinishWindow(int level) {
        SDL_SetEventFilter(wintest::GalleryWindow::KeepSynthetic, nullptr);
        wintest::FreshGameState();
        // The level has to be saved before the main scene loads, and after the fresh state has
        // been made.
        Save::LevelSaveData::SetLevel(level);
        engine::DesktopOptions o = wintest::TestOptions();
        o.fixedFrameTime = 1.0f / 30.0f; // half the frames: the road is long
        host = wintest::ShippedGameWindow(o);
        // A window that failed to open leaves onMenu false, and the tests check ok() before going
        // further.
        if (!host->ok()) return;
        host->world().scenes().LoadSceneNow(kMainSceneIndex);
        // Waits at most 600 frames, which is 20 seconds of game time at 30 frames a second.
        onMenu = Until(
            [] {
                return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu;
            },
            600);
        Run(40); // the menu's cover fades
    }
    ~FinishWindow() {
        // Undoes what this run changed outside itself: the time scale, the SDL event filter and
        // the remote values. The window is closed before the filter is lifted.
        engine::Time::SetTimeScale(1.0f);
        host.reset();
        SDL_SetEventFilter(nullptr, nullptr);
        RemoteConfigValues::RestoreDefaults();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            host->Step();
    }
    // The condition is tested before each step and once more after the last, so one that comes
    // true on the final frame still counts. With 0 frames it is just tested.
    template <class F> bool Until(F&& pred, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            host->Step();
        }
        return pred();
    }
    GameplayController* hub() const { return GameManager::Instance->gameplayController; }
    LevelController* levels() const { return dynamic_cast<LevelController*>(hub()->levelController); }
    // Valid once a level is active; nothing on this path is checked for null.
    FinishController* finish() const { return levels()->activeLevel->finishController; }
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(hub()->monstersManager); }
    // The pointer helpers write here directly and do not go through SDL's event queue, so
    // positions are in screen pixels with the origin at the bottom left.
    engine::Input& input() { return host->input(); }

    void Tap(engine::Vector2 at) {
        input().PointerDown(0, at);
        // Two frames with the pointer down make sure the press is seen before the release.
        Run(2);
        input().PointerUp(0, at);
        Run(2);
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        input().PointerDown(0, from);
        Run(2);
        // Twelve equal moves, one per frame, so the card is seen travelling: a drag from y 200 to
        // y 800 goes up 50 pixels at a time. The last move lands exactly on the target.
        for (int i = 1; i <= 12; ++i) {
            input().PointerMove(0, from + (to - from) * (static_cast<float>(i) / 12.0f));
            Run(1);
        }
        input().PointerUp(0, to);
        Run(4);
    }
    static engine::Vector2 Screen(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Taps to start, lets the kinds join the crowd and runs to the placement.
    bool PlayToPlacement(const std::vector<FollowerType>& kinds) {
        const auto w = static_cast<float>(engine::Screen::width()),
                   h = static_cast<float>(engine::Screen::height());
        Tap({w * 0.5f, h * 0.4f});
        auto* crowd = levels()->playerController->GetComponent<FollowersController>();
        // The kinds join one by one, 20 frames apart. The run later expects at least as many cards
        // in the deck as kinds added here.
        for (FollowerType k : kinds) {
            crowd->AddFollower(k);
            Run(20);
        }
        auto* runner = levels()->playerController->GetComponent<PlayerController>();
        engine::Time::SetTimeScale(4.0f); // the road is not what these frames are about
        // The limit is 2700 frames, 90 seconds at 30 a second before the faster time scale is
        // counted.
        const bool roadDone = Until([&] { return runner->isRoadFinished(); }, 30 * 90);
        engine::Time::SetTimeScale(1.0f);
        if (!roadDone) return false;
        // Ready means that the deck exists and holds enough cards, and that the enemy has finished
        // placing on all active lanes. Up to 240 frames are allowed for this.
        bool ready = Until(
            [&] {
                DeckController* deck = finish()->deckController();
                if (!deck || deck->cards().size() < kinds.size()) return false;
                for (BattleLaneController* lane : finish()->ActiveLanes())
                    if (!lane->isEnemyPlacementComplete) return false;
                return true;
            },
            30 * 8);
        // Another 45 frames, a second and a half, let things come to rest before pictures are
        // taken and cards are grabbed.
        Run(45);
        return ready;
    }
    void PlaceCard(const CardController* card, const CardBase* slot) {
        // The card is grabbed 0.8 up its own local y axis and not at its origin, so the grab point
        // follows the card however it is tilted in the hand.
        Drag(Screen(card->transform()->TransformPoint({0.0f, 0.8f, 0.0f})),
             Screen(slot->transform()->position()));
    }
    // Writes the next frame to a PNG in the test's folder and keeps its pixels.
    std::string Shot(const std::string& name) {
        std::string path = ::testing::TempDir() + name;
        host->RequestScreenshot(path);
        host->Step();
        return path;
    }
    // The colour of the last written frame at a screen point (origin bottom-left).
    wintest::Rgb At(engine::Vector2 p) const {
        const std::vector<uint8_t>& px = host->lastCapture();
        const int w = host->pixelWidth(), h = host->pixelHeight();
        // Points off the screen read the nearest edge pixel. Needs a picture taken before, since
        // the pixels come from the last capture.
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // The strongest form of each kind (its diamond or merged form where it has one), from the
    // strongest down; one form per kind, so none merge in the crowd.
    std::vector<FollowerType> Strongest(int n) const {
        std::vector<std::pair<FollowerType, int>> forms;
        for (const FollowerCreationData& d : monsters()->monstersData->followers) {
            // The diamond form wins over the merged form, and that over the plain one, so a kind
            // that can do both is listed once with its diamond power.
            if (d.canMergeDiamond)
                forms.emplace_back(d.diamondMergedType, d.diamondMergedPower);
            else if (d.canMerge)
                forms.emplace_back(d.mergedType, d.mergedPower);
            else
                forms.emplace_back(d.type, d.power);
        }
        std::sort(forms.begin(), forms.end(), [](auto& a, auto& b) { return a.second > b.second; });
        std::vector<FollowerType> out;
        // n must not be larger than the number of kinds, because the list is indexed directly.
        for (int i = 0; i < n; ++i)
            out.push_back(forms[static_cast<size_t>(i)].first);
        return out;
    }
    int FindLevel(bool boss) const {
        // Searches levels 2 to 39 for three finish lanes. An ordinary level must also have an id
        // from 200 to 299, since the id divided by 100 has to give 2; a boss level may have any
        // id. Returns -1 when none fits.
        for (int n = 2; n < 40; ++n)
            if (const LevelData* d = levels()->GetLevel(n);
                d && d->isBossLevel == boss && d->finishLaneCount == 3 && (boss || d->levelID / 100 == 2))
                return n;
        return -1;
    }

    std::unique_ptr<engine::DesktopHost> host;
    // Stays false when the window did not open or the menu did not come up in time.
    bool onMenu = false;
};

// The white card body is far brighter than the sand, the road and the grass.
bool IsCard(wintest::Rgb c) {
    return c.luma() > 200;
}

int LevelNumber(bool boss) {
    // A whole game run is started just to read the level list, which is reached through the loaded
    // scene. It ends when this function returns, before the test opens its own window.
    FinishWindow probe(1);
    return probe.onMenu ? probe.FindLevel(boss) : -1;
}

TEST(FinishWindow, HandIsDrawnDraggedOntoTheLanesAndFought) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const int number = LevelNumber(false);
    ASSERT_GT(number, 0);
    FinishWindow f(number);
    ASSERT_TRUE(f.host->ok());
    ASSERT_TRUE(f.onMenu);
    // The strongest forms are used because the lanes are later expected to show the winning
    // colour.
    ASSERT_TRUE(f.PlayToPlacement(f.Strongest(3)));
    FinishController* finish = f.finish();
    // The hand and the lanes are copied before any card is placed, so the indices below keep their
    // meaning even if the deck's own list changes.
    const std::vector<CardController*> hand = finish->deckController()->cards();
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    ASSERT_EQ(hand.size(), 3u);
    ASSERT_EQ(lanes.size(), 3u);

    f.Shot("finish-hand.png");
    for (const CardController* card : hand) {
        // Samples the card's white body, 0.4 up its local y axis.
        const engine::Vector2 p = FinishWindow::Screen(card->transform()->TransformPoint({0.0f, 0.4f, 0.0f}));
        EXPECT_TRUE(IsCard(f.At(p))) << "a card of the hand at " << p.x << ", " << p.y;
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, static_cast<float>(engine::Screen::height()) * 0.4f)
            << "the hand lies in the lower part";
    }
    for (size_t i = 0; i < 3; ++i)
        f.PlaceCard(hand[i], lanes[i]->playerCardBase);
    // Checked after all three drags and not after each, so a later drag that pushed an earlier
    // card out of its slot would be caught.
    for (size_t i = 0; i < 3; ++i)
        ASSERT_EQ(lanes[i]->playerCardBase->cardHeld, hand[i]) << "lane " << i;
    // The fight becoming possible brings an interstitial; the player closes it.
    if (auto* ads = dynamic_cast<SimulatedAdsBridge*>(
            &GameManager::Instance->gameplayController->zeltoSDKManager->bridge()))
        ads->CloseOverlay();
    f.Run(20);
    f.Shot("finish-placed.png");
    for (BattleLaneController* lane : lanes) {
        // The lane's road shows the winning colour beside its slot.
        const wintest::Rgb c = f.At(
            FinishWindow::Screen(lane->playerCardBase->transform()->TransformPoint({0.85f, 0.0f, 0.0f})));
        EXPECT_GT(c.g, c.r + 40) << "green road";
        EXPECT_GT(c.g, c.b + 40) << "green road";
    }

    engine::Button* fight = nullptr;
    // The button is found by its object name, so renaming it in the scene breaks this step.
    for (engine::GameObject* go : f.host->world().objects())
        if (go->name() == "FightButton") fight = go->GetComponent<engine::Button>();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(fight->gameObject()->activeInHierarchy());
    // Brings the layout up to date first, so that the corners read below match what is on the
    // screen.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 c[4];
    fight->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    // Corners 0 and 2 are opposite each other, so their average is the middle of the button.
    f.Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    ASSERT_TRUE(finish->fightStarted());
    f.Run(40);
    f.Shot("finish-fight.png");
}

TEST(FinishWindow, BossLevelPlacementIsDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const int number = LevelNumber(true);
    ASSERT_GT(number, 0);
    FinishWindow f(number);
    ASSERT_TRUE(f.host->ok());
    ASSERT_TRUE(f.PlayToPlacement(f.Strongest(3)));
    FinishController* finish = f.finish();
    BattleLaneController* boss = finish->bossBattleLane;
    const std::vector<CardController*> hand = finish->deckController()->cards();
    ASSERT_EQ(hand.size(), 3u);
    // The boss lane has several slots of its own: two cards go onto this one lane, and the third
    // is left in the hand on purpose.
    f.PlaceCard(hand[0], boss->playerCardBaseLeft);
    f.PlaceCard(hand[1], boss->playerCardBase);
    f.Run(20);
    f.Shot("finish-boss.png");
    EXPECT_EQ(boss->playerCardBaseLeft->cardHeld, hand[0]);
    EXPECT_EQ(boss->playerCardBase->cardHeld, hand[1]);
    // The card that was not dragged must still be drawn in the hand after the other two have left
    // it.
    EXPECT_TRUE(IsCard(f.At(FinishWindow::Screen(hand[2]->transform()->TransformPoint({0.0f, 0.4f, 0.0f})))));
}

} // namespace
