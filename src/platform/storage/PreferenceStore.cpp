/*
 * Gives typed access to the preferences part of the shared database; every call passes the same
 * store tag, so keys here stay apart from save-file keys. Writes go straight through and return
 * the database's result. Typed reads hand the database a callback that checks the stored type
 * before converting, and a refused or missing value ends in the caller's default. Nothing is
 * cached here.
 */
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return _database.WriteInteger(OwnStore, key, Database::ValueType::Int, value);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return _database.WriteReal(OwnStore, key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return _database.WriteText(OwnStore, key, value);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    // Starts as the default and changes only after the type check passes, so the result of Read
    // can be ignored.
    int result = defaultValue;
    _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != Database::ValueType::Int) return false;
        // A value beyond int's range (written by another program) reads as the nearest int.
        result = static_cast<int>(std::clamp<int64_t>(value.integer, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
        return true;
    });
    return result;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != Database::ValueType::Float) return false;
        result = static_cast<float>(value.real);
        return true;
    });
    return result;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result;
    bool found = _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != Database::ValueType::String) return false;
        // Empty bytes skip the assign, as their data pointer may be null; the key still counts as
        // found.
        if (!value.bytes.empty())
            result.assign(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size());
        return true;
    });
    // A stored empty string returns empty, while a missing key or another type returns the
    // default.
    return found ? result : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _database.Contains(OwnStore, key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    return _database.Delete(OwnStore, key);
}

bool PreferenceStore::DeleteAll() {
    return _database.DeleteAll(OwnStore);
}

std::vector<std::string> PreferenceStore::Keys(std::string_view prefix) const {
    return _database.Keys(OwnStore, prefix);
}

} // namespace engine
