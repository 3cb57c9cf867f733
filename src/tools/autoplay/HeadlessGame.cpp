/*
 * Builds a seeded headless world, starts it in the splash scene, and resets the state that
 * outlives such a world.
 */
#include "tools/autoplay/HeadlessGame.h"

#include "content/GameContent.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/core/Time.h"
#include "scenes/GameScenes.h"
#include "services/analytics/Analytics.h"

namespace Game::Autoplay {

HeadlessGame::HeadlessGame(std::shared_ptr<const GameContent> content, uint32_t seed) {
    engine::HeadlessHost::Options options;
    options.seed = seed;
    _host = std::make_unique<engine::HeadlessHost>(options);
    RegisterGameScenes(_host->world().scenes(), std::move(content));
    _host->world().scenes().LoadSceneNow(kSplashSceneIndex);
}

HeadlessGame::~HeadlessGame() {
    // The host goes first, so nothing in its teardown can change the time scale after it is put
    // back to 1 for the next game in this process.
    _host.reset();
    engine::Time::SetTimeScale(1.0f);
}

void HeadlessGame::FreshStores(int level) {
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    Analytics::Clear();
    // Set last: written before the stores are swapped, the level number would be left behind in
    // the old ones.
    Save::LevelSaveData::SetLevel(level);
}

} // namespace Game::Autoplay
