#pragma once
// Builds a monster card: a framed, rounded card standing in its object's XY
// plane with its face towards -Z (towards a camera in front of it), a
// backdrop with a miniature of the monster built from its look, a name
// banner, a cost coin (top left) and a power badge (top right), and stars for
// its tier. 1 m wide and 1.4 m tall at scale 1, centred on the origin.
#include <string>

#include "art/CharacterBuilder.h"
#include "art/CharacterLook.h"

namespace engine {

class ArtKit;
class TextLabel;

struct CardLook {
    CharacterLook monster;
    std::string name;
    int cost = 0;
    int power = 0;
    int stars = 0; // 0..3 tier stars under the picture
    Color frame{0.25f, 0.55f, 0.95f, 1.0f};
    Color backdrop{0.78f, 0.9f, 1.0f, 1.0f};
    bool showCost = true;
};

struct CardParts {
    GameObject* root = nullptr;
    CharacterParts monster; // the miniature (its parts can be animated)
    TextLabel* name = nullptr;
    TextLabel* cost = nullptr;
    TextLabel* power = nullptr;
};

class CardBuilder {
public:
    static constexpr float kWidth = 1.0f;
    static constexpr float kHeight = 1.4f;

    static CardParts Build(ArtKit& kit, const CardLook& look, Transform* parent = nullptr);
};

} // namespace engine
