#include "game/battle/MonsterLook.h"

#include <array>

namespace Game {

namespace {

constexpr std::array<std::string_view, 9> kBodies = {"Blob",  "Box",  "Capsule", "Sphere", "Tall",
                                                     "Beast", "Bird", "Shell",   "Stick"};

constexpr std::array<std::string_view, 27> kFeatures = {
    "eyes1", "eyes2",   "eyes3", "horns", "ears",   "antenna", "tail",    "wings",  "spikes",
    "crown", "beard",   "mane",  "fangs", "claws",  "bolts",   "gears",   "flames", "stitches",
    "hat",   "antlers", "nose",  "cape",  "shield", "gem",     "stripes", "glow",   "shell"};

} // namespace

std::string_view MonsterLook::BodyName(Body body) {
    size_t i = static_cast<size_t>(body);
    return i < kBodies.size() ? kBodies[i] : std::string_view();
}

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

} // namespace Game
