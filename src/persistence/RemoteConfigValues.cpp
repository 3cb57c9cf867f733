/*
 * Ties each setting's name to the static field that holds it, so that settings can be listed,
 * found, read and written by name. The table stores typed pointers in a variant, and ValueOf and
 * Assign visit that variant to convert between a field and a ConfigValue. Apply looks names up in
 * the table and writes through Assign; RestoreDefaults writes the start-up snapshot back the same
 * way. A field without a table entry is left out of all this: Apply reports its name as unknown,
 * and RestoreDefaults does not reset it.
 */
#include "persistence/RemoteConfigValues.h"

#include <type_traits>
#include <vector>

#include "platform/core/Log.h"

namespace Game {

namespace {

using Self = RemoteConfigValues;

// Kept in the order the fields are declared: the defaults are gathered in this order.
const RemoteConfigValues::Setting kSettings[] = {
    {"levelOrder", &Self::levelOrder},
    {"repeatingLevels", &Self::repeatingLevels},
    {"monsterUnlockOrder", &Self::monsterUnlockOrder},
    {"IOSlevelOrder", &Self::IOSlevelOrder},
    {"IOSrepeatingLevels", &Self::IOSrepeatingLevels},
    {"IOSmonsterUnlockOrder", &Self::IOSmonsterUnlockOrder},
    {"moveSpeed", &Self::moveSpeed},
    {"collectableMultiplier", &Self::collectableMultiplier},
    {"audioEnabled", &Self::audioEnabled},
    {"isEnvironmentEnabled", &Self::isEnvironmentEnabled},
    {"isObstacleEnabled", &Self::isObstacleEnabled},
    {"isCardMaterialChangeOnCostEnabled", &Self::isCardMaterialChangeOnCostEnabled},
    {"requireConnectionToPlay", &Self::requireConnectionToPlay},
    {"spawnInFrontOfPlayer", &Self::spawnInFrontOfPlayer},
    {"gemsEarnedPerLanesWon", &Self::gemsEarnedPerLanesWon},
    {"gemsRewardedForAd", &Self::gemsRewardedForAd},
    {"hoursBetweenWheelSpins", &Self::hoursBetweenWheelSpins},
    {"isArcadeEnabled", &Self::isArcadeEnabled},
    {"arcadeRepeat", &Self::arcadeRepeat},
    {"arcadeStart", &Self::arcadeStart},
    {"fpsFailThreshold", &Self::fpsFailThreshold},
    {"defaultGraphicQuality", &Self::defaultGraphicQuality},
    {"isPerformanceTestEnabled", &Self::isPerformanceTestEnabled},
    {"isShowInterOnFinish", &Self::isShowInterOnFinish},
    {"interCooldown", &Self::interCooldown},
    {"arcadeInterCooldown", &Self::arcadeInterCooldown},
    {"showSuccessInterAfterLevel", &Self::showSuccessInterAfterLevel},
    {"showFailInterAfterLevel", &Self::showFailInterAfterLevel},
    {"missionsButtonUnlockLevel", &Self::missionsButtonUnlockLevel},
    {"monsterButtonUnlockLevel", &Self::monsterButtonUnlockLevel},
    {"skinButtonUnlockLevel", &Self::skinButtonUnlockLevel},
    {"cardFrameButtonUnlockLevel", &Self::cardFrameButtonUnlockLevel},
    {"reviewLevel", &Self::reviewLevel},
    {"showInAppReview", &Self::showInAppReview},
    {"notificationTitle", &Self::notificationTitle},
    {"notificationText", &Self::notificationText},
    {"notificationIntervalDays", &Self::notificationIntervalDays},
    {"customNotificationEnabled", &Self::customNotificationEnabled},
    {"customNotificationTitle", &Self::customNotificationTitle},
    {"customNotificationText", &Self::customNotificationText},
    {"customNotificationHour", &Self::customNotificationHour},
    {"customNotificationID", &Self::customNotificationID},
    {"cameraBaseOffsetY", &Self::cameraBaseOffsetY},
    {"cameraBaseOffsetZ", &Self::cameraBaseOffsetZ},
    {"cameraMinOffsetY", &Self::cameraMinOffsetY},
    {"cameraPerItemOffsetY", &Self::cameraPerItemOffsetY},
    {"cameraPerItemOffsetZ", &Self::cameraPerItemOffsetZ},
};

// Copies the values in table order, so element i belongs to kSettings[i]. RestoreDefaults pairs
// the two by index and depends on this.
std::vector<ConfigValue> Snapshot() {
    std::vector<ConfigValue> values;
    values.reserve(std::size(kSettings));
    for (const RemoteConfigValues::Setting& setting : kSettings)
        values.push_back(RemoteConfigValues::ValueOf(setting));
    return values;
}

// The fields' initial values, taken during static initialisation (the fields, defined
// earlier in this file through the header, are initialised first), before anything
// can write them.
const std::vector<ConfigValue> kBuiltInDefaults = Snapshot();

// Writes value into the setting when its type fits.
bool Assign(const RemoteConfigValues::Setting& setting, const ConfigValue& value) {
    // The lambda is compiled once for each pointer type in the variant, so T is the field's own
    // type: bool, int, float or std::string.
    return std::visit(
        [&](auto* field) {
            using T = std::remove_pointer_t<decltype(field)>;
            // An exact type match is tried first. A bool does not fit an int setting, nor an int a
            // bool setting.
            if (const T* exact = std::get_if<T>(&value)) {
                *field = *exact;
                return true;
            }
            // Widening goes one way only. An int 7 for moveSpeed is stored as 7.0f, but a float
            // 0.5 for interCooldown is refused and the field keeps its value, so no fraction is
            // silently cut off.
            if constexpr (std::is_same_v<T, float>) {
                if (const int* whole = std::get_if<int>(&value)) {
                    *field = static_cast<float>(*whole);
                    return true;
                }
            }
            return false;
        },
        setting.field);
}

} // namespace

std::span<const RemoteConfigValues::Setting> RemoteConfigValues::Settings() {
    // The span views the static table, so it stays valid while the program runs and callers need
    // not copy it.
    return kSettings;
}

// Compares names exactly, including case, and returns a pointer into the static table, or nullptr
// for an unknown name. The caller must check for that before using the result.
const RemoteConfigValues::Setting* RemoteConfigValues::FindSetting(std::string_view name) {
    for (const Setting& setting : kSettings)
        if (setting.name == name) return &setting;
    return nullptr;
}

ConfigValue RemoteConfigValues::ValueOf(const Setting& setting) {
    // Every branch of a visit must return the same type, hence the explicit ConfigValue. It holds
    // a copy, so later writes to the field do not change it.
    return std::visit([](auto* field) { return ConfigValue(*field); }, setting.field);
}

int RemoteConfigValues::Apply(const ConfigMap& values) {
    int applied = 0;
    // Entries are handled one by one, and a bad one does not undo or stop the others. With
    // moveSpeed = 7, arcadeStart = "x" and an unlisted name, only moveSpeed is written and the
    // result is 1. Settings missing from the map keep their current values.
    for (const auto& [name, value] : values) {
        const Setting* setting = FindSetting(name);
        if (!setting) {
            engine::Log::Warning(engine::Log::Str("Unknown remote setting: ", name));
        } else if (!Assign(*setting, value)) {
            engine::Log::Warning(engine::Log::Str("Remote setting of the wrong type: ", name));
        } else {
            // Counts writes, not changes: a value equal to the current one is counted too.
            ++applied;
        }
    }
    return applied;
}

void RemoteConfigValues::RestoreDefaults() {
    // The result of Assign can be ignored because each snapshot value was read from the same field
    // and so has its exact type.
    for (size_t i = 0; i < std::size(kSettings); ++i)
        Assign(kSettings[i], kBuiltInDefaults[i]);
}

} // namespace Game
