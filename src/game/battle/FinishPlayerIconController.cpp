/*
 * Chooses the skin picture from the stored skin number at creation, or from a caller's number
 * later, and falls back to the first icon when the number has none.
 */
#include "game/battle/FinishPlayerIconController.h"

#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/ui/Image.h"

namespace Game {

void FinishPlayerIconController::Awake() {
    UpdatePlayer(Prefs::GetInt(PlayerPrefKeys::PlayerSkin, 0));
}

void FinishPlayerIconController::UpdatePlayer(int skinName) {
    if (!icon || skinIcons.empty()) return;
    const bool known = skinName >= 0 && skinName < static_cast<int>(skinIcons.size());
    icon->SetSprite(skinIcons[known ? static_cast<size_t>(skinName) : 0]);
}

} // namespace Game
