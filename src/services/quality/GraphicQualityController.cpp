/*
 * Saves the level to preferences, then announces it while graphicQuality still holds the old one
 * for listeners.
 */
#include "services/quality/GraphicQualityController.h"

#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"

namespace Game {

void GraphicQualityController::UpdateQuality(GraphicQuality level) {
    Prefs::SetInt(PlayerPrefKeys::Quality, static_cast<int>(level));
    OnGraphicQualitySet.Raise(level);
    graphicQuality = level;
}

} // namespace Game
