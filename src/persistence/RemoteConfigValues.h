#pragma once
// Every tunable number, switch and list of the game: one class-wide field per
// setting, named after its key and holding its built-in default, which is the
// value in force unless a configuration fetch replaces it at start-up. Readers
// read the fields directly; nothing writes them once the game runs.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "persistence/ConfigMap.h"
#include "platform/core/Component.h"

namespace Game {

class RemoteConfigValues : public engine::Component {
public:
    static inline std::string levelOrder =
        "700,201,202,703,204,205,206,707,808,208,709,210,711,212,213,214,715,816,216,717,218,719,220,721,222,"
        "223,824,724,725,226,227,728,729,730,731,832,732,233,734,735,736,737,238,739,840,740,741,742,743,744,"
        "745,746,247,848,748,249,750,751,752,253,754,755,856,756,757,758,759,760,761,762";
    static inline std::string repeatingLevels =
        "720,721,722,723,724,725,726,727,728,729,730,731,732,733,734,735,736,737,738,739,740,741,742,743,744,"
        "745,746,747,748,749,750,751,752,753,754,755,756,757,758,759,760,761,762";
    static inline std::string monsterUnlockOrder =
        "Gearbot_4,Stitcher_5,Grinner_4,Volter_5,Bruton_4,Brawlo_5,Scalder_4,MrClown_5,Wolfie_4,TrollDeer_5,"
        "Webber_4,Rivetor_5,Jadessa_4,Emberox_5,Mushmon_4";
    static inline std::string IOSlevelOrder = "501,502,505,509,510,512";
    static inline std::string IOSrepeatingLevels = "501,502,505,509,510,512";
    static inline std::string IOSmonsterUnlockOrder = "";
    static inline float moveSpeed = 5.0f;
    static inline float collectableMultiplier = 1.0f;
    static inline bool audioEnabled = true;
    static inline bool isEnvironmentEnabled = true;
    static inline bool isObstacleEnabled = true;
    static inline bool isCardMaterialChangeOnCostEnabled = false;
    static inline bool requireConnectionToPlay = true;
    static inline bool spawnInFrontOfPlayer = false;
    static inline int gemsEarnedPerLanesWon = 10;
    static inline int gemsRewardedForAd = 200;
    static inline float hoursBetweenWheelSpins = 0.083f;
    static inline bool isArcadeEnabled = true;
    static inline int arcadeRepeat = 1;
    static inline int arcadeStart = 4;
    static inline int fpsFailThreshold = 20;
    static inline int defaultGraphicQuality = 1;
    static inline bool isPerformanceTestEnabled = false;
    static inline bool isShowInterOnFinish = true;
    static inline int interCooldown = 0;
    static inline int arcadeInterCooldown = 15;
    static inline int showSuccessInterAfterLevel = 0;
    static inline int showFailInterAfterLevel = 3;
    static inline int missionsButtonUnlockLevel = 3;
    static inline int monsterButtonUnlockLevel = 3;
    static inline int skinButtonUnlockLevel = 4;
    static inline int cardFrameButtonUnlockLevel = 5;
    static inline int reviewLevel = 3;
    static inline bool showInAppReview = true;
    static inline std::string notificationTitle = "Your monsters missed you!";
    static inline std::string notificationText = "Turn back and create your team.";
    static inline int notificationIntervalDays = 2;
    static inline bool customNotificationEnabled = false;
    static inline std::string customNotificationTitle = "Your monsters missed you!";
    static inline std::string customNotificationText = "Turn back and create your team.";
    static inline int customNotificationHour = 6;
    static inline int customNotificationID = 0;
    static inline float cameraBaseOffsetY = 4.2f;
    static inline float cameraBaseOffsetZ = -5.5f;
    static inline float cameraMinOffsetY = 4.0f;
    static inline float cameraPerItemOffsetY = 0.1f;
    static inline float cameraPerItemOffsetZ = -0.3f;

    // One setting of the table: its key and the field that holds it.
    struct Setting {
        std::string_view name;
        std::variant<bool*, int*, float*, std::string*> field;
    };

    // Every setting, in declaration order.
    static std::span<const Setting> Settings();
    static const Setting* FindSetting(std::string_view name);
    // The field's current value.
    static ConfigValue ValueOf(const Setting& setting);

    // Writes the values whose names are settings and whose type fits (an int also
    // fits a float setting); other entries are logged and skipped. Returns how many
    // settings were written.
    static int Apply(const ConfigMap& values);
    // Puts every field back to its built-in default.
    static void RestoreDefaults();
};

} // namespace Game
