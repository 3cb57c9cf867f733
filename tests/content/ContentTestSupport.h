#pragma once
// The shipped content, loaded once for all tests of a run.
#include <memory>

#include "content/ContentLoader.h"

namespace ContentTest {

inline std::shared_ptr<const Game::GameContent> Shipped() {
    static std::shared_ptr<const Game::GameContent> content = [] {
        auto c = std::make_shared<Game::GameContent>();
        Game::ContentDiagnostics d;
        Game::ContentLoader::Load(Game::ContentLoader::DefaultAssetsDir(), *c, d);
        return std::shared_ptr<const Game::GameContent>(std::move(c));
    }();
    return content;
}

} // namespace ContentTest
