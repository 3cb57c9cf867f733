/*
 * Maps typed progress values and settings onto entries of Prefs. Switches pass through GetSwitch
 * and SetSwitch; level, currency, unlock and arena numbers are read through GetOrCreateInt or
 * GetOrCreateFloat, which write the default on a first read; mission and reward values use plain
 * reads with a default, some under keys built by Join. The wheel-spin date is converted by
 * DateToText and TextToDate on its way in and out. Nothing is cached here, so a getter sees
 * whatever the current store holds.
 */
#include "persistence/PlayerPrefKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "persistence/Prefs.h"
#include "platform/core/Log.h"

namespace Game {

namespace {

// The default matters only when the key yields no integer: a stored 2 reads as off even where the
// default is on.
bool GetSwitch(std::string_view key, bool defaultValue) {
    return Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SetSwitch(std::string_view key, bool on) {
    Prefs::SetInt(key, on ? 1 : 0);
}

// Created on first read. A key present with another type reads as the default and
// is left as it is. The common case, a stored value, costs one read: the sentinel
// only sends the rare absent (or oddly stored) key to the presence check.
int GetOrCreateInt(std::string_view key, int defaultValue) {
    // A stored value that happens to equal the sentinel still comes back correctly: HasKey finds
    // the key and the second read returns it.
    constexpr int absent = std::numeric_limits<int>::min();
    if (const int value = Prefs::GetInt(key, absent); value != absent) return value;
    if (Prefs::HasKey(key)) return Prefs::GetInt(key, defaultValue);
    Prefs::SetInt(key, defaultValue);
    return defaultValue;
}

// Same scheme as GetOrCreateInt, with NaN as the sentinel. NaN compares unequal even to itself, so
// it needs isnan; a plain != test would take the sentinel for a stored value.
float GetOrCreateFloat(std::string_view key, float defaultValue) {
    if (const float value = Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN()); !std::isnan(value))
        return value;
    if (Prefs::HasKey(key)) return Prefs::GetFloat(key, defaultValue);
    Prefs::SetFloat(key, defaultValue);
    return defaultValue;
}

// Reserving the combined length first lets both appends fit without growing the string again.
std::string Join(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix).append(suffix);
    return key;
}

} // namespace

bool PlayerPrefKeys::GetIsVibrationEnabled() {
    return GetSwitch(IsVibrationEnabled, true);
}
void PlayerPrefKeys::SetIsVibrationEnabled(bool enabled) {
    SetSwitch(IsVibrationEnabled, enabled);
}
bool PlayerPrefKeys::GetIsAudioEnabled() {
    return GetSwitch(IsAudioEnabled, true);
}
void PlayerPrefKeys::SetIsAudioEnabled(bool enabled) {
    SetSwitch(IsAudioEnabled, enabled);
}

int PlayerPrefKeys::GetLevel() {
    const int level = GetOrCreateInt(Level, 1);
    // A stored 0 or -5 fails this test and becomes 1; 1,000,000,001 becomes 1,000,000,000.
    if (level >= 1 && level <= MaxLevel) return level;
    // A damaged or edited store: play the nearest valid level, and store it so this is said once.
    const int nearest = level < 1 ? 1 : MaxLevel;
    engine::Log::Warning(engine::Log::Str("Stored level number ", level, " is outside 1 to ", MaxLevel,
                                          "; playing level ", nearest));
    SetLevel(nearest);
    return nearest;
}
// Writes the number as given; the range is applied by GetLevel at the next read.
void PlayerPrefKeys::SetLevel(int level) {
    Prefs::SetInt(Level, level);
}
int PlayerPrefKeys::IncreaseLevel() {
    // GetLevel has already brought the value into range, so the sum cannot overflow, and a player
    // at MaxLevel stays there.
    const int level = std::min(GetLevel() + 1, MaxLevel);
    SetLevel(level);
    return level;
}
int PlayerPrefKeys::GetCoin() {
    return GetOrCreateInt(Coin, 0);
}
void PlayerPrefKeys::SetCoin(int coin) {
    Prefs::SetInt(Coin, coin);
}
int PlayerPrefKeys::GetGemHeld() {
    return GetOrCreateInt(GemHeld, 0);
}
void PlayerPrefKeys::SetGemHeld(int gems) {
    Prefs::SetInt(GemHeld, gems);
}
int PlayerPrefKeys::GetMonsterUnlockIndex() {
    return GetOrCreateInt(MonsterUnlockIndex, 0);
}
void PlayerPrefKeys::SetMonsterUnlockIndex(int index) {
    Prefs::SetInt(MonsterUnlockIndex, index);
}
float PlayerPrefKeys::GetMonsterUnlockPercent() {
    return GetOrCreateFloat(MonsterUnlockPercent, 0.0f);
}
void PlayerPrefKeys::SetMonsterUnlockPercent(float percent) {
    Prefs::SetFloat(MonsterUnlockPercent, percent);
}
int PlayerPrefKeys::GetArenaIndex() {
    return GetOrCreateInt(ArenaIndex, 0);
}
void PlayerPrefKeys::SetArenaIndex(int index) {
    Prefs::SetInt(ArenaIndex, index);
}

float PlayerPrefKeys::GetMissionCompletionPercent(std::string_view id) {
    return Prefs::GetFloat(MissionCompletionKey(id), 0.0f);
}
void PlayerPrefKeys::SetMissionCompletionPercent(std::string_view id, float percent) {
    Prefs::SetFloat(MissionCompletionKey(id), percent);
}
bool PlayerPrefKeys::GetMissionCompleted(std::string_view id) {
    return GetSwitch(MissionCompletedKey(id), false);
}
void PlayerPrefKeys::SetMissionCompleted(std::string_view id, bool completed) {
    SetSwitch(MissionCompletedKey(id), completed);
}
int PlayerPrefKeys::GetMissionsCompletedCount() {
    return Prefs::GetInt(MissionsCompleted, 0);
}
void PlayerPrefKeys::SetMissionsCompetedCount(int count) {
    Prefs::SetInt(MissionsCompleted, count);
}
bool PlayerPrefKeys::GetRewardClaimed(int index) {
    return GetSwitch(RewardClaimedKey(index), false);
}
void PlayerPrefKeys::SetRewardClaimed(int index, bool claimed) {
    SetSwitch(RewardClaimedKey(index), claimed);
}
int PlayerPrefKeys::GetRewardsClaimedCount() {
    return Prefs::GetInt(RewardsClaimed, 0);
}
void PlayerPrefKeys::SetRewardsClaimedCount(int count) {
    Prefs::SetInt(RewardsClaimed, count);
}
bool PlayerPrefKeys::GetScooterUnlocked() {
    return GetSwitch(ScooterUnlocked, false);
}
void PlayerPrefKeys::SetScooterUnlocked(bool unlocked) {
    SetSwitch(ScooterUnlocked, unlocked);
}
bool PlayerPrefKeys::GetRewardedSpinAvailable() {
    return GetSwitch(RewardedSpinAvailable, false);
}
void PlayerPrefKeys::SetRewardedSpinAvailable(bool available) {
    SetSwitch(RewardedSpinAvailable, available);
}

PlayerPrefKeys::DateTime PlayerPrefKeys::GetLastWheelSpinDate() {
    // Checking for the key first separates an absent date, which is normal and silent, from an
    // unreadable one, which is logged. Both then go on to the reset below.
    if (Prefs::HasKey(LastWheelSpinDate)) {
        if (auto date = TextToDate(Prefs::GetString(LastWheelSpinDate))) return *date;
        engine::Log::Warning(
            engine::Log::Str("Unreadable date in ", LastWheelSpinDate, ", reset to a day ago"));
    }
    SetLastWheelSpinDate(std::chrono::system_clock::now() - std::chrono::hours(24));
    // Read back, so the caller gets exactly what a later read returns.
    return TextToDate(Prefs::GetString(LastWheelSpinDate)).value_or(std::chrono::system_clock::now());
}

void PlayerPrefKeys::SetLastWheelSpinDate(DateTime date) {
    Prefs::SetString(LastWheelSpinDate, DateToText(date));
}

// This also removes keys that other owners write directly, such as ArcadeMoney. Afterwards the
// first GetLevel stores 1 again, and audio and vibration read as on.
void PlayerPrefKeys::ResetGameData() {
    Prefs::DeleteAll();
}

std::string PlayerPrefKeys::MissionCompletionKey(std::string_view id) {
    return Join(id, Completion);
}
std::string PlayerPrefKeys::MissionCompletedKey(std::string_view id) {
    return Join(id, Completed);
}
// Index 3 gives the key "3Claimed".
std::string PlayerPrefKeys::RewardClaimedKey(int index) {
    return Join(std::to_string(index), Claimed);
}

// The text holds whole seconds only, so a date that goes through the store loses its fraction of a
// second.
std::string PlayerPrefKeys::DateToText(DateTime date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    // localtime_r fills the caller's struct, where plain localtime would use a buffer shared
    // between calls.
    localtime_r(&seconds, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 is held as 124 and 2 and written
    // as 2024-03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Reverses DateToText; text that does not match the pattern, or has a field outside the limits
// below, gives nullopt.
std::optional<PlayerPrefKeys::DateTime> PlayerPrefKeys::TextToDate(std::string_view text) {
    // sscanf needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    std::tm local{};
    int consumed = 0;
    // %n stores how many characters were read and does not count as a conversion, so a full match
    // returns 6. Comparing that length with the text's rejects anything trailing: "2024-03-05
    // 10:20:30Z" matches all six fields but stops after 19 of 20 characters.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        consumed != static_cast<int>(copy.size()))
        return std::nullopt;
    // The limits are tested before mktime because it carries out-of-range fields over instead of
    // refusing them: month 13 would turn into January of the next year. Second 60 leaves room for
    // a leap second.
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour < 0 || local.tm_hour > 23 || local.tm_min < 0 || local.tm_min > 59 ||
        local.tm_sec < 0 || local.tm_sec > 60)
        return std::nullopt;
    // Back to the offsets struct tm uses: 2024 becomes 124 and month 3 becomes 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1; // let the C library decide whether summer time applied
    const std::time_t seconds = std::mktime(&local);
    // mktime reports failure as -1. That is also the value for one second before the Unix epoch,
    // so that moment is refused too.
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

} // namespace Game
