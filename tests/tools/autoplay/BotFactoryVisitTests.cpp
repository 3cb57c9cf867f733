// The bot's factory visits on the headless host with the shipped content: from a fresh
// store they earn money and then build, the records add up to the balance the factory
// keeps, and a screen that comes up over the factory is closed as a player closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "content/GameContent.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/rewards/FortuneWheelActivateArea.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/HeadlessGame.h"
#include "ui/GameUI.h"
#include "ui/panels/FortuneWheelPanel.h"

using namespace Game;
using namespace Game::Autoplay;

namespace {

// The first building site of the reveal order, once the factory has been opened.
BuildableArea* FirstSite(const GameContent& content) {
    auto* factory = dynamic_cast<ArcadeIdleController*>(GameManager::Instance->arcadeIdleController);
    engine::Transform* t =
        factory ? factory->transform()->Find(content.factory.sites.order.front()) : nullptr;
    return t ? t->gameObject()->GetComponent<BuildableArea>() : nullptr;
}

// Plays from level 4 (the first level whose win opens the factory) until `visits` visits are done.
struct Visits {
    explicit Visits(std::shared_ptr<const GameContent> c) : content(std::move(c)) {
        HeadlessGame::FreshStores(4);
        game = std::make_unique<HeadlessGame>(content, 1);
        engine::HeadlessHost& host = game->host();
        session = std::make_unique<AutoplaySession>(AutoplayBot::Policy::Smart, 1, host.input(),
                                                    [&host] { host.Step(); });
    }
    void Play(int visits) {
        ASSERT_TRUE(session->WaitForMenu());
        while (static_cast<int>(records.size()) < 12) {
            const LevelRecord r = session->PlayLevel();
            ASSERT_FALSE(r.stuck) << FormatLine(r);
            records.push_back(r);
            if (r.factoryVisit && --visits == 0) return;
        }
        FAIL() << "too few visits";
    }
    std::shared_ptr<const GameContent> content;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<AutoplaySession> session;
    std::vector<LevelRecord> records;
};

TEST(BotFactoryVisit, VisitsFromAFreshStoreSellAndThenBuildTheFirstSite) {
    Visits v(ContentTest::Shipped());
    v.Play(3);
    if (HasFatalFailure()) return;
    const LevelRecord* first = nullptr;
    int earned = 0, spent = 0;
    for (const LevelRecord& r : v.records) {
        if (r.factoryVisit && !first) first = &r;
        earned += r.arcadeMoney;
        spent += r.arcadeSpent;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->arcadeMoney, 0) << "the first visit sells what it made: " << FormatLine(*first);
    // The first site asks for items and money a visit or two earns; the bot pays it off.
    BuildableArea* site = FirstSite(*v.content);
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->isCreated) << "after " << v.records.size() << " levels";
    EXPECT_GT(spent, 0);
    // What the lines say was earned and spent is what the factory's balance moved by.
    EXPECT_EQ(ArcadeIdleCurrency::GetMoneyHeld(), v.content->factory.settings.startMoney + earned - spent);
}

TEST(BotFactoryVisit, TheWheelScreenOpenedOnAVisitIsClosedAndTheVisitGoesOn) {
    // The wheel pad asks for its screen as the factory opens, as if the worker had stood on it.
    int opened = 0;
    engine::EventToken token = FortuneWheelActivateArea::OnFortuneWheelActivated.Subscribe(
        [&](FortuneWheelActivateArea*) { ++opened; });
    Visits v(ContentTest::Shipped());
    v.session->onMoment = [&](const std::string& what) {
        if (what != ToString(GameState::ArcadeIdle)) return;
        for (engine::GameObject* go : engine::World::Current()->objects())
            if (auto* pad = go->GetComponent<FortuneWheelActivateArea>())
                FortuneWheelActivateArea::OnFortuneWheelActivated.Raise(pad);
    };
    v.Play(1);
    FortuneWheelActivateArea::OnFortuneWheelActivated.Unsubscribe(token);
    if (HasFatalFailure()) return;
    const LevelRecord& r = v.records.back();
    EXPECT_EQ(opened, 1);
    UI::GameUI* ui = nullptr;
    for (engine::GameObject* go : engine::World::Current()->objects())
        if ((ui = go->GetComponent<UI::GameUI>())) break;
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->fortuneWheelPanel->wheel.phase() == FortuneWheelController::Phase::Idle)
        << "the prize claimed";
    EXPECT_FALSE(ui->fortuneWheelPanel->gameObject()->activeSelf()) << "the wheel screen was closed";
    EXPECT_GT(r.arcadeMoney, 0) << "the visit went on after the wheel: " << FormatLine(r);
}

} // namespace
