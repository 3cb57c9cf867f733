#include "common/PinTicker.h"

#include "persistence/PlayerPrefKeys.h"
#include "platform/services/Haptics.h"

namespace Game {

void PinTicker::OnCollisionEnter(const engine::Collision&) {
    // Feedback obeys the player's vibration switch, as every game haptic does.
    if (PlayerPrefKeys::GetIsVibrationEnabled()) engine::Haptics::Play(engine::HapticType::LightImpact);
}

} // namespace Game
