#pragma once
// Builds a low-poly character from a CharacterLook: a root at the feet facing
// +Z, with the parts the animation clips pose by name. Each part pivots at its
// joint and hangs along -Y at rest:
//
//   <root>            feet on the ground; a blob shadow child "Shadow"
//     Body            at the hips; carries the head and the arms
//       Head          at the neck (or on the body's face for merged heads)
//       ArmL, ArmR    at the shoulders
//     LegL, LegR      at the hips
//
// Blob bodies have no legs (and their clip parts leave the legs empty). Every
// part carries a stand-in with fewer segments on its round shapes, drawn while
// the part spans less than kLowDetailBelow of the view's height.
#include <string>

#include "art/CharacterLook.h"
#include "platform/animation/ClipLibrary.h"

namespace engine {

class ArtKit;
class GameObject;
class Transform;

struct CharacterParts {
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
    float height = 1.0f; // metres, without accessories
    float radius = 0.5f; // of the footprint (shadow, colliders)
};

class CharacterBuilder {
public:
    static constexpr float kLowDetailBelow = 0.05f;

    struct Options {
        std::string name = "Character";
        bool shadow = true;
    };

    static CharacterParts Build(ArtKit& kit, const CharacterLook& look, Transform* parent = nullptr);
    static CharacterParts Build(ArtKit& kit, const CharacterLook& look, Transform* parent,
                                const Options& options);
    // The names and size the animation clips need for this look.
    static ClipParts PartsFor(const CharacterLook& look);
};

} // namespace engine
