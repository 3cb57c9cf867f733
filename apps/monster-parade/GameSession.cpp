/*
 * Opens the database in the data directory, builds the preference and save stores on it and hands
 * plain pointers to Prefs and SaveFile. The session keeps ownership, so it must outlive the code
 * that reads or writes through them.
 */
#include "apps/monster-parade/GameSession.h"

#include "apps/monster-parade/AppIdentity.h"
#include "persistence/Prefs.h"
#include "persistence/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"
#include "services/analytics/Analytics.h"

GameSession::GameSession(const std::string& dataDirOverride) {
    auto sink = [](std::string_view e) { engine::Log::Error(e); };
    std::filesystem::path dir = engine::PrepareDataDirectory(AppIdentity::DataFolder, dataDirOverride, sink);
    // Without a directory the database keeps to memory for this run.
    std::filesystem::path file = dir.empty() ? dir : dir / AppIdentity::DatabaseFile;
    _database = std::make_unique<engine::Database>(file, sink);
    _prefs = std::make_unique<engine::PreferenceStore>(*_database);
    _saves = std::make_unique<engine::SaveFileStore>(*_database);
    Game::Prefs::SetStore(_prefs.get());
    Save::SaveFile::SetStore(_saves.get());
    if (_database->IsPersistent()) Game::Analytics::SetLogFile(dir / "analytics.jsonl");
}

void GameSession::Flush() {
    _database->Flush();
}

GameSession::~GameSession() {
    // Written out first; then the shared pointers are cleared, before the stores they point to are
    // destroyed with the members.
    _database->Flush();
    Game::Prefs::SetStore(nullptr);
    Save::SaveFile::SetStore(nullptr);
}
