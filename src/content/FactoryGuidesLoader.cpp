/*
 * Copies the optional guide and reward sections of the factory document into the layout, reporting
 * malformed fields through the reader and carrying on with the rest. It checks form alone: whether
 * a step's target exists is left to the guides checker, which needs the complete layout.
 */
#include "content/FactoryGuidesLoader.h"

namespace Game {

using Json = nlohmann::json;
using Kind = FactoryTutorialStep::Kind;

namespace {

// Matches against KindName, so reading and messages share one spelling. A new kind has to be added
// to this list before it can be read. An unknown name leaves out as it was.
bool ParseKind(const std::string& name, Kind& out) {
    for (Kind k : {Kind::Collect, Kind::CardGet, Kind::Send, Kind::CardSell, Kind::Unlock})
        if (name == FactoryTutorialStep::KindName(k)) {
            out = k;
            return true;
        }
    return false;
}

void Spot(const Json& doc, ContentReader& r, const char* key, FactoryRewardSpot& out) {
    const Json* o = r.Object(doc, "", key, false);
    if (!o) return;
    r.OnlyKeys(*o, key, {"position", "note"});
    r.Note(*o, key);
    // The pad counts as present only once its position has been read, so a section with an
    // unusable position is treated like a missing one by the checker and the scene.
    out.present = r.Vec3(*o, key, "position", out.position);
}

} // namespace

void FactoryGuidesLoader::Read(const Json& doc, ContentReader& r, FactoryLayout& out) {
    Spot(doc, r, "rewardedPack", out.rewards.rewardedPack);
    Spot(doc, r, "wheelPad", out.rewards.wheelPad);
    const Json* t = r.Object(doc, "", "tutorial", false);
    if (!t) return;
    r.OnlyKeys(*t, "tutorial", {"steps", "band", "note"});
    r.Note(*t, "tutorial");
    if (const Json* steps = r.Array(*t, "tutorial", "steps")) {
        for (size_t i = 0; i < steps->size(); ++i) {
            const std::string at = ContentReader::Index("tutorial.steps", i);
            const Json& o = (*steps)[i];
            // An element that is not an object is passed over, and the steps after it still load.
            if (!r.IsObject(o, at)) continue;
            r.OnlyKeys(o, at, {"kind", "target", "input", "label", "note"});
            r.Note(o, at);
            FactoryTutorialStep step;
            std::string kind;
            // A kind that could not be read as a string does not get the second message. With an
            // unknown name the step keeps its default kind and is still added below.
            if (r.String(o, at, "kind", kind) && !ParseKind(kind, step.kind))
                r.Error(ContentReader::Path(at, "kind"),
                        "unknown step \"" + kind + "\" (Collect, CardGet, Send, CardSell, Unlock)");
            r.String(o, at, "target", step.target);
            r.Int(o, at, "input", step.input, false);
            r.String(o, at, "label", step.label);
            out.tutorial.steps.push_back(std::move(step));
        }
    }
    // Optional: without it the site name keeps its default and the steps stand on their own.
    if (const Json* band = r.Object(*t, "tutorial", "band", false)) {
        r.OnlyKeys(*band, "tutorial.band", {"site", "label", "note"});
        r.Note(*band, "tutorial.band");
        r.String(*band, "tutorial.band", "site", out.tutorial.band.site);
        r.String(*band, "tutorial.band", "label", out.tutorial.band.label);
    }
}

} // namespace Game
