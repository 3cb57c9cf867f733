/*
 * Checks typed preferences: a value comes back exactly under its own type, the other getters give
 * the caller's default, and the data stays apart from the save file's in the same database. Store
 * and ExpectStored drive the typed checks by choosing the setter and the expected results from a
 * variant. Tests of persistence let a file-based Database go out of scope before they open the
 * file again; where the file doesn't matter, Database::InMemory serves.
 */
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
namespace {

using storage_test::ErrorLog;
using storage_test::TempDir;

// monostate: the key is absent.
using PreferenceValue = std::variant<std::monostate, int, float, std::string>;

// name is both the trace label and the key the value is stored under. Names in the table must
// differ, since each key has to be absent before its turn.
struct PreferenceCase {
    const char* name;
    PreferenceValue value;
};

// At most one get_if gives a pointer, so one setter runs. A monostate matches none, leaves written
// false and fails the expectation, so it must not be passed here.
void Store(PreferenceStore& prefs, std::string_view key, const PreferenceValue& value) {
    bool written = false;
    if (auto* i = std::get_if<int>(&value)) written = prefs.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) written = prefs.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) written = prefs.SetString(key, *s);
    EXPECT_TRUE(written);
}

// Reads the key with all three getters: the one matching the stored type returns the value,
// the others return the caller's default.
void ExpectStored(const PreferenceStore& prefs, std::string_view key, const PreferenceValue& value) {
    // None of the tests here stores these three values, so a returned default cannot pass for a
    // stored one.
    constexpr int IntDefault = 424242;
    constexpr float FloatDefault = -7.25f;
    const std::string StringDefault = "default";

    const int* i = std::get_if<int>(&value);
    // With 0.5f stored, i and s are null and f is set: GetInt must give 424242, GetFloat 0.5 and
    // GetString "default".
    EXPECT_EQ(prefs.GetInt(key, IntDefault), i ? *i : IntDefault);

    const float* f = std::get_if<float>(&value);
    // Bitwise, so -0 and denormals must survive exactly.
    EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat(key, FloatDefault)),
              std::bit_cast<uint32_t>(f ? *f : FloatDefault));

    const std::string* s = std::get_if<std::string>(&value);
    EXPECT_EQ(prefs.GetString(key, StringDefault), s ? *s : StringDefault);
}

// "string digits" must not be converted by GetInt, which has to give its default for the text 12.
// The embedded nul needs the explicit length 3, because building the string from the literal alone
// would stop after the a.
const PreferenceCase PreferenceCases[] = {
    {"int zero", 0},
    {"int negative", -1},
    {"int max", std::numeric_limits<int>::max()},
    {"int min", std::numeric_limits<int>::min()},
    {"float", 0.5f},
    {"float negative zero", -0.0f},
    {"float denormal", std::numeric_limits<float>::denorm_min()},
    {"float max", std::numeric_limits<float>::max()},
    {"float infinity", -std::numeric_limits<float>::infinity()},
    {"float zero", 0.0f},
    {"string empty", std::string()},
    {"string", std::string("hello")},
    {"string utf8", std::string("金币 ✓")},
    {"string embedded nul", std::string("a\0b", 3)},
    {"string digits", std::string("12")},
};

TEST(PreferenceStore, TypedRoundTripAndOtherTypesReadAsDefault) {
    TempDir dir;
    Database db(storage_test::DatabaseFile(dir.Path()));
    PreferenceStore prefs(db);
    for (const PreferenceCase& c : PreferenceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(prefs.HasKey(c.name));
        // The monostate makes all three getters answer with their defaults, which is what an
        // absent key must do.
        ExpectStored(prefs, c.name, std::monostate{});
        Store(prefs, c.name, c.value);
        EXPECT_TRUE(prefs.HasKey(c.name));
        ExpectStored(prefs, c.name, c.value);
    }
}

TEST(PreferenceStore, OverwritingWithAnotherTypeReplacesTheValue) {
    Database db(Database::InMemory);
    PreferenceStore prefs(db);
    const PreferenceValue sequence[] = {7, std::string("seven"), 7.5f, 8};
    for (const PreferenceValue& value : sequence) {
        Store(prefs, "Key", value);
        ExpectStored(prefs, "Key", value);
    }
    // A store that kept one row per type would list Key more than once.
    EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"Key"});
}

TEST(PreferenceStore, StoredIntegersBeyondIntReadAsTheNearestInt) {
    Database db(Database::InMemory);
    PreferenceStore prefs(db);
    // 1099511627776 is 2^40, whose low 32 bits are zero, so plain narrowing would give 0 instead
    // of the largest int. One above the largest int would wrap to the smallest. -5 fits and passes
    // through unchanged.
    const std::pair<int64_t, int> cases[] = {
        {1099511627776, std::numeric_limits<int>::max()},
        {-1099511627776, std::numeric_limits<int>::min()},
        {int64_t{std::numeric_limits<int>::max()} + 1, std::numeric_limits<int>::max()},
        {-5, -5},
    };
    for (const auto& [stored, expected] : cases) {
        // SetInt takes an int and could not carry these values, so they are written through the
        // Database itself.
        ASSERT_TRUE(db.WriteInteger(Database::Store::Preferences, "Level", Database::ValueType::Int, stored));
        EXPECT_EQ(prefs.GetInt("Level"), expected) << stored;
    }
}

TEST(PreferenceStore, ReopenPersistsBothStoresSeparately) {
    TempDir dir;
    {
        Database db(storage_test::DatabaseFile(dir.Path()));
        PreferenceStore prefs(db);
        SaveFileStore save(db);
        prefs.SetInt("Level", 12);
        prefs.SetFloat("MonsterUnlockPercent", 0.25f);
        prefs.SetString("LastWheelSpinDate", "2024-05-01 10:00:00");
        // The same key goes into both stores with different types; in a shared key space the
        // second write would replace the first.
        prefs.SetInt("Shared", 1);
        save.Set("Shared", std::vector<int>{3, 4});
        prefs.Save();
    }
    ErrorLog errors;
    Database db(storage_test::DatabaseFile(dir.Path()), errors.Sink());
    PreferenceStore prefs(db);
    SaveFileStore save(db);
    EXPECT_TRUE(errors.lines.empty());
    // The default 1 differs from the stored 12, so a lost value would show.
    EXPECT_EQ(prefs.GetInt("Level", 1), 12);
    EXPECT_EQ(prefs.GetFloat("MonsterUnlockPercent"), 0.25f);
    EXPECT_EQ(prefs.GetString("LastWheelSpinDate"), "2024-05-01 10:00:00");
    EXPECT_EQ(prefs.GetInt("Shared"), 1);
    EXPECT_EQ(save.GetOr("Shared", std::vector<int>{}), (std::vector<int>{3, 4}));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAllLeaveTheSaveFileAlone) {
    Database db(Database::InMemory);
    PreferenceStore prefs(db);
    SaveFileStore save(db);
    prefs.SetInt("A", 1);
    prefs.SetInt("B", 2);
    save.Set("A", 10);

    EXPECT_TRUE(prefs.DeleteKey("A"));
    // Deleting a key that isn't there counts as success.
    EXPECT_TRUE(prefs.DeleteKey("missing"));
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_EQ(prefs.GetInt("B"), 2);

    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_EQ(prefs.GetInt("Level", 1), 1);
    // The save file also has a key A, which must outlive both DeleteKey("A") and DeleteAll on the
    // preferences.
    EXPECT_EQ(save.GetOr("A", 0), 10);
}

// Keys and values that would change the meaning of a statement built from text.
const char* const HostileTexts[] = {
    "it's",
    "say \"hi\"",
    "a; DROP TABLE entries; --",
    "' OR '1'='1",
    "x'); DELETE FROM entries; --",
    "%",
    "_",
    "?1",
    ":key",
    "",
    "line\nbreak",
};

TEST(PreferenceStore, KeysAndValuesAreStoredLiterally) {
    TempDir dir;
    {
        Database db(storage_test::DatabaseFile(dir.Path()));
        PreferenceStore prefs(db);
        prefs.SetInt("plain", 5);
        // Nothing matches a key that only looks like a condition.
        EXPECT_EQ(prefs.GetInt("' OR '1'='1", -1), -1);
        // As a LIKE pattern, % would match the stored key plain.
        EXPECT_FALSE(prefs.HasKey("%"));
        // Each text serves as the key and as part of the value. The prefix keeps the two
        // different: the empty text gives an empty key with the value "v:".
        for (const char* text : HostileTexts)
            EXPECT_TRUE(prefs.SetString(text, std::string("v:") + text));
    }
    Database db(storage_test::DatabaseFile(dir.Path()));
    PreferenceStore prefs(db);
    std::vector<std::string> expected(std::begin(HostileTexts), std::end(HostileTexts));
    expected.push_back("plain");
    // Keys must return byte order, which is how std::string compares; the empty key comes first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(prefs.Keys(), expected);
    for (const char* text : HostileTexts)
        EXPECT_EQ(prefs.GetString(text), std::string("v:") + text) << text;
    EXPECT_EQ(prefs.GetInt("plain"), 5);
}

} // namespace
} // namespace engine
