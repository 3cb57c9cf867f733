/*
 * Pins down how the game's preferences are stored: key names, value types, defaults, and what a
 * damaged value reads as. Each test starts on an empty database from StorageFixture. Values
 * usually go in through PlayerPrefKeys or LevelSaveData and are inspected through prefs(), the
 * store underneath, so a change of key or type shows up even when getter and setter still agree
 * with each other. Some tests work the other way, planting a raw value and reading it through the
 * getters. Reads can write here, so the order of checks matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "persistence/LevelSaveData.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/core/Log.h"

using Game::PlayerPrefKeys;
using Game::Prefs;

namespace {

class PlayerPrefKeysTest : public persistence_test::StorageFixture {};

// Gives the gap whichever date is later. The cast drops the fraction, so a gap of 5.9 seconds
// counts as 5 and still passes a limit of 5.
std::chrono::seconds SecondsBetween(PlayerPrefKeys::DateTime a, PlayerPrefKeys::DateTime b) {
    return std::chrono::duration_cast<std::chrono::seconds>(a > b ? a - b : b - a);
}

} // namespace

// For these keys the getter itself creates the entry. HasKey is therefore checked on both sides of
// the read, and an extra read placed before the first check would break the test.
TEST_F(PlayerPrefKeysTest, CreateOnFirstReadKeysAreStoredWithTheirDefault) {
    struct Case {
        std::string_view key;
        std::function<float()> read;
        float expected;
    };
    const std::vector<Case> cases = {
        {PlayerPrefKeys::Level, [] { return float(PlayerPrefKeys::GetLevel()); }, 1.0f},
        {PlayerPrefKeys::Coin, [] { return float(PlayerPrefKeys::GetCoin()); }, 0.0f},
        {PlayerPrefKeys::GemHeld, [] { return float(PlayerPrefKeys::GetGemHeld()); }, 0.0f},
        {PlayerPrefKeys::MonsterUnlockIndex, [] { return float(PlayerPrefKeys::GetMonsterUnlockIndex()); },
         0.0f},
        {PlayerPrefKeys::ArenaIndex, [] { return float(PlayerPrefKeys::GetArenaIndex()); }, 0.0f},
        {PlayerPrefKeys::MonsterUnlockPercent, [] { return PlayerPrefKeys::GetMonsterUnlockPercent(); },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        ASSERT_FALSE(Prefs::HasKey(c.key));
        EXPECT_EQ(c.read(), c.expected);
        ASSERT_TRUE(Prefs::HasKey(c.key));
    }
    // Integers are stored as integers, the percent as a float.
    EXPECT_EQ(prefs().GetInt("Level", -1), 1);
    EXPECT_EQ(prefs().GetInt("GemHeld", -1), 0);
    // The fallback of -1 comes back although the key exists, because an integer read does not
    // convert a stored float. The next line finds the 0.0 under its real type.
    EXPECT_EQ(prefs().GetInt("MonsterUnlockPercent", -1), -1);
    EXPECT_EQ(prefs().GetFloat("MonsterUnlockPercent", -1.0f), 0.0f);
}

// The counterpart of the test above: these getters answer with a default but leave no entry
// behind. Vibration and audio default to on, the other switches to off.
TEST_F(PlayerPrefKeysTest, ReadWithDefaultKeysStayAbsentUntilWritten) {
    struct Case {
        std::string key;
        std::function<bool()> readsDefault;
    };
    const std::vector<Case> cases = {
        {"KeyCount", [] { return Prefs::GetInt(PlayerPrefKeys::KeyCount, 0) == 0; }},
        {"IsVibrationEnabled", [] { return PlayerPrefKeys::GetIsVibrationEnabled(); }},
        {"IsAudioEnabled", [] { return PlayerPrefKeys::GetIsAudioEnabled(); }},
        {"Collect10Completion",
         [] { return PlayerPrefKeys::GetMissionCompletionPercent("Collect10") == 0.0f; }},
        {"Collect10Completed", [] { return !PlayerPrefKeys::GetMissionCompleted("Collect10"); }},
        {"MissionsCompleted", [] { return PlayerPrefKeys::GetMissionsCompletedCount() == 0; }},
        {"3Claimed", [] { return !PlayerPrefKeys::GetRewardClaimed(3); }},
        {"RewardsClaimed", [] { return PlayerPrefKeys::GetRewardsClaimedCount() == 0; }},
        {"ScooterUnlocked", [] { return !PlayerPrefKeys::GetScooterUnlocked(); }},
        {"RewardedSpinAvailable", [] { return !PlayerPrefKeys::GetRewardedSpinAvailable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.readsDefault());
        EXPECT_FALSE(Prefs::HasKey(c.key));
    }
    Prefs::SetInt(PlayerPrefKeys::KeyCount, 2);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::KeyCount, 0), 2);
}

// A switch is on only for a stored 1, not for just any nonzero value. This holds for vibration and
// audio too: they read as on while absent, but a stored 2 turns them off.
TEST_F(PlayerPrefKeysTest, SwitchesAreOneOrZeroAndReadOnExactlyWhenOne) {
    struct Switch {
        std::string key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    const std::vector<Switch> switches = {
        {"IsVibrationEnabled", PlayerPrefKeys::GetIsVibrationEnabled, PlayerPrefKeys::SetIsVibrationEnabled},
        {"IsAudioEnabled", PlayerPrefKeys::GetIsAudioEnabled, PlayerPrefKeys::SetIsAudioEnabled},
        {"ScooterUnlocked", PlayerPrefKeys::GetScooterUnlocked, PlayerPrefKeys::SetScooterUnlocked},
        {"RewardedSpinAvailable", PlayerPrefKeys::GetRewardedSpinAvailable,
         PlayerPrefKeys::SetRewardedSpinAvailable},
        {"Run5Completed", [] { return PlayerPrefKeys::GetMissionCompleted("Run5"); },
         [](bool on) { PlayerPrefKeys::SetMissionCompleted("Run5", on); }},
        {"7Claimed", [] { return PlayerPrefKeys::GetRewardClaimed(7); },
         [](bool on) { PlayerPrefKeys::SetRewardClaimed(7, on); }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        s.set(true);
        EXPECT_EQ(prefs().GetInt(s.key, -1), 1);
        EXPECT_TRUE(s.get());
        s.set(false);
        EXPECT_EQ(prefs().GetInt(s.key, -1), 0);
        EXPECT_FALSE(s.get());
        // These go in through the store because the setters write just 1 or 0.
        for (int stored : {2, -1, 100}) {
            prefs().SetInt(s.key, stored);
            EXPECT_FALSE(s.get()) << "stored " << stored;
        }
    }
}

// The mission name or reward number comes first, then the fixed word: "CollectMoney250" plus
// "Completion", or 12 plus "Claimed" giving "12Claimed". Changing either part would orphan values
// that players already have stored.
TEST_F(PlayerPrefKeysTest, CompositeKeysJoinPrefixAndSuffixWithoutSeparator) {
    PlayerPrefKeys::SetMissionCompletionPercent("CollectMoney250", 0.5f);
    PlayerPrefKeys::SetMissionCompleted("CollectMoney250", true);
    PlayerPrefKeys::SetRewardClaimed(12, true);
    EXPECT_EQ(prefs().GetFloat("CollectMoney250Completion", -1.0f), 0.5f);
    EXPECT_EQ(prefs().GetInt("CollectMoney250Completed", -1), 1);
    EXPECT_EQ(prefs().GetInt("12Claimed", -1), 1);
    EXPECT_EQ(PlayerPrefKeys::GetMissionCompletionPercent("CollectMoney250"), 0.5f);
    // Comparing the full list also shows that the percent read above added no key of its own.
    EXPECT_EQ(prefs().Keys(), (std::vector<std::string>{"12Claimed", "CollectMoney250Completed",
                                                        "CollectMoney250Completion"}));
}

// A type mismatch differs from a missing key. Level and GemHeld are normally created on first
// read, yet here the default is returned without overwriting what is stored. Numbers are not
// converted either: the integer 1 under Collect1Completion reads as 0.0, not 1.0.
TEST_F(PlayerPrefKeysTest, AValueOfAnotherTypeReadsAsTheDefaultAndIsLeftAlone) {
    prefs().SetString("Level", "seven");
    prefs().SetFloat("GemHeld", 12.0f);
    prefs().SetInt("Collect1Completion", 1);
    EXPECT_EQ(PlayerPrefKeys::GetLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 0);
    EXPECT_EQ(PlayerPrefKeys::GetMissionCompletionPercent("Collect1"), 0.0f);
    EXPECT_EQ(prefs().GetString("Level"), "seven");
    EXPECT_EQ(prefs().GetFloat("GemHeld"), 12.0f);
}

TEST_F(PlayerPrefKeysTest, LevelCountsUpAndDownFromOne) {
    EXPECT_EQ(PlayerPrefKeys::IncreaseLevel(), 2);
    EXPECT_EQ(prefs().GetInt("Level"), 2);
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), 3);
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 2);
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
    // Never below 1, and the floor is stored too.
    prefs().DeleteKey("Level");
    // With the key gone the level counts as 1, and lowering it stays at 1. The stored value is
    // checked with a fallback of -1 to prove that an entry was written.
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
    EXPECT_EQ(prefs().GetInt("Level", -1), 1);
    prefs().SetInt("Level", 0);
    EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
}

// A stored level number out of range (a damaged or edited store) reads as the nearest valid one,
// says so in one line, and is stored back so the next read is quiet.
TEST_F(PlayerPrefKeysTest, AnOutOfRangeLevelReadsAsTheNearestValidOne) {
    struct Case {
        int64_t stored;
        int expected;
        bool logged;
    };
    // The first value is 2 to the power 40, whose low 32 bits are all zero. Narrowing it to int
    // before clamping would give 0 and so level 1 instead of MaxLevel, which means the range check
    // has to happen on the 64-bit value. The last two rows are valid levels and must not log.
    const Case cases[] = {
        {1099511627776, PlayerPrefKeys::MaxLevel, true},
        {-5, 1, true},
        {0, 1, true},
        {std::numeric_limits<int64_t>::min(), 1, true},
        {std::numeric_limits<int>::max(), PlayerPrefKeys::MaxLevel, true},
        {PlayerPrefKeys::MaxLevel, PlayerPrefKeys::MaxLevel, false},
        {57, 57, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Cleared for each case, so a warning from the previous row is not counted again.
        engine::Log::Clear();
        // Written at database level as a 64-bit integer, past the level setter, to plant values
        // outside the valid range.
        ASSERT_TRUE(database().WriteInteger(engine::Database::Store::Preferences, "Level",
                                            engine::Database::ValueType::Int, c.stored));
        EXPECT_EQ(PlayerPrefKeys::GetLevel(), c.expected);
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), c.expected);
        // Two reads have happened by now, yet a bad value may warn just once: the first read
        // stored the corrected level, so the second finds nothing to report.
        EXPECT_EQ(engine::Log::Count(engine::Log::Level::Warning), c.logged ? 1 : 0);
        EXPECT_EQ(prefs().GetInt("Level"), c.expected);
    }
    // The top stays the top.
    PlayerPrefKeys::SetLevel(PlayerPrefKeys::MaxLevel);
    EXPECT_EQ(PlayerPrefKeys::IncreaseLevel(), PlayerPrefKeys::MaxLevel);
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), PlayerPrefKeys::MaxLevel);
}

// Preferences and save file share one database in this fixture, so the reset must clear one store
// without touching the other.
TEST_F(PlayerPrefKeysTest, ResetGameDataDeletesEveryPreferenceButNotTheSaveFile) {
    PlayerPrefKeys::SetLevel(9);
    PlayerPrefKeys::SetGemHeld(40);
    Prefs::SetInt(PlayerPrefKeys::KeyCount, 2);
    saves().Set("ChestcurrentKeyCount", 2);

    PlayerPrefKeys::ResetGameData();
    EXPECT_TRUE(prefs().Keys().empty());
    EXPECT_TRUE(saves().HasKey("ChestcurrentKeyCount"));

    // Reading the level creates its entry again, so this has to come after the check that no keys
    // are left.
    EXPECT_EQ(PlayerPrefKeys::GetLevel(), 1);
    EXPECT_EQ(prefs().GetInt("Level", -1), 1);
}

TEST_F(PlayerPrefKeysTest, FirstWheelSpinDateIsADayAgoAndIsStoredAsLocalText) {
    const auto now = std::chrono::system_clock::now();
    const PlayerPrefKeys::DateTime first = PlayerPrefKeys::GetLastWheelSpinDate();
    EXPECT_LE(SecondsBetween(first, now - std::chrono::hours(24)), std::chrono::seconds(5));
    const std::string text = prefs().GetString("LastWheelSpinDate");
    EXPECT_EQ(text, PlayerPrefKeys::DateToText(first));
    // The second read parses the stored text, so the first must already have returned a time that
    // the text can hold. A leftover fraction of a second would make the two differ.
    EXPECT_EQ(PlayerPrefKeys::GetLastWheelSpinDate(), first);

    // Written dates come back to the second.
    const auto spun = std::chrono::floor<std::chrono::seconds>(now);
    PlayerPrefKeys::SetLastWheelSpinDate(spun);
    EXPECT_EQ(PlayerPrefKeys::GetLastWheelSpinDate(), spun);
}

TEST_F(PlayerPrefKeysTest, UnreadableWheelSpinDateIsReplacedByADayAgo) {
    // A date has to be valid and fill the whole string: month 13 is rejected, and so is a
    // well-formed date with extra text behind it.
    for (const char* bad : {"", "yesterday", "2024-13-01 10:00:00", "2024-05-03 10:00:00 extra"}) {
        SCOPED_TRACE(bad);
        prefs().SetString("LastWheelSpinDate", bad);
        const auto read = PlayerPrefKeys::GetLastWheelSpinDate();
        EXPECT_LE(SecondsBetween(read, std::chrono::system_clock::now() - std::chrono::hours(24)),
                  std::chrono::seconds(5));
        // The replacement is stored as well as returned, so the bad text does not stay in the
        // store.
        EXPECT_TRUE(PlayerPrefKeys::TextToDate(prefs().GetString("LastWheelSpinDate")).has_value());
    }
}

TEST_F(PlayerPrefKeysTest, ValuesSurviveReopeningTheDatabase) {
    // All four values differ from their defaults (1, 0, on and 0.0), so a lost entry cannot pass
    // for a kept one.
    PlayerPrefKeys::SetLevel(14);
    PlayerPrefKeys::SetGemHeld(350);
    PlayerPrefKeys::SetIsAudioEnabled(false);
    PlayerPrefKeys::SetMissionCompletionPercent("Win3", 0.25f);
    Reopen();
    EXPECT_EQ(PlayerPrefKeys::GetLevel(), 14);
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 350);
    EXPECT_FALSE(PlayerPrefKeys::GetIsAudioEnabled());
    EXPECT_EQ(PlayerPrefKeys::GetMissionCompletionPercent("Win3"), 0.25f);
}
