#pragma once
// A user database in a scratch directory, wired into the game's preference and
// save-file slots for the length of a test. Reopen() closes it and opens the same
// file again, as a restart of the game would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "persistence/Prefs.h"
#include "persistence/SaveFile.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

namespace persistence_test {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mp-persistence-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        Open();
    }
    void TearDown() override {
        Close();
        std::error_code error;
        std::filesystem::remove_all(_dir, error);
    }

    void Reopen() {
        Close();
        Open();
    }

    engine::PreferenceStore& prefs() { return *_prefs; }
    engine::SaveFileStore& saves() { return *_saves; }
    engine::Database& database() { return *_database; }

private:
    void Open() {
        _database.emplace(_dir / "store.db");
        ASSERT_TRUE(_database->IsPersistent());
        _prefs.emplace(*_database);
        _saves.emplace(*_database);
        Game::Prefs::SetStore(&*_prefs);
        Save::SaveFile::SetStore(&*_saves);
    }
    void Close() {
        Game::Prefs::SetStore(nullptr);
        Save::SaveFile::SetStore(nullptr);
        _saves.reset();
        _prefs.reset();
        _database.reset();
    }

    std::filesystem::path _dir;
    std::optional<engine::Database> _database;
    std::optional<engine::PreferenceStore> _prefs;
    std::optional<engine::SaveFileStore> _saves;
};

} // namespace persistence_test
