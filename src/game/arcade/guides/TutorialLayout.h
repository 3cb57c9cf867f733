#pragma once
// The designed first-visit guide, as read from the factory layout's
// "tutorial" section: the steps in order, each watching one factory object by
// its name, with the hint's label; and the separate band hint over a
// building site.
#include <string>
#include <vector>

namespace Game {

struct FactoryTutorialStep {
    // Collect: an item taken from a pick-up stack (the start pile, a machine's output, a coin stack).
    // CardGet: a product taken from a machine's output. Send: an item landed on a machine's input.
    // CardSell: the truck sold an item. Unlock: a building site was built.
    enum class Kind { Collect, CardGet, Send, CardSell, Unlock };
    Kind kind = Kind::Collect;
    std::string target; // the watched object's name
    int input = 0;      // Send: which input stack of the machine
    std::string label;  // the hint's short text

    static const char* KindName(Kind kind) {
        switch (kind) {
        case Kind::Collect:
            return "Collect";
        case Kind::CardGet:
            return "CardGet";
        case Kind::Send:
            return "Send";
        case Kind::CardSell:
            return "CardSell";
        case Kind::Unlock:
            return "Unlock";
        }
        return "?";
    }
};

struct FactoryBandHint {
    std::string site; // the building site it points at; empty: no band hint
    std::string label;
};

struct FactoryTutorial {
    std::vector<FactoryTutorialStep> steps;
    FactoryBandHint band;
};

} // namespace Game
