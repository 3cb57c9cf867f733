#pragma once
// How one monster form is drawn by the procedural art: a body shape, its
// colours, an overall size and a list of features added to the body.
#include <string>
#include <string_view>
#include <vector>

#include "art/CharacterLook.h"
#include "platform/math/Color.h"

namespace Game {

struct MonsterLook {
    enum class Body { Blob, Box, Capsule, Sphere, Tall, Beast, Bird, Shell, Stick };

    Body body = Body::Blob;
    engine::Color primary = engine::Color::white();
    engine::Color secondary = engine::Color::white();
    engine::Color accent = engine::Color::white();
    // Height scale of the whole model (1 = an ordinary follower).
    float size = 1.0f;
    // Parts such as "horns", "wings" or "eyes3"; see IsKnownFeature.
    std::vector<std::string> features;

    static std::string_view BodyName(Body body);
    static bool TryParseBody(std::string_view name, Body& out);
    static bool IsKnownFeature(std::string_view feature);
    // The names IsKnownFeature accepts, for messages.
    static std::string_view KnownFeatureList();

    // The procedural art's description of this look: the body maps to the closest
    // silhouette, features to accessories, face parts and patterns.
    engine::CharacterLook ToCharacterLook() const;
};

} // namespace Game
