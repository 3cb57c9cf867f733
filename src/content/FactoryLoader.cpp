/*
 * Turns a factory's JSON text into a FactoryLayout, reporting problems to the diagnostics as it
 * goes instead of stopping at the first one. Read parses the document and walks it section by
 * section. ContentReader fetches the plain values, and the local Reader builds on it for factory
 * shapes such as item kinds, stacks, machines and sellers. Guides, sites and upgrades go to their
 * own loaders with the same ContentReader, so their messages land in the same place. Only
 * unparsable text or a root that is not an object ends the read early; after other errors the
 * layout holds whatever could be read.
 */
#include "content/FactoryLoader.h"

#include "content/ContentReader.h"
#include "content/FactoryGuidesLoader.h"
#include "content/FactorySiteContent.h"
#include "content/FactoryUpgradesLoader.h"

namespace Game {

using Json = nlohmann::json;
using Collectables::CollectableType;

namespace {

// Keeps no state beyond the borrowed ContentReader, so one instance serves the whole document. The
// "at" arguments say where a value sits in the file and are used to build the paths in error
// messages.
class Reader {
public:
    Reader(ContentReader& r) : _r(r) {}

    // Returns false after reporting, which lets list callers drop the entry while single-value
    // callers ignore the result and carry on.
    bool Type(const Json& v, const std::string& at, CollectableType& out) {
        if (!v.is_string() || !Collectables::TryParse(v.get<std::string>(), out)) {
            // The offending value is dumped as JSON and cut to 40 characters, so a whole object
            // put here by mistake does not flood the message.
            _r.Error(at,
                     "expected an item kind (Money, Sample, Card, Monster, CardMerged, GoldenCard), found " +
                         v.dump().substr(0, 40));
            return false;
        }
        return true;
    }
    // The key is mandatory here, with no flag to relax it. The contains test has to come first,
    // because operator[] on a const JSON object must not be used with an absent key.
    bool Type(const Json& obj, std::string_view at, const char* key, CollectableType& out) {
        if (!obj.contains(key)) {
            _r.Error(ContentReader::Path(at, key), "missing");
            return false;
        }
        return Type(obj[key], ContentReader::Path(at, key), out);
    }
    // Appends the readable kinds in file order, duplicates included, and leaves out the bad ones.
    // If the second of three entries is misspelt, out gains two kinds and the third moves up a
    // place, so positions match the file only when no error was reported.
    void Types(const Json& obj, std::string_view at, const char* key, std::vector<CollectableType>& out) {
        const Json* list = _r.Array(obj, at, key);
        if (!list) return;
        std::string path = ContentReader::Path(at, key);
        for (size_t i = 0; i < list->size(); ++i) {
            CollectableType t;
            if (Type((*list)[i], ContentReader::Index(path, i), t)) out.push_back(t);
        }
    }
    // Collects whole numbers the way Types collects kinds: [10, "x", 30] reports the middle entry
    // and appends 10 and 30. With required false the caller accepts that the list may be absent,
    // and out then stays as it was.
    void Ints(const Json& obj, std::string_view at, const char* key, std::vector<int>& out, bool required) {
        const Json* list = _r.Array(obj, at, key, required);
        if (!list) return;
        std::string path = ContentReader::Path(at, key);
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& v = (*list)[i];
            // The test goes by how the number is written in the JSON, so 5 is accepted while 5.0
            // is reported.
            if (!v.is_number_integer())
                _r.Error(ContentReader::Index(path, i), "expected a whole number");
            else
                out.push_back(v.get<int>());
        }
    }
    // Writes out only when the whole pair is good, so a missing or malformed value leaves the
    // caller's default in place. For example [12, 8.5] becomes 12 wide and 8.5 deep.
    void Vec2(const Json& obj, std::string_view at, const char* key, engine::Vector2& out, bool required) {
        const Json* list = _r.Array(obj, at, key, required);
        if (!list) return;
        // The length is compared first so that the two element reads after it never go past the
        // end of a short array.
        if (list->size() != 2 || !(*list)[0].is_number() || !(*list)[1].is_number()) {
            _r.Error(ContentReader::Path(at, key), "expected [width, depth]");
            return;
        }
        out = {(*list)[0].get<float>(), (*list)[1].get<float>()};
    }
    void Stack(const Json& obj, std::string_view at, const char* key, FactoryStack& out) {
        const Json* s = _r.Object(obj, at, key);
        if (s) Stack(*s, ContentReader::Path(at, key), out);
    }
    // Works on a stack whose path is already known, which is what array elements such as a
    // machine's inputStacks need. An element can be of any JSON type, hence the object check
    // before its keys are read.
    void Stack(const Json& stack, const std::string& path, FactoryStack& out) {
        const Json* s = &stack;
        if (!_r.IsObject(stack, path)) return;
        _r.OnlyKeys(*s, path, {"position", "maxSize", "is3D", "rowCount", "columnCount", "offset"});
        _r.Vec3(*s, path, "position", out.position);
        _r.Int(*s, path, "maxSize", out.maxSize);
        _r.Bool(*s, path, "is3D", out.is3D, false);
        _r.Int(*s, path, "rowCount", out.rowCount);
        _r.Int(*s, path, "columnCount", out.columnCount, false);
        _r.Float(*s, path, "offset", out.offset, false);
        // These checks look at what out holds after reading, so they also cover a default that the
        // file did not replace. A bad value is reported but not corrected: a maxSize of 0 stays 0
        // in the layout.
        if (out.maxSize < 1) _r.Error(ContentReader::Path(path, "maxSize"), "must be at least 1");
        if (out.rowCount < 1) _r.Error(ContentReader::Path(path, "rowCount"), "must be at least 1");
        if (out.columnCount < 1) _r.Error(ContentReader::Path(path, "columnCount"), "must be at least 1");
    }

    // The card, monster and merge price lists are required; the band and decor lists and the
    // scooter price may be left out, in which case the settings keep their defaults.
    void Settings(const Json& obj, std::string_view at, ArcadeIdleSettings& s) {
        _r.OnlyKeys(obj, at,
                    {"startMoney", "winLaneMultiplier", "playerSpeed", "playerStackSize",
                     "maxCollectableInStart", "collectablePrice", "cardPrices", "monsterPrices",
                     "mergePrices", "bandCardUpgradePrices", "bandModelUpgradePrices", "scooterUnlockPrice",
                     "decorUnlockPrices1", "decorUnlockPrices2", "decorUnlockPrices3"});
        _r.Int(obj, at, "startMoney", s.startMoney);
        _r.Int(obj, at, "winLaneMultiplier", s.winLaneMultiplier);
        _r.Float(obj, at, "playerSpeed", s.playerSpeed);
        _r.Int(obj, at, "playerStackSize", s.playerStackSize);
        _r.Int(obj, at, "maxCollectableInStart", s.maxCollectableInStart);
        // Prices are keyed by item kind name rather than listed in order. A bad name or amount
        // skips just that entry, and a kind that is not mentioned gets no price written here.
        if (const Json* prices = _r.Object(obj, at, "collectablePrice")) {
            std::string path = ContentReader::Path(at, "collectablePrice");
            for (const auto& [name, value] : prices->items()) {
                CollectableType t;
                if (!Collectables::TryParse(name, t)) {
                    _r.Error(ContentReader::Path(path, name), "unknown item kind");
                    continue;
                }
                // The type is tested before get<int>, which would throw on a string. A price of 0
                // passes, while -1 and 2.5 are both refused.
                if (!value.is_number_integer() || value.get<int>() < 0) {
                    _r.Error(ContentReader::Path(path, name), "expected a whole number of coins >= 0");
                    continue;
                }
                s.collectablePrice[t] = value.get<int>();
            }
        }
        Ints(obj, at, "cardPrices", s.cardPrices, true);
        Ints(obj, at, "monsterPrices", s.monsterPrices, true);
        Ints(obj, at, "mergePrices", s.mergePrices, true);
        Ints(obj, at, "bandCardUpgradePrices", s.bandCardUpgradePrices, false);
        Ints(obj, at, "bandModelUpgradePrices", s.bandModelUpgradePrices, false);
        _r.Int(obj, at, "scooterUnlockPrice", s.scooterUnlockPrice, false);
        Ints(obj, at, "decorUnlockPrices1", s.decorUnlockPrices1, false);
        Ints(obj, at, "decorUnlockPrices2", s.decorUnlockPrices2, false);
        Ints(obj, at, "decorUnlockPrices3", s.decorUnlockPrices3, false);
    }

    // Fills one machine from an object the caller has already checked. Errors do not stop it, so
    // one pass can report several mistakes in the same machine.
    void Machine(const Json& m, const std::string& at, FactoryMachine& out) {
        _r.OnlyKeys(m, at,
                    {"name", "kind", "position", "rotation", "size", "color", "inputs", "product",
                     "collectableNeededForProduction", "produceSeconds", "collectorSeconds", "level",
                     "inputStacks", "output"});
        _r.String(m, at, "name", out.name);
        std::string kind;
        // The names are compared only if a string was read, so an absent kind does not also draw
        // the unknown-machine message. Matching is case-sensitive: "card" is refused, and out.kind
        // then keeps its default.
        if (_r.String(m, at, "kind", kind)) {
            if (kind == "Card")
                out.kind = FactoryMachine::Kind::Card;
            else if (kind == "Model")
                out.kind = FactoryMachine::Kind::Model;
            else if (kind == "Merge")
                out.kind = FactoryMachine::Kind::Merge;
            else if (kind == "Golden")
                out.kind = FactoryMachine::Kind::Golden;
            else
                _r.Error(ContentReader::Path(at, "kind"),
                         "unknown machine \"" + kind + "\" (Card, Model, Merge, Golden)");
        }
        _r.Vec3(m, at, "position", out.position);
        _r.Float(m, at, "rotation", out.rotation, false);
        Vec2(m, at, "size", out.size, false);
        _r.Color(m, at, "color", out.color, false);
        Types(m, at, "inputs", out.inputs);
        Type(m, at, "product", out.product);
        _r.Int(m, at, "collectableNeededForProduction", out.collectableNeededForProduction, false);
        _r.Float(m, at, "produceSeconds", out.produceSeconds, false);
        _r.Float(m, at, "collectorSeconds", out.collectorSeconds, false);
        _r.Int(m, at, "level", out.level, false);
        // Unlike the kinds in inputs, a stack that fails to read is still added with its defaults,
        // so each stack keeps the index it has in the file.
        if (const Json* stacks = _r.Array(m, at, "inputStacks")) {
            std::string path = ContentReader::Path(at, "inputStacks");
            for (size_t i = 0; i < stacks->size(); ++i) {
                FactoryStack s;
                Stack((*stacks)[i], ContentReader::Index(path, i), s);
                out.inputStacks.push_back(s);
            }
        }
        Stack(m, at, "output", out.output);
    }

    // Serves both the sellers array and the single truck, which share a type. The truck flag
    // decides which keys are accepted and whether the two load stacks are read.
    void Seller(const Json& m, const std::string& at, FactorySeller& out, bool truck) {
        if (truck)
            _r.OnlyKeys(
                m, at,
                {"name", "position", "rotation", "size", "buys", "coinStack", "loadCard", "loadMonster"});
        else
            _r.OnlyKeys(m, at, {"name", "position", "rotation", "size", "buys", "coinStack"});
        // Set from the argument, not from the file. Sellers and the truck end up in the same
        // vector, and this flag tells them apart.
        out.isTruck = truck;
        _r.String(m, at, "name", out.name);
        _r.Vec3(m, at, "position", out.position);
        _r.Float(m, at, "rotation", out.rotation, false);
        Vec2(m, at, "size", out.size, false);
        Types(m, at, "buys", out.buys);
        Stack(m, at, "coinStack", out.coinStack);
        if (truck) {
            Stack(m, at, "loadCard", out.loadCard);
            Stack(m, at, "loadMonster", out.loadMonster);
        }
    }

private:
    // Borrowed, not owned: the ContentReader has to outlive this object, as it does in Read, where
    // it is declared first.
    ContentReader& _r;
};

} // namespace

void FactoryLoader::Read(std::string_view json, const std::string& file, FactoryLayout& out,
                         ContentDiagnostics& diagnostics) {
    ContentReader r(diagnostics, file);
    Reader f(r);
    // Cleared before parsing because the helpers append to the vectors. It also means a failed
    // parse leaves an empty layout carrying only the file name, not content from an earlier load.
    out = {};
    out.file = file;
    Json doc;
    if (!r.Parse(json, doc) || !r.IsObject(doc, "")) return;
    // A new top-level section has to be added to this list as well as read below. The list also
    // covers keys this function does not read itself, such as "tutorial", "rewardedPack" and
    // "wheelPad".
    r.OnlyKeys(doc, "", {"settings",     "origin",     "floorSize", "playerStart", "camera", "items",
                         "figureNames",  "startPile",  "machines",  "sellers",     "truck",  "spawners",
                         "goldenPad",    "looseItems", "decor",     "paths",       "note",   "tutorial",
                         "rewardedPack", "wheelPad",   "upgrades",  "sites"});
    // Receives the whole document and layout, whereas the sites and upgrades loaders get just
    // their own section. It runs first, so the machines and sellers are not yet in out at this
    // point.
    FactoryGuidesLoader::Read(doc, r, out);
    if (const Json* s = r.Object(doc, "", "settings")) f.Settings(*s, "settings", out.settings);
    if (const Json* s = r.Object(doc, "", "sites", false)) FactorySiteContent::Read(*s, r, out.sites);
    r.Vec3(doc, "", "origin", out.origin, false);
    f.Vec2(doc, "", "floorSize", out.floorSize, true);
    r.Vec3(doc, "", "playerStart", out.playerStart);
    // The camera section may be absent, which leaves the layout's default camera untouched.
    if (const Json* c = r.Object(doc, "", "camera", false)) {
        r.OnlyKeys(*c, "camera", {"offset", "fieldOfView", "damping"});
        r.Vec3(*c, "camera", "offset", out.camera.offset);
        r.Float(*c, "camera", "fieldOfView", out.camera.fieldOfView, false);
        r.Float(*c, "camera", "damping", out.camera.damping, false);
    }
    if (const Json* items = r.Array(doc, "", "items")) {
        for (size_t i = 0; i < items->size(); ++i) {
            std::string at = ContentReader::Index("items", i);
            const Json& o = (*items)[i];
            if (!r.IsObject(o, at)) continue;
            r.OnlyKeys(o, at, {"type", "size", "poolSize"});
            FactoryItem item;
            // The result is ignored on purpose of keeping the entry: an item with an unreadable
            // kind is still added with its default one, and the reported error is what marks it.
            f.Type(o, at, "type", item.type);
            r.Vec3(o, at, "size", item.size);
            r.Int(o, at, "poolSize", item.poolSize, false);
            out.items.push_back(item);
        }
    }
    // Entries that are not strings are reported and dropped, so later names move up to fill the
    // gap.
    if (const Json* names = r.Array(doc, "", "figureNames")) {
        for (size_t i = 0; i < names->size(); ++i) {
            if ((*names)[i].is_string())
                out.figureNames.push_back((*names)[i].get<std::string>());
            else
                r.Error(ContentReader::Index("figureNames", i), "expected a name");
        }
    }
    f.Stack(doc, "", "startPile", out.startPile);
    if (const Json* machines = r.Array(doc, "", "machines")) {
        for (size_t i = 0; i < machines->size(); ++i) {
            std::string at = ContentReader::Index("machines", i);
            if (!r.IsObject((*machines)[i], at)) continue;
            FactoryMachine m;
            f.Machine((*machines)[i], at, m);
            out.machines.push_back(std::move(m));
        }
    }
    if (const Json* sellers = r.Array(doc, "", "sellers")) {
        for (size_t i = 0; i < sellers->size(); ++i) {
            std::string at = ContentReader::Index("sellers", i);
            if (!r.IsObject((*sellers)[i], at)) continue;
            FactorySeller s;
            f.Seller((*sellers)[i], at, s, false);
            out.sellers.push_back(std::move(s));
        }
    }
    // Read after the sellers array so that the truck comes last in out.sellers: with three valid
    // sellers it sits at index 3.
    if (const Json* truck = r.Object(doc, "", "truck")) {
        FactorySeller s;
        f.Seller(*truck, "truck", s, true);
        out.sellers.push_back(std::move(s));
    }
    if (const Json* spawners = r.Array(doc, "", "spawners", false)) {
        for (size_t i = 0; i < spawners->size(); ++i) {
            std::string at = ContentReader::Index("spawners", i);
            const Json& o = (*spawners)[i];
            if (!r.IsObject(o, at)) continue;
            r.OnlyKeys(o, at, {"name", "type", "position", "productionDuration", "stack"});
            FactorySpawner sp;
            r.String(o, at, "name", sp.name);
            f.Type(o, at, "type", sp.type);
            r.Vec3(o, at, "position", sp.position);
            r.Float(o, at, "productionDuration", sp.productionDuration);
            // Checked on the stored value, so a default left in place is tested too. The spawner
            // is added to the layout even when this reports an error.
            if (sp.productionDuration <= 0.0f)
                r.Error(ContentReader::Path(at, "productionDuration"), "must be above 0");
            f.Stack(o, at, "stack", sp.stack);
            out.spawners.push_back(std::move(sp));
        }
    }
    r.Vec3(doc, "", "goldenPad", out.goldenPad, false);
    if (const Json* loose = r.Array(doc, "", "looseItems", false)) {
        for (size_t i = 0; i < loose->size(); ++i) {
            std::string at = ContentReader::Index("looseItems", i);
            const Json& o = (*loose)[i];
            if (!r.IsObject(o, at)) continue;
            FactoryLooseItem item;
            f.Type(o, at, "type", item.type);
            r.Vec3(o, at, "position", item.position);
            out.looseItems.push_back(item);
        }
    }
    if (const Json* decor = r.Array(doc, "", "decor", false)) {
        for (size_t i = 0; i < decor->size(); ++i) {
            std::string at = ContentReader::Index("decor", i);
            const Json& o = (*decor)[i];
            if (!r.IsObject(o, at)) continue;
            FactoryDecor d;
            // Kept as text and not matched against a list here, unlike a machine's kind, so this
            // loader accepts whatever name the file gives.
            r.String(o, at, "kind", d.kind);
            r.Vec3(o, at, "position", d.position);
            r.Float(o, at, "rotation", d.rotation, false);
            out.decor.push_back(std::move(d));
        }
    }
    if (const Json* upgrades = r.Object(doc, "", "upgrades", false))
        FactoryUpgradesLoader::ReadSection(*upgrades, r, out.upgrades);
    // Each path is a strip between two points. The width may be omitted, and FactoryPath's own
    // default then applies.
    if (const Json* paths = r.Array(doc, "", "paths", false)) {
        for (size_t i = 0; i < paths->size(); ++i) {
            std::string at = ContentReader::Index("paths", i);
            const Json& o = (*paths)[i];
            if (!r.IsObject(o, at)) continue;
            FactoryPath p;
            r.Vec3(o, at, "from", p.from);
            r.Vec3(o, at, "to", p.to);
            r.Float(o, at, "width", p.width, false);
            out.paths.push_back(p);
        }
    }
}

} // namespace Game
