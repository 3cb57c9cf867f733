/*
 * Creates the playable cards of the hand, gives each one a CardPlacement and lays it out in a fan
 * by its index and the hand's size. The two layout methods are pure functions of index, count and
 * the public settings, so they can be asked about a hand that was never built. The catalogue and
 * level root must be set before InitializeDeck, which copies them into each placement.
 */
#include "game/battle/DeckController.h"

#include <cmath>

#include "game/battle/CardController.h"
#include "game/battle/CardPlacement.h"
#include "game/battle/MonstersManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Game {

using engine::Quaternion;
using engine::Vector3;

Vector3 DeckController::CardLocalPosition(int i, int n) const {
    // Signed steps from the middle: with n = 5, cards 0 to 4 get 2, 1, 0, -1, -2; an even hand has
    // halves, such as 0.5 and -0.5 for two cards.
    const float b = static_cast<float>(n - 1) / 2.0f - static_cast<float>(i);
    float step = positionOffset.x;
    // Only a fan wider than the limit is squeezed: at the default step of 1, 15 cards would span
    // 14, so the step becomes 7 / 14 = 0.5. copysign keeps the direction of a negative step, and n
    // > 1 keeps the divisor above zero.
    if (n > 1 && std::fabs(step) * static_cast<float>(n - 1) > maxHandWidth)
        step = std::copysign(maxHandWidth / static_cast<float>(n - 1), step);
    return {startPosition.x + b * step, startPosition.y + std::fabs(b) * positionOffset.y,
            startPosition.z + static_cast<float>(i + 1) * positionOffset.z};
}

Quaternion DeckController::CardLocalRotation(int i, int n) const {
    const float b = static_cast<float>(n - 1) / 2.0f - static_cast<float>(i);
    return Quaternion::Euler(startRotation) * Quaternion::Euler(0.0f, 0.0f, b * rotationOffset);
}

void DeckController::InitializeDeck(const std::vector<FollowerType>& followerTypes) {
    if (!monstersManager) return;
    const int n = static_cast<int>(followerTypes.size());
    for (int i = 0; i < n; ++i) {
        CardController* card =
            monstersManager->CreatePlayableCardOfType(followerTypes[static_cast<size_t>(i)], transform());
        // A skipped kind still counts in n and i, so its place in the fan stays empty and indices
        // in _cards may differ from those in followerTypes.
        if (!card) continue;
        card->isPlayable = true;
        auto* placement = card->GetComponent<CardPlacement>();
        if (!placement) placement = card->gameObject()->AddComponent<CardPlacement>();
        placement->monstersManager = monstersManager;
        placement->hand = transform();
        placement->levelRoot = levelRoot;
        card->transform()->SetLocalPosition(CardLocalPosition(i, n));
        card->transform()->SetLocalRotation(CardLocalRotation(i, n));
        _cards.push_back(card);
    }
}

} // namespace Game
