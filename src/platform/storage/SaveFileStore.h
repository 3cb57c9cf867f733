#pragma once
// Typed values under string keys for the save file: int, float, bool, string,
// float arrays (lists and vectors: a Vector3 is three floats) and lists of
// ints, floats and strings, in the shared database.
//
// Get(key, out) fills out and returns true only when the key holds a value of
// out's type; otherwise out is left exactly as it was, so a loader can keep a
// field's current value as its default:
//     if (!store.Get(key, field)) store.Set(key, field);
// A fixed-size float array (std::span<float>, std::array, float[N]) only loads
// from a float list of the same length. Every Set is one committed write and
// replaces whatever type the key held before.
#include "platform/storage/Database.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveFileStore {
public:
    using ValueType = Database::ValueType;

    // The database must outlive the store.
    explicit SaveFileStore(Database& database) : _database(database) {}

    // Each returns false (after an error report) when the write failed.
    bool Set(std::string_view key, int value);
    bool Set(std::string_view key, float value);
    bool Set(std::string_view key, bool value);
    bool Set(std::string_view key, std::string_view value);
    // Keeps string literals from converting to bool.
    bool Set(std::string_view key, const char* value) {
        return Set(key, std::string_view(value ? value : ""));
    }
    bool Set(std::string_view key, std::span<const int> values);
    bool Set(std::string_view key, std::span<const float> values);
    bool Set(std::string_view key, std::span<const std::string> values);

    bool Get(std::string_view key, int& out) const;
    bool Get(std::string_view key, float& out) const;
    bool Get(std::string_view key, bool& out) const;
    bool Get(std::string_view key, std::string& out) const;
    bool Get(std::string_view key, std::vector<int>& out) const;
    bool Get(std::string_view key, std::vector<float>& out) const;
    bool Get(std::string_view key, std::vector<std::string>& out) const;
    // Fixed-size float arrays: only a stored float list of exactly out.size() elements loads.
    bool Get(std::string_view key, std::span<float> out) const;

    // The stored value, or fallback when the key is missing or holds another type.
    template <class T> T GetOr(std::string_view key, T fallback) const {
        Get(key, fallback);
        return fallback;
    }

    // The type the key holds, if any.
    std::optional<ValueType> TypeOf(std::string_view key) const { return _database.TypeOf(OwnStore, key); }
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Removes every save-file value; preferences are untouched.
    bool DeleteAll();
    // Save-file keys starting with prefix, in byte order.
    std::vector<std::string> Keys(std::string_view prefix = {}) const;

private:
    static constexpr Database::Store OwnStore = Database::Store::SaveFile;
    Database& _database;
    // Encoding buffer, kept between writes so steady-state saves do not allocate.
    std::vector<std::byte> _scratch;
};

} // namespace engine
