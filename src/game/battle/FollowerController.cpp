#include "game/battle/FollowerController.h"

#include <array>
#include <cctype>

namespace Game {

namespace {

// Indexed by the enumeration's value.
constexpr std::array<std::string_view, FollowerController::kFollowerTypeCount> kNames = {
    "Gearbot",
    "GearbotMerged",
    "Scalder",
    "ScalderMerged",
    "Fuzzlong",
    "FuzzlongMerged",
    "Bruton",
    "BrutonMerged",
    "Brawlo",
    "BrawloMerged",
    "Stickman",
    "Volter",
    "VolterMerged",
    "Stitcher",
    "StitcherMerged",
    "Tallmira",
    "TallmiraMerged",
    "Grinner",
    "GrinnerMerged",
    "Valkyra",
    "ValkyraMerged",
    "FireLion",
    "FireLionMerged",
    "Muffy",
    "MuffyMerged",
    "Bunbun",
    "BunbunMerged",
    "PudiPudi",
    "PudiPudiMerged",
    "Skelly",
    "SkellyMerged",
    "Tauren",
    "TaurenMerged",
    "Birdie",
    "BirdieMerged",
    "Mushmon",
    "MushmonMerged",
    "Turtle",
    "TurtleMerged",
    "None",
    "TrollDeer",
    "TrollDeerMerged",
    "MrClown",
    "MrClownMerged",
    "Wolfie",
    "WolfieMerged",
    "Rivetor",
    "RivetorMerged",
    "Emberox",
    "EmberoxMerged",
    "Jadessa",
    "JadessaMerged",
    "Webber",
    "WebberMerged",
    "Blue",
    "BlueMerged",
    "FuzzlongDiamondMerged",
    "VolterDiamondMerged",
    "ValkyraDiamondMerged",
    "BrutonDiamondMerged",
    "ScalderDiamondMerged",
    "JadessaDiamondMerged",
    "Blocky",
    "BlockyMerged",
    "Voidling",
    "VoidlingMerged",
    "Sidekid",
    "SidekidMerged",
    "Fizzwit",
    "FizzwitMerged",
    "Santa",
    "SantaMerged",
    "Stretcha",
    "StretchaMerged",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view FollowerController::TypeName(FollowerType type) {
    int v = static_cast<int>(type);
    return IsValid(v) ? kNames[static_cast<size_t>(v)] : std::string_view();
}

bool FollowerController::TryParseType(std::string_view name, FollowerType& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) {
            out = static_cast<FollowerType>(i);
            return true;
        }
    return false;
}

} // namespace Game
