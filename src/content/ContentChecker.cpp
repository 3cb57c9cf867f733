/*
 * Walks the loaded content table by table and reports each broken reference or out-of-range value
 * to the diagnostics, going on after an error so that one run lists as many problems as it can. A
 * private Checker holds the content, the diagnostics and a catalogue for monster lookups while its
 * checks run in turn. The public Check then adds the factory, upgrade and fortune wheel checkers
 * and decides the result from how much the error count grew. LoadAndCheck puts the loader in front
 * of that.
 */
#include "content/ContentChecker.h"

#include <map>
#include <set>

#include "content/CardVideo.h"
#include "content/ContactCoverage.h"
#include "content/ContentLoader.h"
#include "content/ContentReader.h"
#include "content/FactoryChecker.h"
#include "content/FactoryUpgradesChecker.h"
#include "content/FortuneWheelChecker.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelController.h"
#include "persistence/RemoteConfigValues.h"

namespace Game {

namespace {

// These labels go in the file position of a report; the last one is no file, because the level
// lists come from the remote settings.
constexpr const char* kStagesInfo = "StagesInfo.json";
constexpr const char* kLevels = "levels.json";
constexpr const char* kMonsters = "monsters.json";
constexpr const char* kEnvironment = "environment.json";
constexpr const char* kRemote = "remote settings";

std::string Quote(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q.append(s);
    q += '"';
    return q;
}
// A value without a type name is shown as its number, so a message about a bad enum value still
// says which one it was.
std::string Name(FollowerType t) {
    std::string_view n = FollowerController::TypeName(t);
    return n.empty() ? std::to_string(static_cast<int>(t)) : std::string(n);
}
// The size test must come first: with a tail longer than s the unsigned subtraction would wrap
// round and substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
// The base values: every value but None and the merged and diamond forms.
bool IsBaseValue(FollowerType t) {
    // Testing for the one ending "Merged" is enough for both higher forms, since a name such as
    // XDiamondMerged ends with it too. Values that have no name are refused as well.
    std::string_view n = FollowerController::TypeName(t);
    return t != FollowerType::None && !n.empty() && !EndsWith(n, "Merged");
}

// The result is a view into the caller's text and lives no longer than it. For " ab " b is 1 and
// the last non-space is at 2, so the length is 2 - 1 + 1 = 2. Text of nothing but spaces gives an
// empty view.
std::string_view TrimView(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t b = s.find_first_not_of(kSpace);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// Built for a single Run. It keeps references to the content and the diagnostics, so both must
// outlive it.
class Checker {
public:
    Checker(const GameContent& c, ContentDiagnostics& d) : _c(c), _d(d) {
        // The catalogue gets a pointer to the monsters of the content under check, so its lookups
        // answer from the same data that the checks walk.
        _catalogue.monstersData = &c.monsters;
    }

    // No check leaves a result behind for a later one, so the order here decides only the order of
    // the reports. Each check therefore has to cope by itself with records that another one has
    // already found wrong.
    void Run(std::string_view levelOrder, std::string_view repeatingLevels) {
        CheckStageTable();
        CheckStageTemplates();
        CheckCatalogue();
        CheckVideoCards();
        CheckLevels();
        CheckRemoteLists(levelOrder, repeatingLevels);
        CheckEnvironment();
        ContactCoverage::Check(_c, levelOrder, repeatingLevels, _d);
    }

private:
    void Error(const std::string& file, std::string field, std::string message) {
        _d.Error(file, std::move(field), std::move(message));
    }

    // A kind some content can put into play needs a catalogue record and a follower template.
    void CheckProducible(FollowerType t, const std::string& file, const std::string& field) {
        // Returning here keeps None from also being reported as lacking a record and a template.
        if (t == FollowerType::None) {
            Error(file, field, "None is not a monster");
            return;
        }
        // The two flags choose the form to look for: base, merged, then diamond. A kind may be any
        // of the three, so one hit is enough.
        bool record = _catalogue.GetFollowerCreationDataOfType(t, false, false) ||
                      _catalogue.GetFollowerCreationDataOfType(t, true, false) ||
                      _catalogue.GetFollowerCreationDataOfType(t, true, true);
        if (!record) Error(file, field, Name(t) + " has no record in monsters.json followers");
        // Tested apart from the record, so a kind that lacks both gets two reports and both gaps
        // can be filled at once.
        if (!_catalogue.GetFollowerOfType(t))
            Error(file, field, Name(t) + " has no follower template in monsters.json generatedFollowers");
    }

    // Checks each stage id, then that its template exists, and last that the id and the template
    // agree on whether this is a card stage.
    void CheckStageTable() {
        std::map<std::string, size_t> seen;
        for (size_t i = 0; i < _c.stagesInfo.stageInfos.size(); ++i) {
            const StageInfo& s = _c.stagesInfo.stageInfos[i];
            std::string at = ContentReader::Index("stageInfos", i);
            if (s.id.empty()) Error(kStagesInfo, at + ".id", "empty stage id");
            if (s.id.find('_') != std::string::npos)
                Error(kStagesInfo, at + ".id",
                      "stage id " + Quote(s.id) +
                          " contains \"_\"; levels would name only the part before it");
            // A failed emplace leaves the first index in the map. With ids A, B, A the third entry
            // finds 0 there and is reported as a duplicate of stageInfos[0]; its template is not
            // looked at, because the first entry wins.
            auto [it, fresh] = seen.emplace(s.id, i);
            if (!fresh) {
                Error(kStagesInfo, at + ".id",
                      "duplicated stage id " + Quote(s.id) + " (first in stageInfos[" +
                          std::to_string(it->second) + "], which wins)");
                continue;
            }
            const StageTemplate* t = _c.FindStageTemplate(s.name);
            if (!t) {
                Error(kStagesInfo, at + ".name", "no stage template Stages/" + s.name + ".json");
                continue;
            }
            // Card stages are recognised by their id alone, while the slots come from the
            // template, so the two can disagree either way. A card id with 1 slot fails the first
            // test below, and a plain id with 2 slots fails the second.
            const bool card = RuntimeLevelCreator::IsCardStage(s.id);
            const int slots = t->CountOf(StageObject::Kind::CardSlot);
            if (card && slots != 2)
                Error(kStagesInfo, at + ".id",
                      Quote(s.id) + " names a card stage but Stages/" + s.name + ".json has " +
                          std::to_string(slots) + " card slots instead of 2");
            if (!card && slots > 0)
                Error(kStagesInfo, at + ".id",
                      "Stages/" + s.name + ".json has card slots but " + Quote(s.id) +
                          " holds none of CDS, TT2, TT3, TT4, so its cards would never be set up");
        }
    }

    // Goes through the templates themselves, so one that no stage id names is checked too.
    void CheckStageTemplates() {
        for (const StageTemplate& t : _c.stageTemplates) {
            std::string file = "Stages/" + t.name + ".json";
            // The length is measured only when there are at least two points; a template with
            // fewer gets no report from this test.
            if (t.splinePoints.size() >= 2 && t.PolygonLength() < 1.0f)
                Error(file, "spline.points", "the road is shorter than 1 m");
            // The sides are counted apart because a total is not enough: two Left slots and no
            // Right one add up to 2, which satisfies the stage table check, but fail the test
            // after the loop.
            int left = 0, right = 0;
            for (size_t i = 0; i < t.objects.size(); ++i) {
                const StageObject& o = t.objects[i];
                std::string at = ContentReader::Index("objects", i);
                switch (o.kind) {
                // A slot whose side is not Left is counted as Right.
                case StageObject::Kind::CardSlot:
                    (o.side == StageObject::Side::Left ? left : right)++;
                    break;
                case StageObject::Kind::MysteryGate:
                    for (size_t k = 0; k < o.rewards.size(); ++k)
                        CheckProducible(o.rewards[k], file, ContentReader::Index(at + ".rewards", k));
                    break;
                case StageObject::Kind::MoneyPlatform:
                    CheckProducible(o.followerType, file, at + ".followerType");
                    break;
                case StageObject::Kind::UpgradableStand:
                    for (size_t k = 0; k < o.followerUpgrades.size(); ++k)
                        CheckProducible(o.followerUpgrades[k].type, file,
                                        ContentReader::Index(at + ".followerUpgrades", k) + ".type");
                    break;
                // A kind outside the two allowed ones gets only that report; the catalogue is
                // asked only about an allowed kind.
                case StageObject::Kind::RoadsideAttacker:
                    if (o.followerType != FollowerType::Stickman && o.followerType != FollowerType::Scalder)
                        Error(file, at + ".followerType",
                              "roadside attackers are Stickman or Scalder, not " + Name(o.followerType));
                    else
                        CheckProducible(o.followerType, file, at + ".followerType");
                    break;
                // The remaining kinds have no monster checked here. A new kind of object that
                // hands out or spawns a monster needs its own case, or a missing record or
                // template would go unreported.
                default:
                    break;
                }
            }
            if (left + right > 0 && (left != 1 || right != 1))
                Error(file, "objects", "a card stage has one Left and one Right card slot");
        }
    }

    // Runs in two passes, first over the records and then over the templates. Each pass fills a
    // map from kind to first index, which catches duplicates during the loop and gaps after it.
    void CheckCatalogue() {
        const MonstersData& m = _c.monsters;
        std::map<FollowerType, size_t> records;
        for (size_t i = 0; i < m.followers.size(); ++i) {
            const FollowerCreationData& f = m.followers[i];
            std::string at = ContentReader::Index("followers", i);
            // Skipping before the emplace below keeps merged and diamond values out of records, so
            // the map holds base kinds only.
            if (!IsBaseValue(f.type)) {
                Error(kMonsters, at + ".type", Name(f.type) + " is not a base kind");
                continue;
            }
            // Only the first record of a kind has its fields checked; a later one is reported as a
            // duplicate and left at that.
            if (!records.emplace(f.type, i).second) {
                Error(kMonsters, at + ".type", "a second record of " + Name(f.type));
                continue;
            }
            std::string base = Name(f.type);
            if (f.name.empty()) Error(kMonsters, at + ".name", "empty card name");
            if (f.IPSafeName.empty()) Error(kMonsters, at + ".IPSafeName", "empty neutral name");
            if (f.power <= 0) Error(kMonsters, at + ".power", "must be above 0");
            if (f.cost < 0) Error(kMonsters, at + ".cost", "must be 0 or above");
            if (f.cardTier == CardTier::Tier3 || f.cardTier == CardTier::Tier4)
                Error(kMonsters, at + ".cardTier", "Tier3 and Tier4 belong to merged and diamond cards");
            // The merged form is tied to the base by name: the record of a kind X has to point to
            // XMerged.
            if (f.canMerge) {
                if (Name(f.mergedType) != base + "Merged")
                    Error(kMonsters, at + ".mergedType",
                          "the merged form of " + base + " is " + base + "Merged, not " + Name(f.mergedType));
                // Merging must pay more than the two cards put in. With a base power of 10 a
                // merged power of 20 is refused and 21 is accepted.
                if (f.mergedPower <= 2 * f.power)
                    Error(kMonsters, at + ".mergedPower",
                          std::to_string(f.mergedPower) + " must be above two base powers (" +
                              std::to_string(2 * f.power) + ")");
                if (f.mergedName.empty()) Error(kMonsters, at + ".mergedName", "empty card name");
                if (f.IPSafeMergedName.empty())
                    Error(kMonsters, at + ".IPSafeMergedName", "empty neutral name");
            } else {
                // The opposite mistake: TryParseType finds a type called base + "Merged" although
                // the record says the kind cannot merge. A kind with no such type may leave
                // canMerge false.
                FollowerType merged = FollowerType::None;
                if (FollowerController::TryParseType(base + "Merged", merged))
                    Error(kMonsters, at + ".canMerge",
                          base + " has a merged value (" + base + "Merged) but canMerge is false");
                if (f.canMergeDiamond)
                    Error(kMonsters, at + ".canMergeDiamond", "a diamond form needs a merged form");
            }
            // Only whether the name parses matters here; the parsed value itself is not used.
            FollowerType diamond = FollowerType::None;
            const bool hasDiamondValue = FollowerController::TryParseType(base + "DiamondMerged", diamond);
            if (f.canMergeDiamond) {
                if (Name(f.diamondMergedType) != base + "DiamondMerged")
                    Error(kMonsters, at + ".diamondMergedType",
                          "the diamond form of " + base + " is " + base + "DiamondMerged, not " +
                              Name(f.diamondMergedType));
                // The same rule one step up, measured against the merged power: after a merged
                // power of 21 the diamond form needs at least 43.
                if (f.diamondMergedPower <= 2 * f.mergedPower)
                    Error(kMonsters, at + ".diamondMergedPower",
                          std::to_string(f.diamondMergedPower) + " must be above two merged powers (" +
                              std::to_string(2 * f.mergedPower) + ")");
                if (f.diamondMergedName.empty())
                    Error(kMonsters, at + ".diamondMergedName", "empty card name");
                if (f.IPSafeDiamondMergedName.empty())
                    Error(kMonsters, at + ".IPSafeDiamondMergedName", "empty neutral name");
            } else if (hasDiamondValue) {
                Error(kMonsters, at + ".canMergeDiamond",
                      base + " has a diamond value (" + base + "DiamondMerged) but canMergeDiamond is false");
            }
        }
        // Relies on the enum values running from 0 up to kFollowerTypeCount - 1 without gaps that
        // matter; a kind beyond the count would not be missed here.
        for (int v = 0; v < FollowerController::kFollowerTypeCount; ++v) {
            FollowerType t = static_cast<FollowerType>(v);
            if (IsBaseValue(t) && !records.count(t)) Error(kMonsters, "followers", "no record of " + Name(t));
        }

        // Unlike the records, templates are wanted for each form separately, so merged and diamond
        // kinds need their own entries too.
        std::map<FollowerType, size_t> templates;
        for (size_t i = 0; i < m.generatedFollowers.size(); ++i) {
            const FollowerData& d = m.generatedFollowers[i].followerData;
            std::string at = ContentReader::Index("generatedFollowers", i);
            if (d.type == FollowerType::None) {
                Error(kMonsters, at + ".type", "None has no template");
                continue;
            }
            // The first template of a kind is the one in use, so a later one is reported and not
            // compared with the record.
            if (!templates.emplace(d.type, i).second) {
                Error(kMonsters, at + ".type",
                      "a second template of " + Name(d.type) + " (the first, generatedFollowers[" +
                          std::to_string(templates[d.type]) + "], is the one used)");
                continue;
            }
            CheckTemplate(d, at);
        }
        for (int v = 0; v < FollowerController::kFollowerTypeCount; ++v) {
            FollowerType t = static_cast<FollowerType>(v);
            if (t != FollowerType::None && !templates.count(t))
                Error(kMonsters, "generatedFollowers", "no follower template of " + Name(t));
        }
        // Uses the records map filled above, so this has to stay after the first loop.
        for (const auto& [type, sprite] : m.rewardedCardSprites)
            if (!IsBaseValue(type) || !records.count(type))
                Error(kMonsters, "rewardedCardSprites", Name(type) + " is not a base kind with a record");
    }

    // Checks the clip settings against the limits in CardVideo, then the list of forms that get a
    // clip.
    void CheckVideoCards() {
        const MonstersData::VideoCards& v = _c.monsters.videoCards;
        const std::string at = "videoCards";
        if (v.frameCount < CardVideo::kMinFrames || v.frameCount > CardVideo::kMaxFrames)
            Error(kMonsters, at + ".frameCount", "must be 2 to 64, found " + std::to_string(v.frameCount));
        // Written as a negated range so that NaN is caught: each comparison with NaN is false, and
        // the negation turns that into an error. A plain test for too low or too high would let it
        // through. The turn angle below is tested the same way.
        if (!(v.framesPerSecond >= CardVideo::kMinFramesPerSecond &&
              v.framesPerSecond <= CardVideo::kMaxFramesPerSecond))
            Error(kMonsters, at + ".framesPerSecond", "must be 1 to 60");
        if (!(v.turnDegrees >= 0.0f && v.turnDegrees <= CardVideo::kMaxTurnDegrees))
            Error(kMonsters, at + ".turnDegrees", "must be 0 to 90");
        if (!CardVideo::IsMotion(v.motion))
            Error(kMonsters, at + ".motion",
                  "unknown motion \"" + v.motion + "\" (Idle, Win, Walk, Run, Roar, Attack, Punch)");
        // A repeated form is reported as such and not looked up again, so an unknown form listed
        // twice gives one report of each sort.
        std::map<FollowerType, size_t> seen;
        for (size_t i = 0; i < v.cards.size(); ++i) {
            const FollowerType t = v.cards[i];
            const std::string field = ContentReader::Index(at + ".cards", i);
            if (!seen.emplace(t, i).second)
                Error(kMonsters, field, Name(t) + " is listed twice");
            else if (!_catalogue.GetFollowerCreationDataOfType(t, false, false) &&
                     !_catalogue.GetFollowerCreationDataOfType(t, true, false) &&
                     !_catalogue.GetFollowerCreationDataOfType(t, true, true))
                Error(kMonsters, field, Name(t) + " is no card of the catalogue");
        }
    }

    // The template's FollowerData must say what the record of its kind says.
    void CheckTemplate(const FollowerData& d, const std::string& at) {
        // Finds the record and at the same time which form of it d.type is: 0 base, 1 merged, 2
        // diamond. Each later lookup runs only while f is still null, so the first match settles
        // the form that the expectations below depend on.
        const FollowerCreationData* f = _catalogue.GetFollowerCreationDataOfType(d.type, false, false);
        int form = 0;
        if (!f && (f = _catalogue.GetFollowerCreationDataOfType(d.type, true, false))) form = 1;
        if (!f && (f = _catalogue.GetFollowerCreationDataOfType(d.type, true, true))) form = 2;
        if (!f) {
            Error(kMonsters, at + ".type", "no record in followers has " + Name(d.type) + " as a form");
            return;
        }
        auto expect = [&](const char* field, bool ok, const std::string& what) {
            if (!ok) Error(kMonsters, at + "." + field, Name(d.type) + ": " + what);
        };
        auto expectType = [&](const char* field, FollowerType got, FollowerType want) {
            expect(field, got == want,
                   std::string(field) + " is " + Name(got) + ", the record says " + Name(want));
        };
        // The record found belongs to the base kind even when d is a merged or diamond form, so
        // its type is what baseType must hold in all three forms.
        expectType("baseType", d.baseType, f->type);
        // A diamond template names itself here. The lower forms name the record's diamond form, or
        // None when the kind has none.
        expectType("diamondMergedType", d.diamondMergedType,
                   form == 2 ? d.type : (f->canMergeDiamond ? f->diamondMergedType : FollowerType::None));
        if (form == 0) {
            expect("canMerge", d.canMerge == f->canMerge, "canMerge differs from the record");
            expectType("mergedType", d.mergedType, f->canMerge ? f->mergedType : FollowerType::None);
            expect("isMerged", !d.isMerged, "a base template is not merged");
            expect("isDiamondMerged", !d.isDiamondMerged, "a base template is not diamond-merged");
            // One-sided on purpose of the test: a base template may leave canDiamondMerge false
            // although the record allows a diamond form, but may not claim one that the record
            // lacks. Higher forms must match the record exactly.
            expect("canDiamondMerge", !d.canDiamondMerge || f->canMergeDiamond,
                   "the kind has no diamond form to merge into");
        } else {
            // Merged and diamond templates both keep the record's merged kind here.
            expectType("mergedType", d.mergedType, f->mergedType);
            expect("canMerge", d.canMerge, "a merged template keeps canMerge");
            expect("isMerged", d.isMerged, "a merged or diamond template is merged");
            // Form 1 has to say false and form 2 true, while isMerged above is true for both.
            expect("isDiamondMerged", d.isDiamondMerged == (form == 2),
                   form == 2 ? "a diamond template is diamond-merged"
                             : "a merged template is not diamond-merged");
            expect("canDiamondMerge", d.canDiamondMerge == f->canMergeDiamond,
                   "canDiamondMerge differs from the record's canMergeDiamond");
        }
    }

    // Checks every level record, duplicates included, since a second record with the same id is
    // reported but not skipped.
    void CheckLevels() {
        std::map<int, size_t> ids;
        for (size_t i = 0; i < _c.levels.size(); ++i) {
            const LevelData& l = _c.levels[i];
            std::string at =
                ContentReader::Index("levels", i) + " (levelID " + std::to_string(l.levelID) + ")";
            if (!ids.emplace(l.levelID, i).second)
                Error(kLevels, at + ".levelID",
                      "a second record with this id (levels[" + std::to_string(ids[l.levelID]) +
                          "] is the one played)");
            // The count returned by the stage list check sets the least number of card records.
            // With 3 card stages, 2 records are an error, while 4 pass.
            int cardStages = CheckStageList(l, at);
            if (static_cast<int>(l.cardStageData.size()) < cardStages)
                Error(kLevels, at + ".cardStageData",
                      std::to_string(l.cardStageData.size()) + " records for " + std::to_string(cardStages) +
                          " card stages");
            for (size_t k = 0; k < l.cardStageData.size(); ++k) {
                const CardStageData& c = l.cardStageData[k];
                std::string ck = ContentReader::Index(at + ".cardStageData", k);
                CheckRoadCard(c.leftMonster, ck + ".leftMonster");
                CheckRoadCard(c.rightMonster, ck + ".rightMonster");
                // One side may stay empty, as None passes CheckRoadCard, but not both.
                if (c.leftMonster == FollowerType::None && c.rightMonster == FollowerType::None)
                    Error(kLevels, ck, "a card stage without any card");
            }
            if (l.finishLaneCount < 1 || l.finishLaneCount > 3)
                Error(kLevels, at + ".finishLaneCount", "must be 1, 2 or 3");
            // Compared with finishLaneCount as written, even when that is itself out of range, so
            // a count of 4 with three enemies gives two reports.
            if (static_cast<int>(l.enemyMonsters.size()) != l.finishLaneCount)
                Error(kLevels, at + ".enemyMonsters",
                      std::to_string(l.enemyMonsters.size()) + " enemies for " +
                          std::to_string(l.finishLaneCount) + " lanes; list one enemy per lane");
            for (size_t k = 0; k < l.enemyMonsters.size(); ++k)
                CheckProducible(l.enemyMonsters[k], kLevels, ContentReader::Index(at + ".enemyMonsters", k));
            // A boss level needs three lanes, and through the test above also three entries in
            // enemyMonsters; bossMonster is checked in addition to them.
            if (l.isBossLevel) {
                if (l.finishLaneCount != 3)
                    Error(kLevels, at + ".finishLaneCount", "a boss level has three lanes");
                if (l.bossPower <= 0) Error(kLevels, at + ".bossPower", "a boss needs a power above 0");
                CheckProducible(l.bossMonster, kLevels, at + ".bossMonster");
            }
            if (l.startMoney < 0) Error(kLevels, at + ".startMoney", "must be 0 or above");
            // The negated form also refuses NaN. Exactly 100 passes and 0 does not.
            if (!(l.moneyMultiplier > 0.0f && l.moneyMultiplier <= 100.0f))
                Error(kLevels, at + ".moneyMultiplier", "must be above 0 and at most 100");
        }
    }

    void CheckRoadCard(FollowerType t, const std::string& field) {
        if (t == FollowerType::None) return;
        // Asks for the base form only, so a merged or diamond kind is refused even if it has a
        // record. The check after it then adds the need for a follower template.
        if (!_catalogue.GetFollowerCreationDataOfType(t, false, false)) {
            Error(kLevels, field, "road cards are base kinds with a record; " + Name(t) + " is not");
            return;
        }
        CheckProducible(t, kLevels, field);
    }

    // Returns the number of card stages on the road.
    int CheckStageList(const LevelData& l, const std::string& at) {
        int cards = 0;
        std::string_view rest = TrimView(l.stageIDs);
        // The loop has no condition and stops only after the entry that has no comma behind it, so
        // empty entries are seen wherever they stand. "A,,B" reports entry 2, "A," reports entry 2
        // as well, and an empty list counts as one empty entry.
        for (int entry = 1;; ++entry) {
            size_t comma = rest.find(',');
            std::string_view raw = TrimView(rest.substr(0, comma));
            std::string_view id = RuntimeLevelCreator::StageIdOf(raw);
            std::string field = at + ".stageIDs";
            std::string which = " (entry " + std::to_string(entry) + ")";
            if (id.empty()) {
                Error(kLevels, field, "empty stage id" + which);
            } else if (const std::string* name = _c.StageNameOf(id)) {
                if (!_c.FindStageTemplate(*name))
                    Error(kLevels, field,
                          "stage id " + Quote(id) + which + " maps to Stages/" + *name +
                              ".json, which does not exist");
                // Counted even when the template is missing, because the id alone makes it a card
                // stage. The comparison with cardStageData then stays right and does not add a
                // misleading second error.
                if (RuntimeLevelCreator::IsCardStage(id)) ++cards;
            } else {
                Error(kLevels, field, "stage id " + Quote(id) + which + " is not in StagesInfo.json");
            }
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        return cards;
    }

    // Keeps the two lists apart, unlike the coverage check, because each has its own field in the
    // report and only the second one must supply a random pool.
    void CheckRemoteLists(std::string_view levelOrder, std::string_view repeatingLevels) {
        std::vector<int32_t> order, repeat;
        LevelController::ParseLevels(levelOrder, order);
        LevelController::ParseLevels(repeatingLevels, repeat);
        if (order.empty()) Error(kRemote, "levelOrder", "names no level");
        for (int32_t id : order)
            if (!_c.FindLevel(id))
                Error(kRemote, "levelOrder",
                      "level id " + std::to_string(id) + " has no record in levels.json");
        // One known level that is not a tutorial is enough. A list of tutorials and unknown ids
        // leaves this false and is reported after the loop, on top of the reports for the unknown
        // ids.
        bool pool = false;
        for (int32_t id : repeat) {
            const LevelData* l = _c.FindLevel(id);
            if (!l)
                Error(kRemote, "repeatingLevels",
                      "level id " + std::to_string(id) + " has no record in levels.json");
            else if (!l->isTutorial)
                pool = true;
        }
        if (!pool)
            Error(kRemote, "repeatingLevels", "names no non-tutorial level, so the random pool is empty");
    }

    void CheckEnvironment() {
        const EnvironmentContent& e = _c.environment;
        // The keys of this map are level ids, so each must have a level record.
        for (const auto& [id, arena] : e.levelsToUnlockArenas)
            if (!_c.FindLevel(id))
                Error(kEnvironment, "levelsToUnlockArenas." + std::to_string(id),
                      "no level record with this id");
        if (e.arenas.empty()) Error(kEnvironment, "arenas", "the finish needs at least one arena");
        if (e.roadMeshes.empty())
            Error(kEnvironment, "roadMeshes", "the road needs at least one cross-section");
    }

    const GameContent& _c;
    ContentDiagnostics& _d;
    MonstersManager _catalogue;
};

} // namespace

// The result depends only on errors added during this call. If the diagnostics arrive with 3
// errors and leave with 3, the answer is true; if they leave with 5, it is false. Earlier errors
// stay in the diagnostics but do not count.
bool ContentChecker::Check(const GameContent& content, std::string_view levelOrder,
                           std::string_view repeatingLevels, ContentDiagnostics& diagnostics) {
    const int before = diagnostics.count();
    Checker(content, diagnostics).Run(levelOrder, repeatingLevels);
    FactoryChecker::Check(content.factory, diagnostics);
    FactoryUpgradesChecker::Check(content.factory, content.upgrades, diagnostics);
    FortuneWheelChecker::Check(content.fortuneWheel, diagnostics);
    return diagnostics.count() == before;
}

bool ContentChecker::Check(const GameContent& content, ContentDiagnostics& diagnostics) {
    return Check(content, RemoteConfigValues::levelOrder, RemoteConfigValues::repeatingLevels, diagnostics);
}

} // namespace Game

namespace Game {

bool ContentChecker::LoadAndCheck(const std::string& assetsDir, GameContent& out,
                                  ContentDiagnostics& diagnostics) {
    // The checks run even after a failed load, so one start shows the problems of both. The load
    // result has to be kept and joined at the end, since Check ignores errors reported before it;
    // writing loaded first in the condition would skip the checks after a failure.
    bool loaded = ContentLoader::Load(assetsDir, out, diagnostics);
    return Check(out, diagnostics) && loaded;
}

} // namespace Game
