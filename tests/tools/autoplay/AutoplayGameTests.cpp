// The bot plays the real game from fresh stores on the headless host.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/ContentLoader.h"
#include "content/GameContent.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/HeadlessGame.h"

using namespace Game::Autoplay;

namespace {

std::shared_ptr<const Game::GameContent> Shipped() {
    static std::shared_ptr<const Game::GameContent> content = [] {
        auto c = std::make_shared<Game::GameContent>();
        Game::ContentDiagnostics d;
        Game::ContentLoader::Load(Game::ContentLoader::DefaultAssetsDir(), *c, d);
        return std::shared_ptr<const Game::GameContent>(std::move(c));
    }();
    return content;
}

TEST(AutoplayGame, SmartBotPlaysLevels) {
    HeadlessGame::FreshStores(1);
    HeadlessGame game(Shipped(), 1);
    engine::HeadlessHost& host = game.host();
    AutoplaySession session(AutoplayBot::Policy::Smart, 1, host.input(), [&] { host.Step(); });
    ASSERT_TRUE(session.WaitForMenu());
    for (int i = 0; i < 5; ++i) {
        LevelRecord r = session.PlayLevel();
        std::printf("%s\n", FormatLine(r).c_str());
        ASSERT_FALSE(r.stuck);
    }
}

} // namespace
