/*
 * Turns a monster's look record into the procedural art's character description, and translates
 * between body shapes, feature names and text. The name functions read two constant tables and
 * keep no state. The conversion works in layers: colours and height first, then the silhouette for
 * the body, then the features in list order, so a later layer can replace a head or mouth chosen
 * by an earlier one.
 */
#include "game/battle/MonsterLook.h"

#include <array>

namespace Game {

namespace {

// Indexed by the numeric value of Body, so the order must match the enum: Body::Bird is 6 and
// kBodies[6] is "Bird".
constexpr std::array<std::string_view, 9> kBodies = {"Blob",  "Box",  "Capsule", "Sphere", "Tall",
                                                     "Beast", "Bird", "Shell",   "Stick"};

// KnownFeatureList spells out the same names by hand, so a change here has to be made there too.
constexpr std::array<std::string_view, 27> kFeatures = {
    "eyes1", "eyes2",   "eyes3", "horns", "ears",   "antenna", "tail",    "wings",  "spikes",
    "crown", "beard",   "mane",  "fangs", "claws",  "bolts",   "gears",   "flames", "stitches",
    "hat",   "antlers", "nose",  "cape",  "shield", "gem",     "stripes", "glow",   "shell"};

} // namespace

std::string_view MonsterLook::BodyName(Body body) {
    size_t i = static_cast<size_t>(body);
    // A value outside the enum, even a negative one, becomes an index past the table and gives an
    // empty view.
    return i < kBodies.size() ? kBodies[i] : std::string_view();
}

// The match is exact, including case. On failure out keeps whatever the caller had in it.
bool MonsterLook::TryParseBody(std::string_view name, Body& out) {
    for (size_t i = 0; i < kBodies.size(); ++i)
        if (kBodies[i] == name) {
            out = static_cast<Body>(i);
            return true;
        }
    return false;
}

bool MonsterLook::IsKnownFeature(std::string_view feature) {
    for (std::string_view f : kFeatures)
        if (f == feature) return true;
    return false;
}

std::string_view MonsterLook::KnownFeatureList() {
    return "eyes1, eyes2, eyes3, horns, ears, antenna, tail, wings, spikes, crown, beard, mane, fangs, "
           "claws, bolts, gears, flames, stitches, hat, antlers, nose, cape, shield, gem, stripes, glow, "
           "shell";
}

engine::CharacterLook MonsterLook::ToCharacterLook() const {
    using C = engine::CharacterLook;
    C look;
    look.primary = primary;
    look.secondary = secondary;
    look.accent = accent;
    // Height is held between 0.4 and 3.0: a size of 5.0 gives 3.0 and 0.1 gives 0.4.
    look.height = size < 0.4f ? 0.4f : (size > 3.0f ? 3.0f : size);
    // Fields a case does not set keep the defaults of CharacterLook.
    switch (body) {
    case Body::Blob:
        look.body = C::Body::Blob, look.head = C::Head::Merged;
        break;
    case Body::Box:
        look.body = C::Body::Box, look.head = C::Head::Box;
        break;
    case Body::Capsule:
        look.body = C::Body::Tall;
        break;
    case Body::Sphere:
        look.body = C::Body::Round, look.head = C::Head::Merged;
        break;
    case Body::Tall:
        look.body = C::Body::Slim, look.limbLength = 1.2f;
        break;
    case Body::Beast:
        look.body = C::Body::Pear, look.head = C::Head::Wide, look.width = 1.3f;
        break;
    case Body::Bird:
        look.body = C::Body::Round, look.mouth = C::Mouth::Beak;
        break;
    case Body::Shell:
        look.body = C::Body::Round, look.width = 1.2f;
        break;
    case Body::Stick:
        look.body = C::Body::Slim, look.width = 0.8f, look.limbLength = 1.3f;
        break;
    }
    // Several names can lead to one accessory, so duplicates are dropped here: a Shell body that
    // also lists "shell" still gets a single shell.
    auto add = [&look](C::Accessory a) {
        if (!look.Has(a)) look.accessories.push_back(a);
    };
    if (body == Body::Shell) add(C::Accessory::Shell);
    // Eyes, mouth, pattern and head hold one value each, so the last feature naming one wins:
    // "fangs" then "beard" ends as a grin, and either replaces a Bird's beak. Accessories add up
    // instead. Horns depend on the unclamped size: 1.3 still gives small ones, 1.4 big ones.
    for (const std::string& f : features) {
        if (f == "eyes1")
            look.eyes = 1;
        else if (f == "eyes2")
            look.eyes = 2;
        else if (f == "eyes3")
            look.eyes = 3;
        else if (f == "horns")
            add(size > 1.3f ? C::Accessory::HornsBig : C::Accessory::HornsSmall);
        else if (f == "antlers")
            add(C::Accessory::HornsBig);
        else if (f == "ears")
            add(body == Body::Beast ? C::Accessory::EarsRound : C::Accessory::EarsPointy);
        else if (f == "antenna")
            add(C::Accessory::Antennae);
        else if (f == "tail")
            add(C::Accessory::Tail);
        else if (f == "wings")
            add(C::Accessory::Wings);
        else if (f == "spikes")
            add(C::Accessory::Spikes);
        else if (f == "crown")
            add(C::Accessory::Crown);
        else if (f == "hat")
            add(C::Accessory::Hat);
        else if (f == "mane" || f == "flames")
            add(C::Accessory::Mohawk);
        else if (f == "nose")
            add(C::Accessory::Nose);
        else if (f == "cape")
            add(C::Accessory::Cape);
        else if (f == "gem" || f == "glow")
            add(C::Accessory::Gem);
        else if (f == "shell")
            add(C::Accessory::Shell);
        else if (f == "fangs")
            look.mouth = C::Mouth::Fangs;
        else if (f == "beard")
            look.mouth = C::Mouth::Grin;
        else if (f == "stripes" || f == "stitches")
            look.pattern = C::Pattern::Stripes;
        else if (f == "bolts" || f == "gears")
            look.head = C::Head::Box;
    }
    // Tests the resulting silhouette, which only Body::Blob maps to; the other bodies leave the
    // legs setting alone.
    if (look.body == C::Body::Blob) look.legs = false;
    return look;
}

} // namespace Game
