/*
 * Turns JSON into the plain upgrade structures used by the checker and the scene builder. It
 * handles two sources: a section of the layout that the caller has already parsed, and a separate
 * table file that it parses itself. Problems go to the reader's diagnostics and reading continues
 * where it can, so the output may be partly filled after an error. Whether values make sense
 * together, such as list lengths or duplicate names, is left to the checker.
 */
#include "content/FactoryUpgradesLoader.h"

#include "content/ContentReader.h"

namespace Game {

using Json = nlohmann::json;

namespace {

// Returns true only when `out` holds a parsed type. The string test comes first because the JSON
// library throws when a string is requested from another kind of value. The value quoted in the
// message is cut to 40 characters so a large object does not flood it.
bool ReadType(ContentReader& r, const Json& v, const std::string& at, UpgradeType& out) {
    if (v.is_string() && TryParse(v.get<std::string>(), out)) return true;
    r.Error(at,
            "expected an upgrade type (CardLevel, ModelLevel, PlayerSpeed, PlayerCapacity, CardBandSpeed, "
            "ModelBandSpeed, ConnectBandSpeed), found " +
                v.dump().substr(0, 40));
    return false;
}

// Appends the integers of a list to `out`, which is not cleared first.
void ReadInts(ContentReader& r, const Json& obj, const std::string& at, const char* key,
              std::vector<int>& out) {
    const Json* list = r.Array(obj, at, key);
    if (!list) return;
    const std::string path = ContentReader::Path(at, key);
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        // The test is on the JSON type, so 10.0 is refused as well as 10.5.
        if (!v.is_number_integer()) {
            r.Error(ContentReader::Index(path, i),
                    "expected a whole number of coins, found " + v.dump().substr(0, 30));
            // The bad entry is dropped, so later ones move up: [5, "x", 9] becomes 5, 9. An
            // entry's place is its level, so such a result is usable only for finding further
            // problems.
            continue;
        }
        out.push_back(v.get<int>());
    }
}

} // namespace

// Adds to `out` without resetting it, so the caller passes a fresh structure. The lists share one
// pattern: an entry that is not an object is skipped, while an object is kept even if some of its
// fields could not be read. After a skipped entry, the positions in the output are lower than
// those in the file.
void FactoryUpgradesLoader::ReadSection(const Json& u, ContentReader& r, FactoryUpgrades& out) {
    const std::string at = "upgrades";
    r.OnlyKeys(u, at, {"note", "areaSize", "levelAreas", "scooterArea", "decorAreas", "pads"});
    r.Float(u, at, "areaSize", out.areaSize, false);
    if (const Json* areas = r.Array(u, at, "levelAreas", false)) {
        const std::string path = ContentReader::Path(at, "levelAreas");
        for (size_t i = 0; i < areas->size(); ++i) {
            const std::string a = ContentReader::Index(path, i);
            const Json& o = (*areas)[i];
            if (!r.IsObject(o, a)) continue;
            r.OnlyKeys(o, a, {"name", "machine", "position"});
            FactoryLevelArea area;
            r.String(o, a, "name", area.name);
            r.String(o, a, "machine", area.machine);
            r.Vec3(o, a, "position", area.position);
            out.levelAreas.push_back(std::move(area));
        }
    }
    if (const Json* s = r.Object(u, at, "scooterArea", false)) {
        const std::string a = ContentReader::Path(at, "scooterArea");
        r.OnlyKeys(*s, a, {"name", "position"});
        // The presence of the object switches the scooter on, even if its fields turn out to be
        // faulty. The checker then demands a price above 0.
        out.hasScooter = true;
        r.String(*s, a, "name", out.scooter.name, false);
        r.Vec3(*s, a, "position", out.scooter.position);
    }
    if (const Json* areas = r.Array(u, at, "decorAreas", false)) {
        const std::string path = ContentReader::Path(at, "decorAreas");
        for (size_t i = 0; i < areas->size(); ++i) {
            const std::string a = ContentReader::Index(path, i);
            const Json& o = (*areas)[i];
            if (!r.IsObject(o, a)) continue;
            r.OnlyKeys(o, a, {"name", "prices", "position", "decorations"});
            FactoryDecorArea area;
            r.String(o, a, "name", area.name);
            // Not an amount: it is the number, 1 to 3, of the price list in the settings that this
            // area charges from.
            r.Int(o, a, "prices", area.prices);
            r.Vec3(o, a, "position", area.position);
            if (const Json* items = r.Array(o, a, "decorations")) {
                const std::string ip = ContentReader::Path(a, "decorations");
                for (size_t k = 0; k < items->size(); ++k) {
                    const std::string d = ContentReader::Index(ip, k);
                    const Json& di = (*items)[k];
                    if (!r.IsObject(di, d)) continue;
                    r.OnlyKeys(di, d, {"kind", "position", "rotation"});
                    FactoryDecorItem item;
                    r.String(di, d, "kind", item.kind);
                    r.Vec3(di, d, "position", item.position);
                    r.Float(di, d, "rotation", item.rotation, false);
                    // The order is kept, since the decorations are matched to the price list by
                    // count and the scene hands them on in this order.
                    area.decorations.push_back(std::move(item));
                }
            }
            out.decorAreas.push_back(std::move(area));
        }
    }
    if (const Json* pads = r.Array(u, at, "pads", false)) {
        const std::string path = ContentReader::Path(at, "pads");
        for (size_t i = 0; i < pads->size(); ++i) {
            const std::string a = ContentReader::Index(path, i);
            const Json& o = (*pads)[i];
            if (!r.IsObject(o, a)) continue;
            r.OnlyKeys(o, a, {"id", "name", "position", "types"});
            FactoryUpgradePad pad;
            r.Int(o, a, "id", pad.id);
            r.String(o, a, "name", pad.name);
            r.Vec3(o, a, "position", pad.position);
            if (const Json* types = r.Array(o, a, "types")) {
                const std::string tp = ContentReader::Path(a, "types");
                for (size_t k = 0; k < types->size(); ++k) {
                    // Left uninitialised, and used only when ReadType has succeeded. A repeated
                    // type is kept for the checker to report.
                    UpgradeType t;
                    if (ReadType(r, (*types)[k], ContentReader::Index(tp, k), t)) pad.types.push_back(t);
                }
            }
            out.pads.push_back(std::move(pad));
        }
    }
}

void FactoryUpgradesLoader::Read(std::string_view json, const std::string& file, UpgradeData& out,
                                 ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    // Clears rows from an earlier read. The file name is set again before parsing, so the table
    // can still be named in messages when the document is unusable.
    out = {};
    out.file = file;
    Json doc;
    // Parsing has to succeed before the object test, as the document is empty until then. On
    // either failure the table stays without rows.
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    r.OnlyKeys(doc, "", {"note", "upgradeInfos"});
    r.Note(doc, "");
    const Json* infos = r.Object(doc, "", "upgradeInfos");
    if (!infos) return;
    for (const auto& [name, value] : infos->items()) {
        const std::string at = ContentReader::Path("upgradeInfos", name);
        UpgradeType type;
        // An unknown name has no slot in the table, so the row is reported and dropped while the
        // others are still read.
        if (!TryParse(name, type)) {
            r.Error(at, "unknown upgrade type");
            continue;
        }
        if (!r.IsObject(value, at)) continue;
        r.OnlyKeys(value, at, {"note", "name", "id", "icon", "prices"});
        UpgradeData::UpgradeInfo info;
        r.String(value, at, "name", info.name);
        r.Int(value, at, "id", info.id);
        r.String(value, at, "icon", info.icon);
        ReadInts(r, value, at, "prices", info.prices);
        // The enum's value is the slot, so the table's order in the file does not matter.
        const size_t i = static_cast<size_t>(type);
        out.upgradeInfos[i] = std::move(info);
        // Tells a row that was read from one that merely holds defaults. It is set even if some of
        // the row's fields had errors.
        out.present[i] = true;
    }
}

} // namespace Game
