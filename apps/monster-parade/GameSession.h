#pragma once
// What every run of the game sets up before the first scene: the data
// directory, the database behind preferences and saves, and the analytics log.
#include <memory>
#include <string>

namespace engine {
class Database;
class PreferenceStore;
class SaveFileStore;
} // namespace engine

class GameSession {
public:
    explicit GameSession(const std::string& dataDirOverride);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Makes every saved value safe against power loss (on pause and quit).
    void Flush();

private:
    std::unique_ptr<engine::Database> _database;
    std::unique_ptr<engine::PreferenceStore> _prefs;
    std::unique_ptr<engine::SaveFileStore> _saves;
};
