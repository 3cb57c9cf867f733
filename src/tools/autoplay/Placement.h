#pragma once
// Which hand card goes to which lane at the finish. A lane is won by a higher
// power than the enemy's, drawn by an equal one; the boss lane is won when its
// three cards together reach the boss's power.
#include <vector>

namespace Game::Autoplay {

// For each lane, the index of the hand card placed on it: the assignment that wins the
// most lanes, then loses the fewest, then spends the least power. Empty when the hand
// has fewer cards than there are lanes.
std::vector<int> BestAssignment(const std::vector<int>& handPowers, const std::vector<int>& enemyPowers);
// The `slots` strongest cards, strongest first (the boss lane's three).
std::vector<int> Strongest(const std::vector<int>& handPowers, int slots);
// The first `slots` cards in hand order.
std::vector<int> InHandOrder(int handSize, int slots);

} // namespace Game::Autoplay
