/*
 * Checks the save-file store, which keeps scalars, strings and lists with their type and loads a
 * value only into a matching target. The round trip reads each entry of SaveCases as every
 * alternative of SaveValue, with Sentinel filling the target beforehand and Same judging whether
 * it was loaded or left alone. The other tests cover missing keys, fixed-size arrays, replacement,
 * prefix search and deletion, some with a PreferenceStore on the same Database to show that the
 * two stores don't mix. The round trip alone uses a file, closed and opened again between writing
 * and reading.
 */
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

using storage_test::TempDir;

using SaveValue = std::variant<int, float, bool, std::string, std::vector<int>, std::vector<float>,
                               std::vector<std::string>>;

// Bitwise float comparison (keeps -0 and NaN payloads honest), except that a scalar NaN only
// has to come back as some NaN.
bool SameFloat(float a, float b, bool anyNaN) {
    // Testing a alone is enough: if only b is NaN, the bits differ and the result is false.
    if (anyNaN && std::isnan(a)) return std::isnan(b);
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Plain == would call NaN unequal to itself and -0 equal to 0, so both float alternatives are
// compared by hand and the rest fall through to ==. The index check comes first, which also makes
// the std::get calls on b valid.
bool Same(const SaveValue& a, const SaveValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return SameFloat(*f, std::get<float>(b), true);
    if (auto* fs = std::get_if<std::vector<float>>(&a)) {
        const auto& other = std::get<std::vector<float>>(b);
        // The sizes are compared first, because this form of std::equal reads as many elements
        // from other as fs has.
        return fs->size() == other.size() &&
               std::equal(fs->begin(), fs->end(), other.begin(),
                          [](float x, float y) { return SameFloat(x, y, false); });
    }
    return a == b;
}

// A value of the given alternative that no case stores, to see whether Get touched it.
SaveValue Sentinel(size_t index) {
    // The case numbers follow the order of the alternatives in SaveValue and have to change with
    // it.
    switch (index) {
    case 0:
        return 31337;
    case 1:
        return 3.125f;
    case 2:
        return true;
    case 3:
        return std::string("sentinel");
    case 4:
        return std::vector<int>{9, 9};
    case 5:
        return std::vector<float>{9.5f};
    default:
        return std::vector<std::string>{"sentinel"};
    }
}

// name is also the key in the store, so a repeated name would overwrite the earlier value.
struct SaveCase {
    const char* name;
    SaveValue value;
};

// List elements are compared bit by bit, so a store that swapped this for an ordinary NaN would
// fail.
const float QuietNaNWithPayload = std::bit_cast<float>(0x7FC01234u);

// An empty string list and a list of one empty string must stay distinct, which joining the
// elements with a separator would lose. The 300-character element is longer than a one-byte length
// could express.
const SaveCase SaveCases[] = {
    {"int", -123456},
    {"int zero", 0},
    {"int min", std::numeric_limits<int>::min()},
    {"float", 1.5f},
    {"float negative zero", -0.0f},
    {"float nan", std::numeric_limits<float>::quiet_NaN()},
    {"float infinity", std::numeric_limits<float>::infinity()},
    {"bool true", true},
    {"bool false", false},
    {"string", std::string("Chest")},
    {"string empty", std::string()},
    {"int list", std::vector<int>{1, -2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}},
    {"int list empty", std::vector<int>{}},
    {"float list",
     std::vector<float>{0.25f, -0.0f, QuietNaNWithPayload, std::numeric_limits<float>::denorm_min()}},
    {"float list empty", std::vector<float>{}},
    {"vector3", std::vector<float>{1.0f, 2.5f, -3.0f}},
    {"string list", std::vector<std::string>{"a", "", std::string("n\0l", 3), "金币", std::string(300, 'x')}},
    {"string list empty", std::vector<std::string>{}},
    {"string list of one empty", std::vector<std::string>{""}},
};

TEST(SaveFileStore, TypedRoundTripAndOtherTypesLeaveTheTargetUnchanged) {
    TempDir dir;
    {
        Database db(storage_test::DatabaseFile(dir.Path()));
        SaveFileStore save(db);
        // std::visit hands Set the concrete type, and that decides the type the value is stored
        // as.
        for (const SaveCase& c : SaveCases)
            std::visit([&](const auto& v) { EXPECT_TRUE(save.Set(c.name, v)); }, c.value);
    }
    // Read back after reopening, so the values come from the file.
    Database db(storage_test::DatabaseFile(dir.Path()));
    const SaveFileStore save(db);
    for (const SaveCase& c : SaveCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(save.HasKey(c.name));
        // Every alternative: the stored one loads the value, the others leave their target alone.
        for (size_t index = 0; index < std::variant_size_v<SaveValue>; ++index) {
            SaveValue target = Sentinel(index);
            // out refers to the alternative inside target, so its type selects what Get looks for
            // and a match is written straight into target.
            bool found = std::visit([&](auto& out) { return save.Get(c.name, out); }, target);
            EXPECT_EQ(found, index == c.value.index()) << "reading as alternative " << index;
            // For the case "int", index 0 must load -123456, while indexes 1 to 6 must return
            // false and still hold their sentinels.
            EXPECT_TRUE(Same(target, found ? c.value : Sentinel(index)))
                << "reading as alternative " << index;
        }
    }
}

TEST(SaveFileStore, MissingKeysLoadNothing) {
    Database db(Database::InMemory);
    SaveFileStore save(db);
    // Both targets start with values of their own, so a Get that cleared them on a missing key
    // would be noticed.
    int count = 4;
    std::vector<int> unlocks{1, 2};
    EXPECT_FALSE(save.Get("ChestcurrentKeyCount", count));
    EXPECT_FALSE(save.Get("ChestunlockList", unlocks));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(unlocks, (std::vector<int>{1, 2}));
    EXPECT_FALSE(save.TypeOf("ChestunlockList").has_value());
    EXPECT_EQ(save.GetOr("missing", std::string("fallback")), "fallback");
}

TEST(SaveFileStore, FixedSizeArraysOnlyLoadFromListsOfTheirLength) {
    Database db(Database::InMemory);
    SaveFileStore save(db);
    const std::array<float, 3> position{1.0f, -2.0f, 0.5f};
    save.Set("PlayerplayerPosition", position);

    std::array<float, 3> three{};
    EXPECT_TRUE(save.Get("PlayerplayerPosition", three));
    EXPECT_EQ(three, position);

    float xyz[3] = {};
    EXPECT_TRUE(save.Get("PlayerplayerPosition", xyz));
    EXPECT_EQ(xyz[2], 0.5f);

    // Three stored elements must not fill part of a four-element array: the load fails as a whole
    // and all the sevens remain.
    std::array<float, 4> four{7, 7, 7, 7};
    EXPECT_FALSE(save.Get("PlayerplayerPosition", four));
    EXPECT_EQ(four, (std::array<float, 4>{7, 7, 7, 7}));

    // The array was stored as an ordinary float list, so a vector can read it too.
    EXPECT_EQ(save.GetOr("PlayerplayerPosition", std::vector<float>{}),
              (std::vector<float>{1.0f, -2.0f, 0.5f}));
    EXPECT_EQ(save.TypeOf("PlayerplayerPosition"), SaveFileStore::ValueType::FloatList);
}

TEST(SaveFileStore, SettingAnotherTypeReplacesTheValue) {
    Database db(Database::InMemory);
    SaveFileStore save(db);
    save.Set("Field", std::vector<int>{1, 2, 3});
    // A pointer converts to bool by a standard conversion, which overload resolution prefers to
    // constructing a std::string, so a literal needs handling of its own.
    save.Set("Field", "now text"); // a literal stays a string, not a bool
    EXPECT_EQ(save.TypeOf("Field"), SaveFileStore::ValueType::String);
    std::vector<int> list;
    EXPECT_FALSE(save.Get("Field", list));
    EXPECT_EQ(save.GetOr("Field", std::string()), "now text");
}

TEST(SaveFileStore, KeysWithPrefixMatchBytesNotPatterns) {
    Database db(Database::InMemory);
    SaveFileStore save(db);
    PreferenceStore prefs(db);
    // The literal "\xff" "a" is split because a hex escape takes in every hex digit that follows,
    // and a is one.
    const char* const keys[] = {"ChestunlockList",
                                "ChestcurrentKeyCount",
                                "Chest2",
                                "Ches",
                                "Cheese",
                                "chestlower",
                                "a%b",
                                "a_b",
                                "aXb",
                                "\xff\xff",
                                "\xff"
                                "a",
                                "\xfe"};
    for (const char* key : keys)
        save.Set(key, 1);
    prefs.SetInt("ChestPreference", 1);

    // Ches is shorter than the prefix, Cheese differs at the fourth letter and chestlower in case.
    // The matches come in byte order: 2, c, u.
    EXPECT_EQ(save.Keys("Chest"),
              (std::vector<std::string>{"Chest2", "ChestcurrentKeyCount", "ChestunlockList"}));
    // As a LIKE pattern, a% would also match a_b and aXb, and a_ would match all three.
    EXPECT_EQ(save.Keys("a%"), std::vector<std::string>{"a%b"});
    EXPECT_EQ(save.Keys("a_"), std::vector<std::string>{"a_b"});
    // 0xff is the highest byte, so a range search cannot form its upper bound by raising the last
    // byte of this prefix. The key with a sorts before the one with a second 0xff, and 0xfe stays
    // out.
    EXPECT_EQ(save.Keys("\xff"), (std::vector<std::string>{"\xff"
                                                           "a",
                                                           "\xff\xff"}));
    EXPECT_EQ(save.Keys("Chest2x"), std::vector<std::string>{});
    // Without a prefix every save key is listed, and the preference written above is not counted.
    EXPECT_EQ(save.Keys().size(), std::size(keys));
    EXPECT_EQ(prefs.Keys("Chest"), std::vector<std::string>{"ChestPreference"});
}

TEST(SaveFileStore, DeleteKeyAndDeleteAllLeavePreferencesAlone) {
    Database db(Database::InMemory);
    SaveFileStore save(db);
    PreferenceStore prefs(db);
    save.Set("A", 1);
    save.Set("B", std::vector<std::string>{"x"});
    prefs.SetInt("A", 2);

    EXPECT_TRUE(save.DeleteKey("A"));
    EXPECT_FALSE(save.HasKey("A"));
    EXPECT_TRUE(save.HasKey("B"));
    EXPECT_TRUE(save.DeleteAll());
    EXPECT_TRUE(save.Keys().empty());
    // The preference A must survive the deletion of the save key A as well as DeleteAll.
    EXPECT_EQ(prefs.GetInt("A"), 2);
}

} // namespace
} // namespace engine
