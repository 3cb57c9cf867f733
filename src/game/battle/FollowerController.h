#pragma once
// A monster of the runner mode: a member of the crowd, the monster of a card or
// an enemy at the finish. This header names every monster kind and holds the
// merge record each follower template carries.
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"

namespace Game {

class FollowerController : public engine::Component {
public:
    // The numbers are stored in level records and the names are read from the remote
    // unlock order, so both are fixed. 39 is "no monster".
    enum class FollowerType : int32_t {
        Gearbot = 0,
        GearbotMerged = 1,
        Scalder = 2,
        ScalderMerged = 3,
        Fuzzlong = 4,
        FuzzlongMerged = 5,
        Bruton = 6,
        BrutonMerged = 7,
        Brawlo = 8,
        BrawloMerged = 9,
        Stickman = 10,
        Volter = 11,
        VolterMerged = 12,
        Stitcher = 13,
        StitcherMerged = 14,
        Tallmira = 15,
        TallmiraMerged = 16,
        Grinner = 17,
        GrinnerMerged = 18,
        Valkyra = 19,
        ValkyraMerged = 20,
        FireLion = 21,
        FireLionMerged = 22,
        Muffy = 23,
        MuffyMerged = 24,
        Bunbun = 25,
        BunbunMerged = 26,
        PudiPudi = 27,
        PudiPudiMerged = 28,
        Skelly = 29,
        SkellyMerged = 30,
        Tauren = 31,
        TaurenMerged = 32,
        Birdie = 33,
        BirdieMerged = 34,
        Mushmon = 35,
        MushmonMerged = 36,
        Turtle = 37,
        TurtleMerged = 38,
        None = 39,
        TrollDeer = 40,
        TrollDeerMerged = 41,
        MrClown = 42,
        MrClownMerged = 43,
        Wolfie = 44,
        WolfieMerged = 45,
        Rivetor = 46,
        RivetorMerged = 47,
        Emberox = 48,
        EmberoxMerged = 49,
        Jadessa = 50,
        JadessaMerged = 51,
        Webber = 52,
        WebberMerged = 53,
        Blue = 54,
        BlueMerged = 55,
        FuzzlongDiamondMerged = 56,
        VolterDiamondMerged = 57,
        ValkyraDiamondMerged = 58,
        BrutonDiamondMerged = 59,
        ScalderDiamondMerged = 60,
        JadessaDiamondMerged = 61,
        Blocky = 62,
        BlockyMerged = 63,
        Voidling = 64,
        VoidlingMerged = 65,
        Sidekid = 66,
        SidekidMerged = 67,
        Fizzwit = 68,
        FizzwitMerged = 69,
        Santa = 70,
        SantaMerged = 71,
        Stretcha = 72,
        StretchaMerged = 73,
    };
    static constexpr int kFollowerTypeCount = 74;

    // What a follower template is and what merging it produces.
    struct FollowerData {
        FollowerType type = FollowerType::None;
        FollowerType baseType = FollowerType::None;
        bool canMerge = false;
        bool isMerged = false;
        bool canDiamondMerge = false;
        bool isDiamondMerged = false;
        FollowerType mergedType = FollowerType::None;
        FollowerType diamondMergedType = FollowerType::None;
    };

    // The value's name ("ScalderMerged"); "" for a number outside the enumeration.
    static std::string_view TypeName(FollowerType type);
    // Parses a name, ignoring case; false (and out unchanged) for an unknown name.
    static bool TryParseType(std::string_view name, FollowerType& out);
    static bool IsValid(int value) { return value >= 0 && value < kFollowerTypeCount; }
};

using FollowerType = FollowerController::FollowerType;
using FollowerData = FollowerController::FollowerData;

} // namespace Game
