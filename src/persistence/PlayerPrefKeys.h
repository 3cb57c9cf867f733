#pragma once
// Static accessors for the small progress values and player settings kept in
// the preference store, and the names of every key the game uses.
//
// Store conventions: a switch is the integer 1 (on) or 0 (off) and reads as on
// exactly when it holds 1; a date is local date-and-time text; composite keys
// join a prefix and a suffix without separator. A key holding a value of another
// type than its accessor reads yields the accessor's default.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

class PlayerPrefKeys {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // Keys with accessors below.
    static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";
    static constexpr std::string_view IsAudioEnabled = "IsAudioEnabled";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view GemHeld = "GemHeld";
    static constexpr std::string_view Completion = "Completion"; // suffix after a mission id
    static constexpr std::string_view Completed = "Completed";   // suffix after a mission id
    static constexpr std::string_view MissionsCompleted = "MissionsCompleted";
    static constexpr std::string_view Claimed = "Claimed"; // suffix after a reward index
    static constexpr std::string_view RewardsClaimed = "RewardsClaimed";
    static constexpr std::string_view MonsterUnlockIndex = "MonsterUnlockIndex";
    static constexpr std::string_view MonsterUnlockPercent = "MonsterUnlockPercent";
    static constexpr std::string_view ArenaIndex = "ArenaIndex";
    static constexpr std::string_view ScooterUnlocked = "ScooterUnlocked";
    static constexpr std::string_view LastWheelSpinDate = "LastWheelSpinDate";
    static constexpr std::string_view RewardedSpinAvailable = "RewardedSpinAvailable";

    // Keys that their owners read and write directly through Prefs (with the default
    // their owner documents).
    static constexpr std::string_view ArcadeMoney = "ArcadeMoney";
    static constexpr std::string_view ArcadeTutorialIndex = "ArcadeTutorialIndex";
    static constexpr std::string_view ItemCount = "ItemCount"; // suffix after a producer name
    static constexpr std::string_view Model = "Model";         // suffix after a producer name
    static constexpr std::string_view Sample = "Sample";       // suffix after a producer name
    static constexpr std::string_view KeyCount = "KeyCount";
    static constexpr std::string_view RewardChest = "RewardChest";
    static constexpr std::string_view BadgeGift = "BadgeGift";
    static constexpr std::string_view MonsterSkinGift = "MonsterSkinGift";
    static constexpr std::string_view MonsterAnimationGift = "MonsterAnimationGift";
    static constexpr std::string_view PlayerAnimationGift = "PlayerAnimationGift";
    static constexpr std::string_view PlayerSkin = "PlayerSkin";
    static constexpr std::string_view CardFrameIndex = "CardFrameIndex";
    static constexpr std::string_view IsReviewChecked = "IsReviewChecked";
    static constexpr std::string_view Quality = "Quality";
    static constexpr std::string_view PerformanceTest = "PerformanceTest";

    static bool GetIsVibrationEnabled();
    static void SetIsVibrationEnabled(bool enabled);
    static bool GetIsAudioEnabled();
    static void SetIsAudioEnabled(bool enabled);

    // Level numbers run from 1 to MaxLevel; a stored number outside reads as the nearest one.
    static constexpr int MaxLevel = 1'000'000'000;
    // Created on first read: an absent key is stored with its default.
    static int GetLevel();
    static void SetLevel(int level);
    // Stores level + 1 (at most MaxLevel) and returns it.
    static int IncreaseLevel();
    static int GetCoin();
    static void SetCoin(int coin);
    static int GetGemHeld();
    static void SetGemHeld(int gems);
    static int GetMonsterUnlockIndex();
    static void SetMonsterUnlockIndex(int index);
    static float GetMonsterUnlockPercent();
    static void SetMonsterUnlockPercent(float percent);
    static int GetArenaIndex();
    static void SetArenaIndex(int index);

    // Read with default: an absent key is not stored.
    static float GetMissionCompletionPercent(std::string_view id);
    static void SetMissionCompletionPercent(std::string_view id, float percent);
    static bool GetMissionCompleted(std::string_view id);
    static void SetMissionCompleted(std::string_view id, bool completed);
    static int GetMissionsCompletedCount();
    static void SetMissionsCompetedCount(int count);
    static bool GetRewardClaimed(int index);
    static void SetRewardClaimed(int index, bool claimed);
    static int GetRewardsClaimedCount();
    static void SetRewardsClaimedCount(int count);
    static bool GetScooterUnlocked();
    static void SetScooterUnlocked(bool unlocked);
    static bool GetRewardedSpinAvailable();
    static void SetRewardedSpinAvailable(bool available);

    // An absent (or unreadable) date is stored as now minus one day first, so a fresh
    // install counts as having spun a day ago.
    static DateTime GetLastWheelSpinDate();
    static void SetLastWheelSpinDate(DateTime date);

    // Deletes every key of the preference store (the save file is untouched).
    static void ResetGameData();

    // Composite keys.
    static std::string MissionCompletionKey(std::string_view id);
    static std::string MissionCompletedKey(std::string_view id);
    static std::string RewardClaimedKey(int index);

    // The text form of dates in the store: local time, "YYYY-MM-DD HH:MM:SS".
    static std::string DateToText(DateTime date);
    static std::optional<DateTime> TextToDate(std::string_view text);
};

} // namespace Game
