#pragma once
// What the window shot tests share: the shipped content, loaded once per test program,
// and the folder their pictures go to (MP_PANEL_SHOTS, or the test temp folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/ContentDiagnostics.h"
#include "content/ContentLoader.h"
#include "content/GameContent.h"

namespace wintest {

inline std::shared_ptr<const Game::GameContent> ShippedContent() {
    static std::shared_ptr<const Game::GameContent> content = [] {
        auto c = std::make_shared<Game::GameContent>();
        Game::ContentDiagnostics d;
        Game::ContentLoader::Load(Game::ContentLoader::DefaultAssetsDir(), *c, d);
        return std::shared_ptr<const Game::GameContent>(std::move(c));
    }();
    return content;
}

inline std::string ShotDir() {
    const char* dir = std::getenv("MP_PANEL_SHOTS");
    return dir && *dir ? std::string(dir) + "/" : ::testing::TempDir();
}

} // namespace wintest
