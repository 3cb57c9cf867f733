/*
 * Turns the wheel's JSON text into FortuneWheelData, walking from the document to its slices and
 * each slice's reward. Problems go to the diagnostics and reading carries on where it can, so one
 * pass can report several; the caller has to look at the diagnostics, as Read returns nothing.
 */
#include "content/FortuneWheelLoader.h"

#include "content/ContentReader.h"

namespace Game {

using Json = nlohmann::json;
using RewardType = FortuneWheelReward::RewardType;

namespace {

// Matches the text against ToString of each reward type, so the spelling must be exact. On failure
// out keeps its earlier value.
bool ReadType(ContentReader& r, const Json& obj, const std::string& at, RewardType& out) {
    std::string name;
    if (!r.String(obj, at, "type", name)) return false;
    for (RewardType t : {RewardType::Gem, RewardType::Gold, RewardType::Sample})
        if (name == ToString(t)) {
            out = t;
            return true;
        }
    r.Error(ContentReader::Path(at, "type"), "expected Gem, Gold or Sample, found \"" + name + "\"");
    return false;
}

} // namespace

void FortuneWheelLoader::Read(std::string_view json, const std::string& file, FortuneWheelData& out,
                              ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"note", "maxTurns", "turnDuration", "slices"});
    r.Note(doc, "");
    r.Float(doc, "", "maxTurns", out.maxTurns, false);
    r.Float(doc, "", "turnDuration", out.turnDuration, false);
    const Json* slices = r.Array(doc, "", "slices");
    // Without a slices array the slices already in out stay; they are cleared only once there is
    // an array to replace them.
    if (!slices) return;
    out.slices.clear();
    for (size_t i = 0; i < slices->size(); ++i) {
        const std::string at = ContentReader::Index("slices", i);
        const Json& s = (*slices)[i];
        // An entry that is not an object is dropped, so out can hold fewer slices than the file.
        if (!r.IsObject(s, at)) continue;
        r.OnlyKeys(s, at, {"note", "weight", "reward"});
        r.Note(s, at);
        FortuneWheelSlice slice;
        r.Int(s, at, "weight", slice.weight);
        if (const Json* reward = r.Object(s, at, "reward")) {
            const std::string rat = ContentReader::Path(at, "reward");
            r.OnlyKeys(*reward, rat, {"type", "amount"});
            ReadType(r, *reward, rat, slice.reward.type);
            r.Int(*reward, rat, "amount", slice.reward.amount);
        }
        // A slice with bad fields is still added, with defaults in their place.
        out.slices.push_back(slice);
    }
}

} // namespace Game
