/*
 * Returns the game manager's arcade settings, or one shared default object while the manager or
 * its settings are absent.
 */
#include "game/arcade/ArcadeIdleSettings.h"

#include "game/flow/GameManager.h"

namespace Game {

const ArcadeIdleSettings& CurrentArcadeSettings() {
    static const ArcadeIdleSettings defaults;
    if (GameManager::Instance && GameManager::Instance->arcadeIdleSettings)
        return *GameManager::Instance->arcadeIdleSettings;
    return defaults;
}

} // namespace Game
