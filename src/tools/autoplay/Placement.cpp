/*
 * Chooses hand cards for the lanes and returns their positions in the hand, not their powers.
 * BestAssignment trims a sorted copy of the hand, lets Search try the assignments of the cards
 * left, and maps the winner back to hand positions. Strongest and InHandOrder pick without looking
 * at the enemies.
 */
#include "tools/autoplay/Placement.h"

#include <algorithm>
#include <numeric>

namespace Game::Autoplay {

namespace {
struct Score {
    int wins = 0, sum = 0, spent = 0;
    // sum is wins minus losses, so at equal wins the higher sum has fewer losses: a win, a draw
    // and a loss give 0, a win and two losses give -1.
    bool Beats(const Score& o) const {
        if (wins != o.wins) return wins > o.wins;
        if (sum != o.sum) return sum > o.sum;
        return spent < o.spent;
    }
};

void Search(const std::vector<int>& hand, const std::vector<int>& enemies, size_t lane,
            std::vector<int>& current, std::vector<bool>& used, Score score, Score& best,
            std::vector<int>& bestPick) {
    if (lane == enemies.size()) {
        // The first full assignment is taken whatever its score, since the blank best with sum 0
        // would turn away one that only loses. On a complete tie the earlier one stays.
        if (bestPick.empty() || score.Beats(best)) {
            best = score;
            bestPick = current;
        }
        return;
    }
    for (size_t c = 0; c < hand.size(); ++c) {
        if (used[c]) continue;
        const int r = hand[c] > enemies[lane] ? 1 : (hand[c] == enemies[lane] ? 0 : -1);
        Score next = score;
        next.wins += r > 0 ? 1 : 0;
        next.sum += r;
        next.spent += hand[c];
        // used and current are shared by all depths, so both are undone after the call; the score
        // is passed by value and needs no undoing.
        used[c] = true;
        current.push_back(static_cast<int>(c));
        Search(hand, enemies, lane + 1, current, used, next, best, bestPick);
        current.pop_back();
        used[c] = false;
    }
}
} // namespace

std::vector<int> BestAssignment(const std::vector<int>& handPowers, const std::vector<int>& enemyPowers) {
    if (handPowers.size() < enemyPowers.size()) return {};
    // Cards of equal power are interchangeable: search one of each power per lane count.
    std::vector<int> order(handPowers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return handPowers[a] < handPowers[b]; });
    std::vector<int> hand, index;
    for (int i : order) {
        int same = 0;
        for (int h : hand)
            same += h == handPowers[i] ? 1 : 0;
        // With two lanes, powers 5, 5, 5, 2 shrink to 2, 5, 5: no assignment can use a third equal
        // card.
        if (same < static_cast<int>(enemyPowers.size())) {
            hand.push_back(handPowers[i]);
            index.push_back(i);
        }
    }
    std::vector<int> current, pick;
    std::vector<bool> used(hand.size(), false);
    Score best;
    Search(hand, enemyPowers, 0, current, used, Score{}, best, pick);
    // Hand 5, 3, 8 against 4, 7 is searched as 3, 5, 8; the pick 1, 2 becomes hand positions 0, 2.
    for (int& p : pick)
        p = index[static_cast<size_t>(p)];
    return pick;
}

std::vector<int> Strongest(const std::vector<int>& handPowers, int slots) {
    std::vector<int> order(handPowers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return handPowers[a] > handPowers[b]; });
    if (static_cast<int>(order.size()) > slots) order.resize(static_cast<size_t>(slots));
    return order;
}

std::vector<int> InHandOrder(int handSize, int slots) {
    // A negative count would become a huge size in the cast, so it is raised to 0 first.
    std::vector<int> order(static_cast<size_t>(std::max(0, std::min(handSize, slots))));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace Game::Autoplay
