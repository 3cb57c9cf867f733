/*
 * Rewrites the label from the saved level number whenever the game state changes, whatever the
 * states are; without a GameManager at Start, nothing is subscribed and the text stays.
 */
#include "game/flow/LevelTextSetter.h"

#include <string>

#include "game/flow/GameManager.h"
#include "persistence/LevelSaveData.h"
#include "platform/ui/Text.h"

namespace Game {

void LevelTextSetter::Start() {
    if (!GameManager::Instance) return;
    _stateToken = GameManager::Instance->OnGameStateChanged.Subscribe([this](GameState, GameState) {
        if (text) text->SetText(std::to_string(Save::LevelSaveData::GetLevel()));
    });
}

void LevelTextSetter::OnDestroy() {
    if (GameManager::Instance) GameManager::Instance->OnGameStateChanged.Unsubscribe(_stateToken);
}

} // namespace Game
