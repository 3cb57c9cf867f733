/*
 * Turns a stored pair of monster kinds into up to two road cards under this stage.
 * InitializeCardStage records the kinds and reward flags and builds at once; ResetCards builds
 * again from the same record. The record keeps the kinds as requested, so the unlock substitution
 * in Create runs afresh on each build.
 */
#include "game/battle/CardStageController.h"

#include "game/battle/CardController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MonsterUnlocker.h"
#include "platform/core/GameObject.h"

namespace Game {

void CardStageController::InitializeCardStage(FollowerType leftMonsterType, bool isLeftRewarded,
                                              FollowerType rightMonsterType, bool isRightRewarded) {
    _leftMonsterType = leftMonsterType;
    _isLeftRewarded = isLeftRewarded;
    _rightMonsterType = rightMonsterType;
    _isRightRewarded = isRightRewarded;
    CreateCards();
}

CardController* CardStageController::Create(FollowerType type, engine::Transform* place,
                                            bool rewarded) const {
    if (type == FollowerType::None || !place) return nullptr;
    // The fallback catalogue is looked up on each call and not stored in the member.
    MonstersManager* monsters = monstersManager;
    if (!monsters && GameManager::Instance && GameManager::Instance->gameplayController)
        monsters = dynamic_cast<MonstersManager*>(GameManager::Instance->gameplayController->monstersManager);
    if (!monsters) return nullptr;
    // A kind the player has not unlocked yet is never offered.
    if (monsters->monstersData) type = MonsterUnlocker::OfferedKind(type, *monsters->monstersData);
    CardController* card =
        monsters->CreateStaticCardOfType(type, transform(), place->localPosition(), rewarded);
    if (card) card->transform()->SetLocalRotation(place->localRotation());
    return card;
}

// Overwrites both pointers without destroying the cards they held, so a rebuild goes through
// ResetCards. A side that Create turns down becomes null.
void CardStageController::CreateCards() {
    _leftCardController = Create(_leftMonsterType, leftCardPosition, _isLeftRewarded);
    _rightCardController = Create(_rightMonsterType, rightCardPosition, _isRightRewarded);
}

void CardStageController::ResetCards(int) {
    if (_leftCardController) engine::Object::Destroy(_leftCardController->gameObject());
    if (_rightCardController) engine::Object::Destroy(_rightCardController->gameObject());
    // Cleared before rebuilding so that neither pointer keeps naming a card handed to Destroy.
    _leftCardController = _rightCardController = nullptr;
    CreateCards();
}

} // namespace Game
