#pragma once
// What the window shot tests share: the shipped content, loaded once per test program,
// fresh stores and settings, a window host with the game's scenes, and the folder their
// pictures go to (MP_PANEL_SHOTS, or the test temp folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "content/ContentDiagnostics.h"
#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "content/GameContent.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/sdl/DesktopHost.h"
#include "scenes/GameScenes.h"

namespace wintest {

inline std::shared_ptr<const Game::GameContent> ShippedContent() {
    return ContentTest::Shipped();
}

// Forgets what earlier tests stored or fetched: stores in memory, settings at their defaults.
inline void FreshGameState() {
    Game::Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    Game::RemoteConfig::ResetFlags();
    Game::RemoteConfigValues::RestoreDefaults();
    Game::LoadingHandler::Clear();
}

// A window host with the shipped game's scenes registered; no scene is loaded yet.
inline std::unique_ptr<engine::DesktopHost> ShippedGameWindow(engine::DesktopOptions o = TestOptions()) {
    auto host = std::make_unique<engine::DesktopHost>(o);
    if (host->ok()) Game::RegisterGameScenes(host->world().scenes(), ShippedContent());
    return host;
}

inline std::string ShotDir() {
    const char* dir = std::getenv("MP_PANEL_SHOTS");
    return dir && *dir ? std::string(dir) + "/" : ::testing::TempDir();
}

} // namespace wintest
