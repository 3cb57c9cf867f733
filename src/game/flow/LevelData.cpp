/*
 * Builds a level's preview through the assembler and keeps at most one per record, because each
 * build first removes the one before.
 */
#include "game/flow/LevelData.h"

#include "game/flow/LevelManager.h"
#include "game/flow/RuntimeLevelCreator.h"

namespace Game {

void LevelData::CreateTempLevel(RuntimeLevelCreator& creator) {
    DeleteTempLevel();
    LevelManager* level = creator.CreateLevel(*this);
    tempLevel = level ? level->gameObject() : nullptr;
}

void LevelData::DeleteTempLevel() {
    if (tempLevel && tempLevel->IsAlive()) engine::Object::Destroy(tempLevel);
    tempLevel = nullptr;
}

} // namespace Game
