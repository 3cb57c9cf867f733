/*
 * Turns a folder of JSON files into one GameContent and gathers what is wrong with it instead of
 * stopping at the first mistake. Load reads the text of each file and hands it to a Read function,
 * which reports through a ContentReader tied to that file's name and fills in the records. A value
 * out of range is reported but mostly stays in its record, so a filled output proves nothing; the
 * result of Load does. Order matters: monster records come before the video marks and templates
 * that look them up, sounds before the effects that name them, and boss portraits are linked once
 * levels, monsters and arenas are in.
 */
#include "content/ContentLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/CardArt.h"
#include "content/CardVideo.h"
#include "content/ContentReader.h"
#include "content/FactoryLoader.h"
#include "content/FactoryUpgradesLoader.h"
#include "content/FortuneWheelLoader.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/Texture.h"
#include "services/audio/AudioType.h"

namespace Game {

using Json = nlohmann::json;

namespace {

// A bound as a designer writes it: 0.05, 1, 10.
std::string Number(float value) {
    // A stream prints up to six significant digits and drops trailing zeros, so 0.05f gives "0.05"
    // where std::to_string would give "0.050000". The text is used in range messages only.
    std::ostringstream s;
    s << value;
    return s.str();
}

// Reads the whole file in one go, in binary so that no line ending is translated on the way.
// Returns false, with out untouched, when the file cannot be opened.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file copies nothing and sets the fail bit of s, but s.str() is still a valid empty
    // string. The function then returns true and leaves it to the parser to object.
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A flat backdrop as wide as a card's picture.
std::shared_ptr<engine::Sprite> SolidSprite(std::string name, engine::Color color) {
    // One flat colour needs no detail, so 4 by 4 texels are enough; the ratio given to the sprite
    // below stretches them to card size.
    auto texture = std::make_shared<engine::Texture>(4, 4, color);
    texture->name = name;
    // 4 texels divided by the wanted width gives texels per metre. The extra 0.04 makes the
    // backdrop slightly wider than kPortraitMetres.
    auto sprite = engine::Sprite::Create(std::move(texture), {}, {0.5f, 0.5f},
                                         4.0f / (CardArt::kPortraitMetres + 0.04f));
    // The name is moved only here, at its last use; the texture took a copy above.
    sprite->name = std::move(name);
    return sprite;
}

// A monster's card picture (painted by CardArt where there are pixels).
std::shared_ptr<engine::Sprite> Portrait(const std::string& name, engine::Color color) {
    return CardArt::Placeholder(name.c_str(), color);
}

// Reads the settings and the list of types only. Nothing is marked or built here, because the
// follower records are not read yet when ReadMonsters calls this; MarkVideoCards applies the
// result later.
void ReadVideoCards(ContentReader& r, const Json& obj, MonstersData::VideoCards& out) {
    const char* at = "videoCards";
    r.OnlyKeys(obj, at,
               {"useVideoCards", "cards", "frameCount", "framesPerSecond", "motion", "turnDegrees", "note"});
    r.Note(obj, at);
    r.Bool(obj, at, "useVideoCards", out.useVideoCards);
    r.Int(obj, at, "frameCount", out.frameCount, false);
    r.Float(obj, at, "framesPerSecond", out.framesPerSecond, false);
    r.String(obj, at, "motion", out.motion, false);
    r.Float(obj, at, "turnDegrees", out.turnDegrees, false);
    if (const Json* list = r.Array(obj, at, "cards")) {
        for (size_t i = 0; i < list->size(); ++i) {
            FollowerType t = FollowerType::None;
            // An entry that does not read as a type is left out, so cards can be shorter than the
            // JSON list.
            if (r.Type((*list)[i], ContentReader::Index("videoCards.cards", i), t)) out.cards.push_back(t);
        }
    }
}

// Flags the listed forms as video cards and, while the game uses them, gives each its clip
// (the checker names values that are no form of the catalogue and out-of-range settings).
void MarkVideoCards(MonstersData& m) {
    // Needs both m.videoCards and m.followers filled in. It changes the follower records in place.
    const MonstersData::VideoCards& v = m.videoCards;
    auto mark = [&](FollowerType type, bool& flag, std::shared_ptr<engine::VideoClip>& clip) {
        // The flag is set even when useVideoCards is off, so a listed form can be told from the
        // others while it has no clip.
        flag = true;
        // The test on clip keeps a type that is listed twice from having its clip built a second
        // time for the same record.
        if (v.useVideoCards && !clip)
            clip = CardVideo::MakeClip(std::string(FollowerController::TypeName(type)), v);
    };
    // Each listed type is compared with each record. The else-if chain gives a record at most one
    // mark per listed type, trying the base form, then the merged, then the diamond form. The
    // merge flags are tested first because the types of those forms are read only when the flag is
    // set. A type that matches nothing passes silently here.
    for (FollowerType t : v.cards)
        for (FollowerCreationData& f : m.followers) {
            if (f.type == t)
                mark(t, f.isVideoCard, f.video);
            else if (f.canMerge && f.mergedType == t)
                mark(t, f.mergedIsVideoCard, f.mergedVideo);
            else if (f.canMergeDiamond && f.diamondMergedType == t)
                mark(t, f.diamondMergedIsVideoCard, f.diamondMergedVideo);
        }
}

engine::Color Grey(engine::Color c) {
    // Weighted brightness: green counts most and blue least. The weights add up to 1, so white
    // stays at 1 and pure red (1, 0, 0) becomes 0.3 in all three channels. Alpha is kept.
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}

// Reads one form's look from the object under key. The same code serves "model", "mergedModel" and
// "diamondMergedModel", so messages are built from the path and not from a fixed name. Without a
// readable object it returns early and out stays as the caller made it.
void ReadLook(ContentReader& r, const Json& obj, std::string_view at, const char* key, MonsterLook& out) {
    const Json* look = r.Object(obj, at, key);
    if (!look) return;
    std::string path = ContentReader::Path(at, key);
    std::string body;
    // The shape is parsed only if a string was read, so a missing or mistyped "body" does not also
    // count as an unknown shape.
    if (r.String(*look, path, "body", body) && !MonsterLook::TryParseBody(body, out.body))
        r.Error(ContentReader::Path(path, "body"),
                "unknown body shape \"" + body +
                    "\" (Blob, Box, Capsule, Sphere, Tall, Beast, Bird, Shell, Stick)");
    r.Color(*look, path, "primary", out.primary);
    r.Color(*look, path, "secondary", out.secondary);
    r.Color(*look, path, "accent", out.accent, false);
    // Both limits are allowed: 0.3 and 4 pass, 0.29 does not. A size outside them is reported but
    // stays in out.
    if (r.Float(*look, path, "size", out.size) && (out.size < 0.3f || out.size > 4.0f))
        r.Error(ContentReader::Path(path, "size"), "size must lie between 0.3 and 4");
    // Features are optional. Each bad entry is reported under its own index and left out, while
    // the good ones around it are kept in their order.
    if (const Json* features = r.Array(*look, path, "features", false)) {
        std::string fpath = ContentReader::Path(path, "features");
        for (size_t i = 0; i < features->size(); ++i) {
            const Json& f = (*features)[i];
            if (!f.is_string()) {
                r.Error(ContentReader::Index(fpath, i), "expected a feature name");
                continue;
            }
            std::string name = f.get<std::string>();
            if (!MonsterLook::IsKnownFeature(name))
                r.Error(ContentReader::Index(fpath, i),
                        "unknown feature \"" + name +
                            "\" (known: " + std::string(MonsterLook::KnownFeatureList()) + ")");
            else
                out.features.push_back(std::move(name));
        }
    }
}

// Adds the readable types to out without clearing it first. Entries that fail are dropped, so the
// result can be shorter than the JSON list; a caller that needs an exact count has to check out
// afterwards, as the MysteryGate case does.
void ReadTypeList(ContentReader& r, const Json& obj, std::string_view at, const char* key,
                  std::vector<FollowerType>& out, bool required) {
    const Json* list = r.Array(obj, at, key, required);
    if (!list) return;
    std::string path = ContentReader::Path(at, key);
    for (size_t i = 0; i < list->size(); ++i) {
        FollowerType t = FollowerType::None;
        if (r.Type((*list)[i], ContentReader::Index(path, i), t)) out.push_back(t);
    }
}

// Reads one object standing on a stage. The kind comes first because it decides the rest: after
// the fields that all kinds share, the switch reads just the fields that belong to this kind.
void ReadObject(ContentReader& r, const Json& o, const std::string& at, StageObject& out) {
    using Kind = StageObject::Kind;
    std::string kind;
    // An unknown kind ends the reading here, since there is no telling which fields are needed,
    // and checking them would bury the real mistake under others. The caller still adds the object
    // to the stage.
    if (r.String(o, at, "kind", kind) && !StageObject::TryParseKind(kind, out.kind)) {
        r.Error(ContentReader::Path(at, "kind"),
                "unknown object kind \"" + kind +
                    "\" (Key, Obstacle, SpeedArea, CardSlot, Tutorial, MysteryGate, MoneyPlatform, "
                    "UpgradableStand, RoadsideAttacker)");
        return;
    }
    // This is the union of the keys of all kinds. A key that belongs to another kind, such as
    // "cost" on a Key, passes this check and is simply not read. A new field for any kind must be
    // added here too.
    r.OnlyKeys(o, at,
               {"kind",
                "name",
                "position",
                "rotation",
                "size",
                "shape",
                "speedMultiplier",
                "side",
                "message",
                "useSwipeTutorial",
                "useTimeFreeze",
                "negativeMoneyTutorial",
                "timeSlow",
                "rewards",
                "maxTurns",
                "turnDuration",
                "followerType",
                "cost",
                "turnRate",
                "followerUpgrades",
                "note"});
    r.Note(o, at);
    // Set before the optional read, so that an object without a "name" is called by its kind.
    out.name = std::string(StageObject::KindName(out.kind));
    r.String(o, at, "name", out.name, false);
    r.Vec3(o, at, "position", out.position);
    r.Vec3(o, at, "rotation", out.rotation, false);
    // Obstacles and speed areas must state their size; for the other kinds it may be left out.
    bool needsSize = out.kind == Kind::Obstacle || out.kind == Kind::SpeedArea;
    r.Vec3(o, at, "size", out.size, needsSize);
    switch (out.kind) {
    case Kind::Key:
        break;
    case Kind::Obstacle:
        // The comparisons run only when a string was read. An unknown shape is reported, yet
        // out.shape keeps the text as written.
        if (r.String(o, at, "shape", out.shape) && out.shape != "Wall" && out.shape != "Barrier" &&
            out.shape != "Pillar")
            r.Error(ContentReader::Path(at, "shape"),
                    "unknown obstacle shape \"" + out.shape + "\" (Wall, Barrier, Pillar)");
        break;
    case Kind::SpeedArea:
        // Zero is refused as well as negative numbers, so the smallest allowed multiplier is
        // anything just above 0.
        if (r.Float(o, at, "speedMultiplier", out.speedMultiplier) && out.speedMultiplier <= 0.0f)
            r.Error(ContentReader::Path(at, "speedMultiplier"), "must be above 0");
        break;
    case Kind::CardSlot: {
        std::string side;
        if (r.String(o, at, "side", side)) {
            // The names are matched exactly, capitals included: "left" is an error and leaves
            // out.side as it was.
            if (side == "Left")
                out.side = StageObject::Side::Left;
            else if (side == "Right")
                out.side = StageObject::Side::Right;
            else
                r.Error(ContentReader::Path(at, "side"),
                        "expected \"Left\" or \"Right\", found \"" + side + "\"");
        }
        break;
    }
    case Kind::Tutorial:
        r.String(o, at, "message", out.message);
        r.Bool(o, at, "useSwipeTutorial", out.useSwipeTutorial, false);
        r.Bool(o, at, "useTimeFreeze", out.useTimeFreeze, false);
        r.Bool(o, at, "negativeMoneyTutorial", out.negativeMoneyTutorial, false);
        r.Float(o, at, "timeSlow", out.timeSlow, false);
        break;
    case Kind::MysteryGate:
        ReadTypeList(r, o, at, "rewards", out.rewards, true);
        // Counts the rewards that were read, not the entries in the file: four entries with one
        // unknown type leave three, so this error follows the one about the type. The contains
        // test keeps a missing list from being reported here too.
        if (o.contains("rewards") && out.rewards.size() != 4)
            r.Error(ContentReader::Path(at, "rewards"), "a gate's wheel has exactly 4 prizes");
        r.Float(o, at, "maxTurns", out.maxTurns, false);
        r.Float(o, at, "turnDuration", out.turnDuration, false);
        break;
    case Kind::MoneyPlatform:
        r.Type(o, at, "followerType", out.followerType);
        // The smallest valid price is 1. A cost of 0 or less is reported but stays in the object.
        if (r.Int(o, at, "cost", out.cost) && out.cost <= 0)
            r.Error(ContentReader::Path(at, "cost"), "must be above 0");
        r.Float(o, at, "turnRate", out.turnRate, false);
        break;
    case Kind::UpgradableStand: {
        const Json* list = r.Array(o, at, "followerUpgrades");
        // A missing list ends here, whereas a list that is present but empty goes on to the
        // message about needing a step.
        if (!list) break;
        std::string path = ContentReader::Path(at, "followerUpgrades");
        if (list->empty()) r.Error(path, "needs at least one step");
        for (size_t i = 0; i < list->size(); ++i) {
            StageObject::Upgrade u;
            std::string up = ContentReader::Index(path, i);
            // A step that is not an object is skipped. A step whose type or cost cannot be read is
            // still added, with the reader's errors on record.
            if (!r.IsObject((*list)[i], up)) continue;
            r.Type((*list)[i], up, "type", u.type);
            r.Int((*list)[i], up, "cost", u.cost);
            out.followerUpgrades.push_back(u);
        }
        break;
    }
    case Kind::RoadsideAttacker:
        r.Type(o, at, "followerType", out.followerType);
        break;
    }
}

} // namespace

std::string ContentLoader::DefaultAssetsDir() {
    // Gives callers the folder named by MP_ASSETS_DIR. Load does not fall back to it: the folder
    // is always passed in.
    return MP_ASSETS_DIR;
}

// Reads one stage. The name is passed in by the caller and is separate from the "id" inside the
// JSON; file is used in messages only. Everything that out held before is thrown away.
void ContentLoader::ReadStageTemplate(std::string_view json, const std::string& name, const std::string& file,
                                      StageTemplate& out, ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out = {};
    out.name = name;
    Json doc;
    // An empty path stands for the document itself. If the text does not parse or is not an
    // object, the template is left with nothing but its name.
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"id", "isTurn", "spline", "collectables", "objects", "note"});
    r.Note(doc, "");
    r.String(doc, "", "id", out.id);
    r.Bool(doc, "", "isTurn", out.isTurn, false);
    if (const Json* spline = r.Object(doc, "", "spline")) {
        // Starts at the usual type, and the read is optional, so a spline may leave "type" out. An
        // unknown word is reported and leaves out.splineType at its default.
        std::string type = "Centripetal";
        if (r.String(*spline, "spline", "type", type, false)) {
            if (type == "Centripetal")
                out.splineType = engine::SplineComputer::Type::Centripetal;
            else if (type == "Uniform")
                out.splineType = engine::SplineComputer::Type::Uniform;
            else if (type == "Linear")
                out.splineType = engine::SplineComputer::Type::Linear;
            else
                r.Error("spline.type", "expected Centripetal, Uniform or Linear, found \"" + type + "\"");
        }
        if (const Json* points = r.Array(*spline, "spline", "points")) {
            for (size_t i = 0; i < points->size(); ++i) {
                const Json& p = (*points)[i];
                // The shape is checked by hand before any number is taken out, since get on an
                // element that is not a number would throw. [1, 2] and [1, "2", 3] both end here
                // with their text in the message.
                if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                    !p[2].is_number()) {
                    r.Error(ContentReader::Index("spline.points", i),
                            "expected [x, y, z], found " + p.dump());
                    continue;
                }
                // The numbers are compared as doubles before they are narrowed to float, because a
                // value such as 1e39 does not fit in one. Writing the test as a negated "within
                // range" also turns away NaN, for which every comparison is false.
                if (!(std::fabs(p[0].get<double>()) <= ContentReader::MaxMagnitude &&
                      std::fabs(p[1].get<double>()) <= ContentReader::MaxMagnitude &&
                      std::fabs(p[2].get<double>()) <= ContentReader::MaxMagnitude)) {
                    r.Error(ContentReader::Index("spline.points", i),
                            "expected [x, y, z] within 1000000, found " + p.dump());
                    continue;
                }
                out.splinePoints.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            }
            // Counts the accepted points: three points of which two are malformed leave one, and
            // the road is reported as too short besides the two point errors.
            if (out.splinePoints.size() < 2) r.Error("spline.points", "a road needs at least 2 points");
        }
    }
    if (const Json* list = r.Array(doc, "", "collectables", false)) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = ContentReader::Index("collectables", i);
            // Entries that are not objects are skipped. An object with a bad field still becomes a
            // collectable, so one mistake does not hide those in its other fields or in later
            // entries.
            if (!r.IsObject((*list)[i], at)) continue;
            r.OnlyKeys((*list)[i], at, {"position", "rotation", "scale", "amount"});
            Stage::CollectableData c;
            r.Vec3((*list)[i], at, "position", c.position);
            r.Vec3((*list)[i], at, "rotation", c.rotation, false);
            r.Float((*list)[i], at, "scale", c.scale, false);
            // A pile of 0 is refused as well as a negative one; the message appears only when an
            // integer was read.
            if (r.Int((*list)[i], at, "amount", c.amount) && c.amount <= 0)
                r.Error(ContentReader::Path(at, "amount"), "a money pile's amount must be above 0");
            out.collectables.push_back(c);
        }
    }
    if (const Json* list = r.Array(doc, "", "objects", false)) {
        for (size_t i = 0; i < list->size(); ++i) {
            StageObject o;
            if (!r.IsObject((*list)[i], ContentReader::Index("objects", i))) continue;
            ReadObject(r, (*list)[i], ContentReader::Index("objects", i), o);
            // The object is added whatever ReadObject reported. Its problems are in the
            // diagnostics, not marked on the object.
            out.objects.push_back(std::move(o));
        }
    }
}

// Fills out with one LevelData for each entry that is an object, in file order. The old contents
// are cleared before parsing, so a file that fails leaves an empty list and not the previous
// levels.
void ContentLoader::ReadLevels(std::string_view json, const std::string& file, std::vector<LevelData>& out,
                               ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out.clear();
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"levels", "note"});
    r.Note(doc, "");
    const Json* list = r.Array(doc, "", "levels");
    if (!list) return;
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& o = (*list)[i];
        std::string at = ContentReader::Index("levels", i);
        if (!r.IsObject(o, at)) continue;
        LevelData l;
        // Read before the key check and the other fields, so that their messages can carry the id.
        r.Int(o, at, "levelID", l.levelID);
        // Adds the id to the path for every later message about this level: the entry at index 3
        // with levelID 12 gets " (levelID 12)" behind its index, which is easier to find in the
        // file than a position. Without a "levelID" the plain index stays.
        if (o.is_object() && o.contains("levelID")) at += " (levelID " + std::to_string(l.levelID) + ")";
        r.OnlyKeys(o, at,
                   {"levelID", "stageIDs", "isDiamond", "isTutorial", "isBossLevel", "moneyMultiplier",
                    "startMoney", "finishLaneCount", "enemyMonsters", "bossMonster", "bossPower", "bossIcon",
                    "cardStageData", "note"});
        r.Note(o, at);
        r.String(o, at, "stageIDs", l.stageIDs);
        r.Bool(o, at, "isDiamond", l.isDiamond, false);
        r.Bool(o, at, "isTutorial", l.isTutorial, false);
        r.Bool(o, at, "isBossLevel", l.isBossLevel, false);
        r.Float(o, at, "moneyMultiplier", l.moneyMultiplier, false);
        r.Int(o, at, "startMoney", l.startMoney);
        r.Int(o, at, "finishLaneCount", l.finishLaneCount);
        // The list has to be there, but this reader accepts an empty one.
        ReadTypeList(r, o, at, "enemyMonsters", l.enemyMonsters, true);
        r.Type(o, at, "bossMonster", l.bossMonster, false);
        r.Int(o, at, "bossPower", l.bossPower, false);
        std::string icon;
        if (r.String(o, at, "bossIcon", icon, false) && !icon.empty()) {
            // Makes a sprite that carries just the name from the file. For a boss level, Load
            // later puts the boss's portrait in its place if it finds one.
            l.bossIcon = std::make_shared<engine::Sprite>();
            l.bossIcon->name = icon;
        }
        if (const Json* cards = r.Array(o, at, "cardStageData")) {
            // Built from the extended path, so a message about a card pair names the level's id as
            // well.
            std::string cat = ContentReader::Path(at, "cardStageData");
            for (size_t k = 0; k < cards->size(); ++k) {
                std::string ck = ContentReader::Index(cat, k);
                // A pair that is not an object is skipped, which moves the later pairs up one
                // place in l.cardStageData; the error on record tells of the gap.
                if (!r.IsObject((*cards)[k], ck)) continue;
                r.OnlyKeys((*cards)[k], ck,
                           {"leftMonster", "isLeftRewarded", "rightMonster", "isRightRewarded"});
                CardStageData c;
                r.Type((*cards)[k], ck, "leftMonster", c.leftMonster);
                r.Bool((*cards)[k], ck, "isLeftRewarded", c.isLeftRewarded, false);
                r.Type((*cards)[k], ck, "rightMonster", c.rightMonster);
                r.Bool((*cards)[k], ck, "isRightRewarded", c.isRightRewarded, false);
                l.cardStageData.push_back(c);
            }
        }
        // l is moved because it is not used again; the next entry starts from a fresh LevelData.
        out.push_back(std::move(l));
    }
}

// Builds the monster catalogue and the pictures that go with it. The sections are read in the
// order their data is needed, not in the order they stand in the file: video settings,
// backgrounds, followers, then the sections that refer to followers.
void ContentLoader::ReadMonsters(std::string_view json, const std::string& file, MonstersData& out,
                                 ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out = {};
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(
        doc, "",
        {"cardBackgrounds", "followers", "rewardedCardSprites", "generatedFollowers", "videoCards", "note"});
    r.Note(doc, "");
    // Optional. It is read ahead of the followers but takes effect only in MarkVideoCards below.
    if (const Json* video = r.Object(doc, "", "videoCards", false)) ReadVideoCards(r, *video, out.videoCards);

    if (const Json* backgrounds = r.Object(doc, "", "cardBackgrounds")) {
        // The position in this list is cast to CardTier, so the names must stay in the order of
        // the enum's values, starting at 0. Each tier has to have a colour; one without a readable
        // colour gets no entry in out.cardBackgrounds.
        static constexpr const char* kTiers[] = {"Tier1", "Tier2", "Tier3", "Tier4"};
        for (int i = 0; i < 4; ++i) {
            engine::Color c;
            if (r.Color(*backgrounds, "cardBackgrounds", kTiers[i], c))
                out.cardBackgrounds[static_cast<CardTier>(i)] =
                    SolidSprite(std::string("CardBackground") + kTiers[i], c);
        }
    }

    if (const Json* list = r.Array(doc, "", "followers")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("followers", i);
            if (!r.IsObject(o, at)) continue;
            FollowerCreationData f;
            r.Type(o, at, "type", f.type);
            r.String(o, at, "name", f.name);
            r.String(o, at, "IPSafeName", f.IPSafeName);
            r.Int(o, at, "cost", f.cost);
            r.Int(o, at, "power", f.power);
            r.Tier(o, at, "cardTier", f.cardTier);
            r.String(o, at, "customAnimationController", f.customAnimationController, false);
            ReadLook(r, o, at, "model", f.model);
            // The pictures are made from the type's name and the model's primary colour, so both
            // must have been read by now. The same name with "Grey" added tells the grey picture
            // from the coloured one.
            std::string typeName(FollowerController::TypeName(f.type));
            f.sprite = Portrait(typeName, f.model.primary);
            f.spriteGrey = Portrait(typeName + "Grey", Grey(f.model.primary));

            r.Bool(o, at, "canMerge", f.canMerge, false);
            // The merged fields are required, but only for a monster that can merge. When the flag
            // is off they are not looked at and keep their defaults, which is why other code here
            // tests canMerge before using mergedType or mergedName.
            if (f.canMerge) {
                r.Type(o, at, "mergedType", f.mergedType);
                r.String(o, at, "mergedName", f.mergedName);
                r.String(o, at, "IPSafeMergedName", f.IPSafeMergedName);
                r.Int(o, at, "mergedCost", f.mergedCost);
                r.Int(o, at, "mergedPower", f.mergedPower);
                ReadLook(r, o, at, "mergedModel", f.mergedModel);
                f.mergedSprite =
                    Portrait(std::string(FollowerController::TypeName(f.mergedType)), f.mergedModel.primary);
            }
            r.Bool(o, at, "canMergeDiamond", f.canMergeDiamond, false);
            // Works as the merged form above, under its own flag: a monster may have either form,
            // both or neither.
            if (f.canMergeDiamond) {
                r.Type(o, at, "diamondMergedType", f.diamondMergedType);
                r.String(o, at, "diamondMergedName", f.diamondMergedName);
                r.String(o, at, "IPSafeDiamondMergedName", f.IPSafeDiamondMergedName);
                r.Int(o, at, "diamondMergedCost", f.diamondMergedCost);
                r.Int(o, at, "diamondMergedPower", f.diamondMergedPower);
                ReadLook(r, o, at, "diamondMergedModel", f.diamondMergedModel);
                f.diamondMergedSprite =
                    Portrait(std::string(FollowerController::TypeName(f.diamondMergedType)),
                             f.diamondMergedModel.primary);
            }
            out.followers.push_back(std::move(f));
        }
    }
    // Has to come after the loop above, as it writes into the finished records. Called earlier, it
    // would find no followers and mark nothing.
    MarkVideoCards(out);

    if (const Json* list = r.Array(doc, "", "rewardedCardSprites", false)) {
        for (size_t i = 0; i < list->size(); ++i) {
            FollowerType t = FollowerType::None;
            // An entry that is not a known type is skipped, so no picture is stored under the
            // default type.
            if (!r.Type((*list)[i], ContentReader::Index("rewardedCardSprites", i), t)) continue;
            // These portraits share one golden colour whatever the monster's own is. A type listed
            // twice just has its picture made again and replaced.
            out.rewardedCardSprites[t] = Portrait(std::string(FollowerController::TypeName(t)) + "Rewarded",
                                                  engine::Color(1.0f, 0.84f, 0.2f));
        }
    }

    if (const Json* list = r.Array(doc, "", "generatedFollowers")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("generatedFollowers", i);
            if (!r.IsObject(o, at)) continue;
            MonstersData::FollowerTemplate t;
            // A short name for the data inside t, so the reads below fill in the template itself.
            FollowerData& d = t.followerData;
            r.Type(o, at, "type", d.type);
            r.Type(o, at, "baseType", d.baseType);
            r.Bool(o, at, "canMerge", d.canMerge);
            r.Bool(o, at, "isMerged", d.isMerged);
            r.Bool(o, at, "canDiamondMerge", d.canDiamondMerge);
            r.Bool(o, at, "isDiamondMerged", d.isDiamondMerged);
            r.Type(o, at, "mergedType", d.mergedType);
            r.Type(o, at, "diamondMergedType", d.diamondMergedType);
            r.Float(o, at, "activationParticleScale", t.activationParticleScale, false);
            // The look comes from the kind's record, at this template's form.
            for (const FollowerCreationData& f : out.followers)
                if (f.type == d.baseType) {
                    // The diamond form wins if both flags are set, then the merged form, then the
                    // base. With isMerged true and isDiamondMerged false, for example, the
                    // template takes mergedModel. The search stops at the first record of the base
                    // type; if none matches, the model stays at its default. This is why the
                    // followers must be read first.
                    t.model = d.isDiamondMerged ? f.diamondMergedModel : d.isMerged ? f.mergedModel : f.model;
                    break;
                }
            out.generatedFollowers.push_back(std::move(t));
        }
    }
}

// Reads the arenas, the levels that unlock them and the cross-sections of the road. Boss pictures
// are not set here, because they come from the monsters; Load links them by bossName.
void ContentLoader::ReadEnvironment(std::string_view json, const std::string& file, EnvironmentContent& out,
                                    ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out = {};
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"levelsToUnlockArenas", "arenas", "roadMeshes", "finishRoadLength", "note"});
    r.Note(doc, "");
    if (const Json* table = r.Object(doc, "", "levelsToUnlockArenas")) {
        for (auto it = table->begin(); it != table->end(); ++it) {
            std::string at = ContentReader::Path("levelsToUnlockArenas", it.key());
            int id = 0;
            const std::string& key = it.key();
            auto parsed = std::from_chars(key.data(), key.data() + key.size(), id);
            // from_chars stops at the first character it cannot use, so success alone is not
            // enough: "12a" gives 12 with ptr short of the end and is refused. " 12" and "+12"
            // fail too, and a number too large for an int sets ec.
            if (key.empty() || parsed.ec != std::errc() || parsed.ptr != key.data() + key.size()) {
                r.Error(at, "the key must be a level id");
                continue;
            }
            // Only JSON integers count, so 2.0 is refused as well as "2" and -1. The type is
            // tested first because get would throw on a string.
            if (!it.value().is_number_integer() || it.value().get<long long>() < 0) {
                r.Error(at, "expected an arena number 0 or above, found " + it.value().dump());
                continue;
            }
            // Two spellings of one id, such as "05" and "5", land on the same entry, and the one
            // visited later stays.
            out.levelsToUnlockArenas[id] = it.value().get<int>();
        }
    }
    if (const Json* list = r.Array(doc, "", "arenas")) {
        // An empty list is reported here, a missing one by the reader.
        if (list->empty()) r.Error("arenas", "the finish needs at least one arena");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("arenas", i);
            if (!r.IsObject(o, at)) continue;
            ArenaRecord a;
            r.String(o, at, "name", a.name);
            r.String(o, at, "bossName", a.bossName, false);
            r.Color(o, at, "sky", a.sky);
            r.Color(o, at, "fog", a.fog);
            r.Color(o, at, "ground", a.ground);
            r.Color(o, at, "road", a.road);
            r.Color(o, at, "obstacle", a.obstacle);
            if (const Json* props = r.Array(o, at, "props", false)) {
                std::string pat = ContentReader::Path(at, "props");
                for (size_t k = 0; k < props->size(); ++k) {
                    std::string pk = ContentReader::Index(pat, k);
                    if (!r.IsObject((*props)[k], pk)) continue;
                    ArenaProp p;
                    std::string shape;
                    // An unknown shape is reported and the prop keeps its default shape. The prop
                    // is added to the arena either way.
                    if (r.String((*props)[k], pk, "shape", shape)) {
                        if (shape == "Box")
                            p.shape = ArenaProp::Shape::Box;
                        else if (shape == "Cylinder")
                            p.shape = ArenaProp::Shape::Cylinder;
                        else if (shape == "Cone")
                            p.shape = ArenaProp::Shape::Cone;
                        else if (shape == "Sphere")
                            p.shape = ArenaProp::Shape::Sphere;
                        else
                            r.Error(ContentReader::Path(pk, "shape"),
                                    "expected Box, Cylinder, Cone or Sphere, found \"" + shape + "\"");
                    }
                    r.Vec3((*props)[k], pk, "position", p.position);
                    r.Vec3((*props)[k], pk, "size", p.size);
                    r.Color((*props)[k], pk, "color", p.color);
                    a.props.push_back(p);
                }
            }
            out.arenas.push_back(std::move(a));
        }
    }
    // Optional, but if given it must be 1 or more; 0.99 is reported and still stored.
    if (r.Float(doc, "", "finishRoadLength", out.finishRoadLength, false) && out.finishRoadLength < 1.0f)
        r.Error("finishRoadLength", "must be at least 1 m");
    if (const Json* list = r.Array(doc, "", "roadMeshes")) {
        // Like the arenas, the road needs at least one entry that can be used.
        if (list->empty()) r.Error("roadMeshes", "the road needs at least one cross-section");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("roadMeshes", i);
            if (!r.IsObject(o, at)) continue;
            RoadProfile p;
            r.String(o, at, "name", p.name);
            // Width, thickness and piece length must each be above 0, while curbHeight is optional
            // and has no limit here.
            if (r.Float(o, at, "width", p.width) && p.width <= 0.0f)
                r.Error(ContentReader::Path(at, "width"), "must be above 0");
            if (r.Float(o, at, "thickness", p.thickness) && p.thickness <= 0.0f)
                r.Error(ContentReader::Path(at, "thickness"), "must be above 0");
            if (r.Float(o, at, "pieceLength", p.pieceLength) && p.pieceLength <= 0.0f)
                r.Error(ContentReader::Path(at, "pieceLength"), "must be above 0");
            r.Float(o, at, "curbHeight", p.curbHeight, false);
            r.Color(o, at, "color", p.color);
            out.roadMeshes.push_back(std::move(p));
        }
    }
}

// Reads the missions and their rewards as two lists matched by position. After the single entries
// are checked, two rules across entries are tested: no type twice on a page, and no mission
// without a reward.
void ContentLoader::ReadMissions(std::string_view json, const std::string& file, MissionsData& out,
                                 ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out = {};
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"missions", "rewards", "note"});
    r.Note(doc, "");
    if (const Json* list = r.Array(doc, "", "missions")) {
        // Counts the entries as written in the file, before any is skipped for being malformed.
        if (list->size() < static_cast<size_t>(MissionsData::kPageSize))
            r.Error("missions", "needs at least one page of " + std::to_string(MissionsData::kPageSize) +
                                    " missions, found " + std::to_string(list->size()));
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("missions", i);
            if (!r.IsObject(o, at)) continue;
            r.OnlyKeys(o, at, {"missionType", "title", "preDescription", "postDescription", "amount"});
            Mission m;
            std::string type;
            if (r.String(o, at, "missionType", type)) {
                // An unknown type is reported and the mission keeps its default type.
                if (auto parsed = Mission::ParseType(type))
                    m.missionType = *parsed;
                else
                    r.Error(ContentReader::Path(at, "missionType"), "unknown mission type \"" + type + "\"");
            }
            // A title that is present but empty gets its own message, since reading it succeeds.
            if (r.String(o, at, "title", m.title) && m.title.empty())
                r.Error(ContentReader::Path(at, "title"), "must not be empty");
            r.String(o, at, "preDescription", m.preDescription, false);
            r.String(o, at, "postDescription", m.postDescription, false);
            if (r.Int(o, at, "amount", m.amount) && m.amount < 1)
                r.Error(ContentReader::Path(at, "amount"), "the target must be at least 1");
            // The id is made from the type and the amount, so both must be read first. Changing
            // either in the file gives the mission another id.
            m.id = Mission::MakeId(m.missionType, m.amount);
            out.missions.push_back(std::move(m));
        }
        // Progress goes to the first mission of a type on the page only.
        const size_t page = MissionsData::kPageSize;
        // Integer division finds where the page of mission i starts: with a page size of 3, say, i
        // = 7 gives 7 / 3 * 3 = 6, so it is compared with mission 6 only. The first mission of a
        // page has nothing before it and is never reported.
        for (size_t i = 0; i < out.missions.size(); ++i)
            for (size_t k = i / page * page; k < i; ++k)
                if (out.missions[k].missionType == out.missions[i].missionType) {
                    r.Error(ContentReader::Path(ContentReader::Index("missions", i), "missionType"),
                            std::string(Mission::TypeName(out.missions[i].missionType)) +
                                " is on this page already (missions[" + std::to_string(k) +
                                "]): this mission would never advance");
                    // One message per mission is enough. If missions 6, 7 and 8 share a type and a
                    // page, 7 and 8 are each reported once, both against 6.
                    break;
                }
    }
    if (const Json* list = r.Array(doc, "", "rewards")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& o = (*list)[i];
            std::string at = ContentReader::Index("rewards", i);
            if (!r.IsObject(o, at)) continue;
            r.OnlyKeys(o, at, {"type", "amount", "sprite", "characterName"});
            MissionReward w;
            std::string type;
            if (r.String(o, at, "type", type)) {
                if (type == "Gem")
                    w.type = MissionReward::RewardType::Gem;
                else if (type == "Character")
                    w.type = MissionReward::RewardType::Character;
                else
                    r.Error(ContentReader::Path(at, "type"),
                            "expected Gem or Character, found \"" + type + "\"");
            }
            r.Int(o, at, "amount", w.amount, false);
            r.String(o, at, "sprite", w.sprite, false);
            // The name is required only for a Character reward, so the type has to be read before
            // this line.
            r.String(o, at, "characterName", w.characterName, w.type == MissionReward::RewardType::Character);
            // Tests the stored amount and not whether it was read, so a gem reward without an
            // "amount" is judged by the default amount.
            if (w.type == MissionReward::RewardType::Gem && w.amount < 1)
                r.Error(ContentReader::Path(at, "amount"), "a gem reward pays at least 1 gem");
            if (w.type == MissionReward::RewardType::Character && w.characterName.empty())
                r.Error(ContentReader::Path(at, "characterName"), "names the skin the reward opens");
            out.rewards.push_back(std::move(w));
        }
        // Rewards may outnumber missions but not the other way round: 10 missions with 9 rewards
        // are reported, with 12 they are not. The rewards are counted as written in the file, the
        // missions as kept.
        if (list->size() < out.missions.size())
            r.Error("rewards", "has " + std::to_string(list->size()) + " entries for " +
                                   std::to_string(out.missions.size()) +
                                   " missions: every mission position needs its reward");
    }
}

// Reads the places where followers stand in the crowd. Slots keep the order of the file.
void ContentLoader::ReadCrowd(std::string_view json, const std::string& file, CrowdContent& out,
                              ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    out = {};
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"followerSlots", "note"});
    r.Note(doc, "");
    const Json* list = r.Array(doc, "", "followerSlots");
    if (!list) return;
    // Only a list that is present can be empty; a missing one has already returned above.
    if (list->empty()) r.Error("followerSlots", "the crowd needs at least one slot");
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = ContentReader::Index("followerSlots", i);
        if (!r.IsObject((*list)[i], at)) continue;
        CrowdContent::Slot slot;
        r.Vec3((*list)[i], at, "position", slot.position);
        r.Vec3((*list)[i], at, "rotation", slot.rotation, false);
        out.followerSlots.push_back(slot);
    }
}

// Lists the sound names and tells the caller whether that list can be used to check other files.
// The checking itself is left to SoundBank::Check, whose messages are filed under this file with
// no field.
bool ContentLoader::ReadSounds(std::string_view json, const std::string& file,
                               std::vector<std::string>& sounds, ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    Json doc;
    if (!r.Parse(json, doc)) return false; // with the line of the error
    // Taken after the parse, so that the result below depends only on what Check reports.
    const int before = diagnostics.count();
    sounds =
        engine::SoundBank::Check(json, [&](std::string_view message) { r.Error("", std::string(message)); });
    // True if there are names, even when some entries had problems, or if nothing was wrong and
    // the list is simply empty. False means empty because of errors; checking effects against that
    // would call every sound unknown.
    return !sounds.empty() || diagnostics.count() == before;
}

// A check only: no value is kept, and the one result is what lands in the diagnostics. Pass
// nullptr for sounds when the list could not be read; names must then still be strings but are not
// looked up.
void ContentLoader::ReadAudioEffects(std::string_view json, const std::string& file,
                                     const std::vector<std::string>* sounds,
                                     ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "",
               {"comboPitchIncrease", "footstepSpeed", "playFootsteps", "footsteps", "effects", "note"});
    r.Note(doc, "");
    // Reads a number just to test it and then drops it. Both ends are allowed: a volume of 1
    // passes, while 1.5 reports "must be from 0 to 1".
    auto inRange = [&](const Json& obj, std::string_view at, const char* key, float lo, float hi,
                       bool required) {
        float value = 0.0f;
        if (r.Float(obj, at, key, value, required) && !(value >= lo && value <= hi))
            r.Error(ContentReader::Path(at, key), "must be from " + Number(lo) + " to " + Number(hi));
    };
    auto sound = [&](const Json& value, const std::string& field) {
        if (!value.is_string()) {
            // A value of the wrong type is reported here and does not reach the lookup, where get
            // as a string would throw.
            r.Error(field, "expected a sound name, found " + value.dump());
        } else if (sounds &&
                   std::find(sounds->begin(), sounds->end(), value.get<std::string>()) == sounds->end()) {
            r.Error(field, "unknown sound " + value.dump() + " (not in audio/sounds.json)");
        }
    };
    inRange(doc, "", "comboPitchIncrease", 0.0f, 1.0f, false);
    inRange(doc, "", "footstepSpeed", 0.05f, 10.0f, false);
    // A place for Bool to write to. The value is not used; the reads are made for their type
    // errors.
    bool flag = false;
    r.Bool(doc, "", "playFootsteps", flag, false);
    if (const Json* list = r.Array(doc, "", "footsteps", false))
        for (size_t i = 0; i < list->size(); ++i)
            sound((*list)[i], ContentReader::Index("footsteps", i));
    if (const Json* effects = r.Object(doc, "", "effects", false)) {
        for (auto it = effects->begin(); it != effects->end(); ++it) {
            const std::string at = ContentReader::Path("effects", it.key());
            // The key of each effect must be a known audio type. If it is not, its settings are
            // skipped, as they belong to nothing.
            if (!AudioTypeFromString(it.key())) {
                r.Error(at, "unknown effect kind");
                continue;
            }
            const Json& e = it.value();
            if (!r.IsObject(e, at)) continue;
            r.OnlyKeys(e, at, {"sound", "volume", "pitch", "combo", "comboWindow"});
            // Looked up by hand because the value goes to the sound check and not to the reader,
            // so a missing "sound" has to be reported here as well.
            if (const auto name = e.find("sound"); name != e.end())
                sound(*name, ContentReader::Path(at, "sound"));
            else
                r.Error(ContentReader::Path(at, "sound"), "missing");
            inRange(e, at, "volume", 0.0f, 1.0f, false);
            inRange(e, at, "pitch", 0.1f, 4.0f, false);
            r.Bool(e, at, "combo", flag, false);
            inRange(e, at, "comboWindow", 0.0f, 10.0f, false);
        }
    }
}

namespace {

// The portrait of the first monster form (a base kind, or its merged or diamond form) that
// `is(type, name)` picks, or nullptr.
template <class Is> std::shared_ptr<engine::Sprite> FormPortrait(const MonstersData& monsters, Is&& is) {
    // Records are searched in file order, and within a record the base form comes before the
    // merged and the diamond form. The merge flags guard the calls to is, since the names and
    // types of forms that do not exist are only defaults and could match by accident.
    for (const FollowerCreationData& f : monsters.followers) {
        // The nullptr branch makes the whole expression a temporary shared_ptr; binding it to a
        // const reference keeps it alive until the end of the loop body.
        const std::shared_ptr<engine::Sprite>& sprite =
            is(f.type, f.name)                                                  ? f.sprite
            : f.canMerge && is(f.mergedType, f.mergedName)                      ? f.mergedSprite
            : f.canMergeDiamond && is(f.diamondMergedType, f.diamondMergedName) ? f.diamondMergedSprite
                                                                                : nullptr;
        // A form that matches but has no picture does not end the search; the next record is
        // tried.
        if (sprite) return sprite;
    }
    return nullptr;
}

} // namespace

// Loads everything under assetsDir and returns true if this call recorded no new problem. It does
// not stop at a failing file, so one run can show the mistakes in all of them. On false, out holds
// whatever could be read and should not be taken as complete.
bool ContentLoader::Load(const std::string& assetsDir, GameContent& out, ContentDiagnostics& diagnostics) {
    namespace fs = std::filesystem;
    // Problems already recorded by the caller do not count against this load; only the growth from
    // here on does.
    const int before = diagnostics.count();
    out = {};
    out.assetsDir = assetsDir;
    const fs::path root(assetsDir);
    std::string text;

    // Common path for the files with a fixed name. A missing file is reported and its reader is
    // not called, so that part of out keeps its default and loading goes on with the next file.
    // The text buffer is shared, so a reader that needs the text later has to copy it.
    auto load = [&](const char* file, auto&& read) {
        if (!ReadFile(root / file, text)) {
            diagnostics.Error(file, "", "file not found in " + assetsDir);
            return;
        }
        read(text);
    };

    load("StagesInfo.json", [&](const std::string& t) {
        // The raw text is kept beside the parsed form, and is stored even when parsing fails.
        out.stagesInfoText = t;
        std::string error;
        if (!GameInfo::Parse(t, out.stagesInfo, error)) {
            // Report with the reader so a syntax error names its line.
            ContentReader r(diagnostics, "StagesInfo.json");
            Json doc;
            // If the JSON itself is broken, Parse has reported it with its line, and the error
            // from GameInfo would only repeat it. If it parses, the trouble is in the contents and
            // that error is the one to show.
            if (r.Parse(t, doc)) r.Error("", error);
        }
    });

    std::error_code ec;
    std::vector<fs::path> stageFiles;
    // With ec passed in, a folder that cannot be opened gives an empty range instead of an
    // exception; the error is reported after the loop. Subfolders and files with another extension
    // are ignored.
    for (const fs::directory_entry& e : fs::directory_iterator(root / "Stages", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") stageFiles.push_back(e.path());
    if (ec) diagnostics.Error("Stages", "", "folder not found in " + assetsDir);
    // A directory is listed in no fixed order. Sorting gives the same order of stages and of
    // messages on each run.
    std::sort(stageFiles.begin(), stageFiles.end());
    out.stageTemplates.reserve(stageFiles.size());
    for (const fs::path& p : stageFiles) {
        // The stage is named after its file without the extension: "Stages/Road1.json" becomes
        // "Road1", while messages show the full relative path.
        std::string name = p.stem().string();
        std::string file = "Stages/" + p.filename().string();
        if (!ReadFile(p, text)) {
            diagnostics.Error(file, "", "cannot be read");
            // An unreadable file adds no template, whereas one that opens but has errors does,
            // filled as far as it could be read.
            continue;
        }
        StageTemplate t;
        ReadStageTemplate(text, name, file, t, diagnostics);
        out.stageTemplates.push_back(std::move(t));
    }

    // These readers do not depend on each other, but levels, monsters and environment must all be
    // in before the portraits are linked below.
    load("levels.json", [&](const std::string& t) { ReadLevels(t, "levels.json", out.levels, diagnostics); });
    load("monsters.json",
         [&](const std::string& t) { ReadMonsters(t, "monsters.json", out.monsters, diagnostics); });
    load("environment.json",
         [&](const std::string& t) { ReadEnvironment(t, "environment.json", out.environment, diagnostics); });
    load("missions.json",
         [&](const std::string& t) { ReadMissions(t, "missions.json", out.missions, diagnostics); });
    load("crowd.json", [&](const std::string& t) { ReadCrowd(t, "crowd.json", out.crowd, diagnostics); });
    // The factory, upgrade and wheel files have loaders of their own, which also supply the file
    // name; they report into the same diagnostics.
    load(FactoryLoader::kFile, [&](const std::string& t) {
        FactoryLoader::Read(t, FactoryLoader::kFile, out.factory, diagnostics);
    });
    load(FactoryUpgradesLoader::kFile, [&](const std::string& t) {
        FactoryUpgradesLoader::Read(t, FactoryUpgradesLoader::kFile, out.upgrades, diagnostics);
    });
    load(FortuneWheelLoader::kFile, [&](const std::string& t) {
        FortuneWheelLoader::Read(t, FortuneWheelLoader::kFile, out.fortuneWheel, diagnostics);
    });
    // A boss level's icon is its boss's portrait; an arena's versus picture is the portrait of the
    // monster form its boss names.
    for (LevelData& l : out.levels)
        if (l.isBossLevel && l.bossMonster != FollowerType::None)
            if (auto icon = FormPortrait(
                    out.monsters, [&](FollowerType t, const std::string&) { return t == l.bossMonster; }))
                l.bossIcon = icon;
    for (size_t i = 0; i < out.environment.arenas.size(); ++i) {
        ArenaRecord& a = out.environment.arenas[i];
        // An arena without a boss name is allowed and gets no picture.
        if (a.bossName.empty()) continue;
        // Compared with the names of all three forms, so an arena can show a merged monster. The
        // match is exact, capitals included.
        a.bossSprite = FormPortrait(
            out.monsters, [&](FollowerType, const std::string& name) { return name == a.bossName; });
        // When no monsters were read at all, every boss name would fail for that one reason, so
        // the message is held back.
        if (!a.bossSprite && !out.monsters.followers.empty())
            diagnostics.Error("environment.json",
                              ContentReader::Path(ContentReader::Index("arenas", i), "bossName"),
                              "no monster form is named \"" + a.bossName + "\"");
    }
    std::vector<std::string> sounds;
    // Stays false if sounds.json is missing, because then the reader below does not run.
    bool soundsRead = false;
    load("audio/sounds.json",
         [&](const std::string& t) { soundsRead = ReadSounds(t, "audio/sounds.json", sounds, diagnostics); });
    // The sounds must be loaded first. If their list is not usable, nullptr turns off the name
    // check, so that a broken sounds.json does not bring an "unknown sound" error for each effect.
    load("audio/effects.json", [&](const std::string& t) {
        ReadAudioEffects(t, "audio/effects.json", soundsRead ? &sounds : nullptr, diagnostics);
    });
    return diagnostics.count() == before;
}

} // namespace Game
