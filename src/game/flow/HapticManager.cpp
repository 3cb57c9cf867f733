/*
 * Reads the saved vibration setting on each request before playing it.
 */
#include "game/flow/HapticManager.h"

#include "persistence/PlayerPrefKeys.h"

namespace Game {

void HapticManager::Haptic(engine::HapticType type) {
    if (PlayerPrefKeys::GetIsVibrationEnabled()) engine::Haptics::Play(type);
}

} // namespace Game
