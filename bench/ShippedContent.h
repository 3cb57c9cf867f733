/*
 * Loads the game content from the default assets directory on the first call and gives every later
 * caller the same read-only object.
 */
#pragma once
// The shipped content, loaded once per benchmark program.
#include <memory>

#include "content/ContentLoader.h"
#include "content/GameContent.h"

namespace bench {

inline std::shared_ptr<const Game::GameContent> ShippedContent() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static std::shared_ptr<const Game::GameContent> content = [] {
        auto c = std::make_shared<Game::GameContent>();
        Game::ContentDiagnostics d;
        Game::ContentLoader::Load(Game::ContentLoader::DefaultAssetsDir(), *c, d);
        return std::shared_ptr<const Game::GameContent>(std::move(c));
    }();
    return content;
}

} // namespace bench
