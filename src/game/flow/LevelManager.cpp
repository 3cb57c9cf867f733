/*
 * Gathers splines from direct children only and appends without clearing, so it runs once, after
 * the stages and finish are parented.
 */
#include "game/flow/LevelManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineComputer.h"

namespace Game {

void LevelManager::CreateLevel() {
    for (engine::Transform* child : transform()->children())
        if (auto* spline = child->gameObject()->GetComponent<engine::SplineComputer>())
            splineList.push_back(spline);
}

} // namespace Game
