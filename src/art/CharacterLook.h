#pragma once
// How a procedural character looks, as plain data the game fills from its
// content (a monster catalogue entry, a skin): silhouette, proportions,
// colours, face and accessories. The art kit turns it into meshes; two
// characters with equal looks share every mesh. Names() parse the lower-case
// keywords a content file uses ("round", "horns", "fangs"...).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct CharacterLook {
    enum class Body : uint8_t {
        Round, // a ball on legs
        Tall,  // an upright capsule
        Box,   // a rounded block
        Pear,  // narrow shoulders, wide hips
        Blob,  // a squat drop without legs that hops
        Slim,  // thin and long-limbed
    };
    enum class Head : uint8_t {
        Merged, // the face sits on the body itself
        Round,
        Box,
        Wide, // a broad oval
        Cone, // pointed top
    };
    enum class Mouth : uint8_t { None, Smile, Fangs, Grin, Beak, Tusks };
    enum class Pattern : uint8_t { None, Belly, Spots, Stripes };
    enum class Accessory : uint8_t {
        HornsSmall,
        HornsBig,
        Antennae,
        EarsPointy,
        EarsLong,
        EarsRound,
        Spikes, // a row down the back
        Crown,
        Hat, // a party cone
        Wings,
        Tail,
        Mohawk,
        Nose,  // a big round nose
        Shell, // a dome on the back
        Cape,
        Gem, // a jewel on the forehead
    };

    Body body = Body::Round;
    Head head = Head::Round;
    Mouth mouth = Mouth::Smile;
    Pattern pattern = Pattern::Belly;
    std::vector<Accessory> accessories;

    Color primary{0.35f, 0.7f, 0.95f, 1.0f};   // skin or fur
    Color secondary{0.95f, 0.92f, 0.8f, 1.0f}; // belly, hands and feet, pattern
    Color accent{1.0f, 0.8f, 0.25f, 1.0f};     // horns, crown, spikes
    Color eyeColor{0.15f, 0.12f, 0.1f, 1.0f};  // pupils

    float height = 1.0f;   // metres, feet to the top of the head (without accessories)
    float width = 1.0f;    // chubbiness: 1 is normal, 1.4 is stout
    float headSize = 1.0f; // relative head size
    int eyes = 2;          // 1 to 3
    float eyeSize = 1.0f;
    bool arms = true;
    bool legs = true; // Blob bodies never have legs
    float limbLength = 1.0f;

    bool Has(Accessory a) const;
    // A hash of every field: equal looks hash equal.
    uint64_t Hash() const;

    // Keyword parsers; false (and `out` untouched) for an unknown word.
    static bool ParseBody(std::string_view word, Body& out);
    static bool ParseHead(std::string_view word, Head& out);
    static bool ParseMouth(std::string_view word, Mouth& out);
    static bool ParsePattern(std::string_view word, Pattern& out);
    static bool ParseAccessory(std::string_view word, Accessory& out);
};

} // namespace engine
