#pragma once
// Typed int, float and string values under string keys, in the shared database.
//
// Every Set is one committed write; Save() exists for callers that want to say
// "persist now" and does nothing more. A read of a missing key, or of a key
// stored as another type, returns the caller's default. Setting a key with a
// different type replaces the old value.
#include "platform/storage/Database.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    // The database must outlive the store.
    explicit PreferenceStore(Database& database) : _database(database) {}

    // Each returns false (after an error report) when the write failed.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Removes every preference; the save file is untouched.
    bool DeleteAll();
    // Preference keys starting with prefix, in byte order.
    std::vector<std::string> Keys(std::string_view prefix = {}) const;
    // Writes are already durable when they return.
    // Writes are committed as they happen; Save also makes them safe against power loss.
    void Save() { _database.Flush(); }

private:
    static constexpr Database::Store OwnStore = Database::Store::Preferences;
    Database& _database;
};

} // namespace engine
