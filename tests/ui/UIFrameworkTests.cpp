/*
 * Drives the UI manager, the base panel and the fade panel on a headless host, stepping frames by
 * hand and checking what is shown, in what order and at what alpha. A fixture wires a canvas full
 * of probe panels, a currency panel and a fade cover to a game manager, then steps once to reach
 * the first state. Its tests change the game state and read the outcome from the panels or from a
 * log the probes share. The remaining tests build their own host and need no manager. Time scale
 * outlives a host, so a test that sets it to zero relies on a reset to one afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "persistence/Prefs.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/panels/FadePanel.h"

using namespace Game;
using Game::UI::UIManager;
using Game::UI::UIPanel;
using Game::UI::Panels::FadePanel;

namespace {

// A panel that records its show and hide calls.
struct ProbePanel : UIPanel {
    // Null keeps the panel silent; otherwise it points at the fixture's log, which must outlive
    // the panel.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnShowPanel() override {
        UIPanel::OnShowPanel();
        if (log) log->push_back("show " + name);
    }
    void OnHidePanel(bool faded) override {
        UIPanel::OnHidePanel(faded);
        if (log) log->push_back("hide " + name);
    }
};

class UIManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    FadePanel* fade = nullptr;
    std::vector<std::string> log;
    ProbePanel* panels[10] = {};
    ProbePanel* currency = nullptr;

    ProbePanel* Make(const char* name, engine::Transform* parent) {
        auto* p = engine::RectTransform::Create(name, parent)->gameObject()->AddComponent<ProbePanel>();
        p->name = name;
        p->log = &log;
        return p;
    }
    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        host = std::make_unique<engine::HeadlessHost>();
        engine::World& w = host->world();
        // Creation and wiring happen inside one batch and the host steps only after it is closed,
        // so the manager starts with every reference already set.
        w.BeginBatch();
        gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Loading to Menu is the only pair listed for a fade, so every other change in these tests
        // takes effect without running a frame.
        gm->fadeTransitionList = {{GameState::Loading, GameState::Menu}};
        engine::Canvas* canvas = engine::Canvas::Create();
        const char* names[10] = {"none", "loading",      "menu",  "gameplay", "success",
                                 "fail", "noconnection", "intro", "arcade",   "chest"};
        // The index equals the numeric value of the state the panel belongs to, which lets a test
        // find a panel by casting the state. Slot 0 is None and stays null, so loops start at 1.
        for (int i = 1; i < 10; ++i)
            panels[i] = Make(names[i], canvas->transform());
        currency = Make("currency", canvas->transform());
        engine::RectTransform* cover = engine::RectTransform::Create("Fade", canvas->transform());
        fade = cover->gameObject()->AddComponent<FadePanel>();
        fade->fullImage = engine::RectTransform::Create("Full", cover->transform())
                              ->gameObject()
                              ->AddComponent<engine::Image>();
        ui = canvas->gameObject()->AddComponent<UIManager>();
        ui->gameManager = gm;
        ui->loadingPanel = panels[1];
        ui->menuPanel = panels[2];
        ui->gameplayPanel = panels[3];
        ui->finishSuccessPanel = panels[4];
        ui->finishFailPanel = panels[5];
        ui->noConnectionPanel = panels[6];
        ui->introPanel = panels[7];
        ui->arcadeIdlePanel = panels[8];
        ui->chestPanel = panels[9];
        ui->currencyPanel = currency;
        ui->fadePanel = fade;
        w.EndBatch();
        host->Step(); // starts: None -> Loading
    }
    void TearDown() override {
        // The world goes first, while the log and the counters its panels and subscribers refer to
        // can still be reached.
        host.reset();
        engine::Time::SetTimeScale(1.0f);
    }
    // Collects names in index order, so comparing with a one-name list also proves that no other
    // state panel is open. The currency panel is left out because it may be open beside them.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (int i = 1; i < 10; ++i)
            if (panels[i]->IsShown()) out.push_back(panels[i]->name);
        return out;
    }
};

} // namespace

TEST_F(UIManagerTest, EachStateShowsItsOwnPanelAndNoneShowsNothing) {
    ASSERT_EQ(Shown(), std::vector<std::string>{"loading"});
    // Menu follows Chest here, not Loading, which keeps the whole table clear of the faded pair
    // and allows the checks right after each change.
    const std::pair<GameState, const char*> cases[] = {
        {GameState::Gameplay, "gameplay"}, {GameState::FinishSuccess, "success"},
        {GameState::FinishFail, "fail"},   {GameState::NoConnection, "noconnection"},
        {GameState::Intro, "intro"},       {GameState::ArcadeIdle, "arcade"},
        {GameState::Chest, "chest"},       {GameState::Menu, "menu"},
        {GameState::Loading, "loading"},
    };
    for (const auto& [state, name] : cases) {
        gm->ChangeCurrentGameState(state);
        EXPECT_EQ(Shown(), std::vector<std::string>{name}) << ToString(state);
        EXPECT_TRUE(panels[static_cast<int>(state)]->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(panels[static_cast<int>(state)]->CanvasGroup()->alpha(), 1.0f);
    }
    gm->ChangeCurrentGameState(GameState::None);
    EXPECT_TRUE(Shown().empty());
}

// The state value changes at once, but the change event and the panel swap both wait until the
// screen is covered.
TEST_F(UIManagerTest, FadedPairOpensThePanelOnceWhenCoveredAfterEverySubscriber) {
    gm->OnGameStateChanged.Subscribe(
        [this](GameState, GameState now) { log.push_back(std::string("changed ") + ToString(now)); });
    // The currency panel also shows and hides during this change, which would add entries to the
    // exact list compared below.
    currency->log = nullptr;
    log.clear();
    engine::Time::SetTimeScale(0.0f); // the transition runs on real time
    gm->ChangeCurrentGameState(GameState::Menu);
    EXPECT_EQ(gm->CurrentGameState(), GameState::Menu);
    EXPECT_TRUE(log.empty());
    // The cover's group is opaque from the start while the log is still empty, so this alpha does
    // not tell that the cover has closed.
    EXPECT_FLOAT_EQ(fade->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    host->Run(20); // half of the image fade's 0.5 s cover
    EXPECT_TRUE(log.empty());
    // Forty frames in all are about 0.67 s at 60 frames a second, past the 0.5 s cover.
    host->Run(20);
    const std::vector<std::string> expected = {"changed Menu", "hide loading", "show menu"};
    EXPECT_EQ(log, expected);
    host->Run(60);
    EXPECT_EQ(log, expected); // uncovering opens nothing again
    EXPECT_EQ(fade->playingCount(), 0);
    EXPECT_FLOAT_EQ(fade->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(UIManagerTest, CurrencyPanelFollowsItsOwnRule) {
    int shown = 0, hidden = 0;
    currency->OnPanelShown.Subscribe([&] { ++shown; });
    currency->OnPanelHidden.Subscribe([&] { ++hidden; });
    // This is the faded pair, so the counters move only once the cover has closed; 40 frames are
    // enough for that.
    gm->ChangeCurrentGameState(GameState::Menu);
    host->Run(40);
    EXPECT_EQ(shown, 1); // leaving loading shows it and the menu hides it at once
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(currency->IsShown());
    gm->ChangeCurrentGameState(GameState::Gameplay);
    EXPECT_TRUE(currency->IsShown());
    gm->ChangeCurrentGameState(GameState::FinishFail);
    EXPECT_TRUE(currency->IsShown()); // kept through the finish
    gm->ChangeCurrentGameState(GameState::Chest);
    EXPECT_FALSE(currency->IsShown());
    EXPECT_EQ(Shown(), std::vector<std::string>{"chest"});
}

// Alpha climbs over several frames. The panel must refuse input all the way up and accept it only
// when full opacity is reached.
TEST(UIPanelTest, SetAlphaMakesThePanelInteractiveOnlyOnReachingOne) {
    engine::HeadlessHost host;
    auto* panel = engine::RectTransform::Create("Panel")->gameObject()->AddComponent<UIPanel>();
    panel->HidePanel();
    engine::CanvasGroup* g = panel->CanvasGroup();
    panel->SetAlpha(1.0f, 0.0f);
    host.Run(6); // 0.1 s
    EXPECT_GT(g->alpha(), 0.3f);
    EXPECT_LT(g->alpha(), 0.7f);
    EXPECT_FALSE(g->interactable());
    // Fourteen frames in all, about 0.23 s, are enough to finish the climb.
    host.Run(8);
    EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
    EXPECT_TRUE(g->interactable());
    EXPECT_TRUE(g->blocksRaycasts());

    // A climb that ends at 0.5 has finished just as well, yet leaves the panel without input:
    // reaching one is what counts, not the end of the animation.
    panel->HidePanel();
    panel->SetAlpha(0.5f, 0.0f);
    host.Run(30);
    EXPECT_FLOAT_EQ(g->alpha(), 0.5f);
    EXPECT_FALSE(g->interactable());
}

// Plays each fade type with scaled time stopped and expects the closed callback once, then the
// finished callback once, within 120 frames (2 s).
TEST(FadePanelTest, EveryVariantCoversThenUncoversOnRealTime) {
    struct Case {
        int type;
        // True for the types that enlarge the grow image to cover the screen.
        bool grows;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        engine::HeadlessHost host;
        engine::Canvas* canvas = engine::Canvas::Create();
        engine::RectTransform* root = engine::RectTransform::Create("Fade", canvas->transform());
        auto* fade = root->gameObject()->AddComponent<FadePanel>();
        auto image = [&](const char* name) {
            return engine::RectTransform::Create(name, root->transform())
                ->gameObject()
                ->AddComponent<engine::Image>();
        };
        fade->fullImage = image("Full");
        fade->growImage = image("Grow");
        fade->left = image("Left")->rectTransform();
        fade->right = image("Right")->rectTransform();
        fade->fadeType = static_cast<FadePanel::FadeType>(c.type);
        engine::Time::SetTimeScale(0.0f);
        std::vector<std::string> order;
        // Sampled inside the closed callback, because the scale matters at the moment of full
        // cover and not after the uncovering.
        float growScaleWhenClosed = 0.0f;
        fade->PlayFadeAnimation(
            [&] {
                order.push_back("closed");
                growScaleWhenClosed = fade->growImage->transform()->localScale().x;
            },
            [&] { order.push_back("finished"); });
        host.Run(120);
        EXPECT_EQ(order, (std::vector<std::string>{"closed", "finished"})) << "type " << c.type;
        // Comparing two booleans checks both directions: types 2 and 3 must pass a scale of 49,
        // types 0 and 1 must not.
        EXPECT_EQ(growScaleWhenClosed > 49.0f, c.grows) << "type " << c.type;
        EXPECT_FLOAT_EQ(root->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
        // No fixture restores the time scale here. The checks above are all non-fatal, so this
        // line is reached even when one of them fails.
        engine::Time::SetTimeScale(1.0f);
    }
}
