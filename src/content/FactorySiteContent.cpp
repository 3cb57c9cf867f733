/*
 * Takes the factory's buildable sites through three stages: Read turns the JSON into FactorySite
 * records, Check tests them against the rest of the layout, and Build makes the scene objects.
 * Read and Check report a problem by its field path and carry on, so one pass can list several.
 * Build puts price boards over the sellers, then assembles the sites in reveal order and hands
 * that list to UnlockSystem. It finds machines and sellers by name under root, so those must exist
 * first. The boards share one ArtKit and one icon set, which a component under root keeps alive.
 */
#include "content/FactorySiteContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/ArtKit.h"
#include "art/PropBuilder.h"
#include "content/FactoryChecker.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/sites/BuildableAreaSave.h"
#include "game/arcade/sites/BuildableAreaTrigger.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "game/arcade/sites/InGameResourceItem.h"
#include "game/arcade/sites/UnlockSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

using Collectables::CollectableType;
using Json = nlohmann::json;
using engine::ArtKit;
using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// --- reading -----------------------------------------------------------------------------

void FactorySiteContent::Read(const Json& obj, ContentReader& r, FactorySites& out) {
    const std::string at = "sites";
    if (!r.IsObject(obj, at)) return;
    // "note" is accepted here and in each area but not read, which leaves room for remarks in the
    // data.
    r.OnlyKeys(obj, at, {"order", "areas", "note"});
    // A missing order does not stop the areas below from being read. An entry that is not a string
    // is reported and left out, so the names after it move up one place in out.order.
    if (const Json* order = r.Array(obj, at, "order")) {
        for (size_t i = 0; i < order->size(); ++i) {
            if ((*order)[i].is_string())
                out.order.push_back((*order)[i].get<std::string>());
            else
                r.Error(ContentReader::Index("sites.order", i), "expected a site name");
        }
    }
    const Json* areas = r.Array(obj, at, "areas");
    if (!areas) return;
    for (size_t i = 0; i < areas->size(); ++i) {
        const std::string path = ContentReader::Index("sites.areas", i);
        const Json& a = (*areas)[i];
        if (!r.IsObject(a, path)) continue;
        r.OnlyKeys(a, path,
                   {"name", "title", "building", "with", "position", "size", "boardHeight", "bill", "note"});
        FactorySite site;
        r.String(a, path, "name", site.name);
        // An empty title is fine: Build puts the building's name on the board instead.
        r.String(a, path, "title", site.title, false);
        r.String(a, path, "building", site.building);
        if (const Json* with = r.Array(a, path, "with", false))
            for (size_t k = 0; k < with->size(); ++k) {
                if ((*with)[k].is_string())
                    site.with.push_back((*with)[k].get<std::string>());
                else
                    r.Error(ContentReader::Index(ContentReader::Path(path, "with"), k),
                            "expected an object name");
            }
        r.Vec3(a, path, "position", site.position);
        // Without a usable size the site keeps the default of FactorySite. Both numbers are tested
        // before either is stored, so a half-valid pair changes nothing. The second number is a
        // depth along z, although it is stored in size.y.
        if (const Json* size = r.Array(a, path, "size", false)) {
            if (size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number())
                site.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
            else
                r.Error(ContentReader::Path(path, "size"), "expected [width, depth]");
        }
        r.Float(a, path, "boardHeight", site.boardHeight, false);
        if (const Json* bill = r.Array(a, path, "bill")) {
            const std::string billPath = ContentReader::Path(path, "bill");
            for (size_t k = 0; k < bill->size(); ++k) {
                const std::string e = ContentReader::Index(billPath, k);
                const Json& entry = (*bill)[k];
                if (!r.IsObject(entry, e)) continue;
                r.OnlyKeys(entry, e, {"type", "amount"});
                RequestedItem item;
                std::string kind;
                // A kind that was read but does not parse drops the entry, so the bill does not
                // end up asking for a default kind the data did not name.
                if (r.String(entry, e, "type", kind) && !Collectables::TryParse(kind, item.collectableType)) {
                    r.Error(ContentReader::Path(e, "type"),
                            "unknown item kind \"" + kind +
                                "\" (Money, Sample, Card, Monster, CardMerged, GoldenCard)");
                    continue;
                }
                // An entry without a readable amount is dropped too. If that empties the bill,
                // Check reports the site as having none.
                if (!r.Int(entry, e, "amount", item.needed)) continue;
                site.bill.push_back(item);
            }
        }
        // Stored even if some of its fields failed to read, so Check still sees the site. The
        // indices Check prints match the data as long as no earlier area was skipped for not being
        // an object.
        out.areas.push_back(std::move(site));
    }
}

// --- checking ----------------------------------------------------------------------------

void FactorySiteContent::Check(const FactoryLayout& f, ContentDiagnostics& d) {
    const FactorySites& sites = f.sites;
    auto error = [&](std::string field, std::string message) {
        d.Error(f.file, std::move(field), std::move(message));
    };
    // The objects a site can build: machines, sellers (the truck too), spawners, the golden pad.
    auto known = [&](const std::string& name) {
        for (const FactoryMachine& m : f.machines)
            if (m.name == name) return true;
        for (const FactorySeller& s : f.sellers)
            if (s.name == name) return true;
        for (const FactorySpawner& s : f.spawners)
            if (s.name == name) return true;
        // The golden pad is in none of the three lists, so its name is matched as a literal.
        return name == "GoldenPad";
    };
    // True if a site holds the object back, either as its building or in its "with" list. Anything
    // else stands on the floor from the first visit.
    auto hidden = [&](const std::string& name) {
        for (const FactorySite& s : sites.areas)
            if (s.building == name || std::find(s.with.begin(), s.with.end(), name) != s.with.end())
                return true;
        return false;
    };
    // Positions are measured from the floor's centre, so half the floor size is the limit in both
    // directions. floorSize.y is the depth along z.
    const float hx = f.floorSize.x * 0.5f, hz = f.floorSize.y * 0.5f;
    for (size_t i = 0; i < sites.areas.size(); ++i) {
        const FactorySite& s = sites.areas[i];
        const std::string at = "sites.areas[" + std::to_string(i) + "]";
        if (s.name.empty()) error(at + ".name", "a site needs a name (its saved needs are keyed by it)");
        // Looks only at earlier areas, so a clashing pair is reported once, at the later of the
        // two. Empty names are left out because they have already been reported above.
        for (size_t j = 0; j < i; ++j)
            if (!s.name.empty() && sites.areas[j].name == s.name)
                error(at + ".name", "\"" + s.name + "\" is also sites.areas[" + std::to_string(j) + "]");
        if (!known(s.building))
            error(at + ".building", "no machine, seller or spawner is named \"" + s.building + "\"");
        // Two sites must not share a building: each would take the same object as its target.
        for (size_t j = 0; j < i; ++j)
            if (sites.areas[j].building == s.building)
                error(at + ".building",
                      "\"" + s.building + "\" is already built by sites.areas[" + std::to_string(j) + "]");
        // The extras become children of the building in Build, so the building itself cannot be
        // one of them.
        for (size_t k = 0; k < s.with.size(); ++k)
            if (!known(s.with[k]) || s.with[k] == s.building)
                error(at + ".with[" + std::to_string(k) + "]",
                      "\"" + s.with[k] + "\" is not another object of the floor");
        if (s.bill.empty())
            error(at + ".bill", "a site needs at least one entry (an empty bill builds at once)");
        for (size_t k = 0; k < s.bill.size(); ++k) {
            const RequestedItem& e = s.bill[k];
            const std::string field = at + ".bill[" + std::to_string(k) + "]";
            if (e.needed < 1)
                error(field + ".amount", "must be at least 1, found " + std::to_string(e.needed));
            if (e.needed > BuildableAreaSave::kMaxNeeded)
                error(field + ".amount", "must be at most " + std::to_string(BuildableAreaSave::kMaxNeeded));
            // One kind may appear once per bill; a second entry of the same kind is reported with
            // the index of the first.
            for (size_t j = 0; j < k; ++j)
                if (s.bill[j].collectableType == e.collectableType)
                    error(field + ".type", std::string(Collectables::ToString(e.collectableType)) +
                                               " is listed twice (also bill[" + std::to_string(j) + "])");
        }
        if (s.size.x < 1.0f || s.size.y < 1.0f) error(at + ".size", "a site needs at least 1 x 1 metres");
        // The site's edge is tested, not its centre. On a floor 20 m wide hx is 10: a site 4 m
        // wide at x = 8 reaches exactly 10 and passes, while at x = 8.1 it reaches 10.1 and fails.
        // The 0.01 absorbs float rounding for a site flush with the edge.
        if (std::fabs(s.position.x) + s.size.x * 0.5f > hx + 0.01f ||
            std::fabs(s.position.z) + s.size.y * 0.5f > hz + 0.01f)
            error(at + ".position", "the site lies outside the floor");
        // Build walks the order, not the areas, so a site missing from it is not even created. A
        // nameless site is skipped here since it already has an error.
        if (std::find(sites.order.begin(), sites.order.end(), s.name) == sites.order.end() && !s.name.empty())
            error(at + ".name", "\"" + s.name + "\" is not in sites.order, so it is never revealed");
    }
    for (size_t i = 0; i < sites.order.size(); ++i) {
        const std::string field = "sites.order[" + std::to_string(i) + "]";
        // The reverse test: Build passes over an order name that has no area, so the mistake would
        // otherwise go unnoticed.
        if (!sites.Find(sites.order[i])) error(field, "no site is named \"" + sites.order[i] + "\"");
        for (size_t j = 0; j < i; ++j)
            if (sites.order[j] == sites.order[i])
                error(field, "\"" + sites.order[i] + "\" is also sites.order[" + std::to_string(j) + "]");
    }
    // A first visit must be able to earn: a sample machine and a seller stand from the start.
    bool maker = false, seller = false;
    // Only Card and Model machines count as a starting point, and one that is not behind a site is
    // enough.
    for (const FactoryMachine& m : f.machines)
        maker |= (m.kind == FactoryMachine::Kind::Card || m.kind == FactoryMachine::Kind::Model) &&
                 !hidden(m.name);
    // The truck is in the sellers list as well, so it alone can satisfy this.
    for (const FactorySeller& s : f.sellers)
        seller |= !hidden(s.name);
    if (!maker)
        error("sites", "every Card and Model machine is behind a site: a first visit cannot make anything");
    if (!seller) error("sites", "every seller is behind a site: a first visit cannot earn money");
    // A site that builds a merge or golden machine needs its feeding machines first.
    for (size_t i = 0; i < sites.areas.size(); ++i)
        for (const RequestedItem& e : sites.areas[i].bill)
            for (const FactoryMachine& m : f.machines)
                if (m.product == e.collectableType && hidden(m.name)) {
                    // Stays null when the machine is no site's own building, which is why it is
                    // tested before use below.
                    const FactorySite* builder = nullptr;
                    for (const FactorySite& s : sites.areas)
                        if (s.building == m.name) builder = &s;
                    // Place in the reveal order; a name that is not listed gets order.size(),
                    // which puts it after all the listed ones.
                    auto pos = [&](const std::string& name) {
                        return std::find(sites.order.begin(), sites.order.end(), name) - sites.order.begin();
                    };
                    // Equality counts as an error because a site cannot be paid for with what its
                    // own building makes. With the order A, B and B building the merge machine, a
                    // bill of A asking for CardMerged compares 1 >= 0 and is reported; the same
                    // bill on a third site C compares 1 >= 2 and passes.
                    if (builder && pos(builder->name) >= pos(sites.areas[i].name))
                        error("sites.areas[" + std::to_string(i) + "].bill",
                              "asks for " + std::string(Collectables::ToString(e.collectableType)) +
                                  ", which only " + m.name + " makes, and that is built later");
                }
}

// --- building ----------------------------------------------------------------------------

namespace {

// The parse result is not looked at, so a mistyped colour literal gives no message. Starting from
// white keeps the colour initialised.
Color Hex(const char* hex) {
    Color c = Color::white();
    Color::TryParseHex(hex, c);
    return c;
}

// Finishes a mesh once its parts are merged: the bounds must be worked out after the last Add. The
// mesh is taken by value and moved, so callers hand theirs over and should not use it afterwards.
std::shared_ptr<Mesh> Share(Mesh m, const char* name) {
    m.SetName(name);
    m.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(m));
}

// The position is set after parenting, so it is relative to the parent.
GameObject* Object(const std::string& name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// Icons drawn flat in the board's plane (facing -z), about 0.5 m across.
struct Icons {
    ItemDictionary sprites;
    ItemSprite golden;
};

// Each icon is one mesh merged from coloured primitives, so an entry needs a single renderer.
// Since the icons face -z, details get a more negative z to stand in front of the body.
Icons MakeIcons() {
    Icons icons;
    auto& s = icons.sprites;
    {
        Mesh m("IconCoin");
        ArtKit::Add(m, MeshBuilder::Cylinder(0.24f, 0.06f, Hex("#E8A317"), 20), {}, {90, 0, 0});
        // Thicker than the rim disc (0.08 against 0.06), so its face stands proud instead of lying
        // in the same plane. Both discs are turned 90 degrees about x to face the viewer.
        ArtKit::Add(m, MeshBuilder::Cylinder(0.18f, 0.08f, Hex("#FFD54A"), 20), {}, {90, 0, 0});
        ArtKit::Add(m, MeshBuilder::Box({0.05f, 0.2f, 0.02f}, Hex("#B87A00")), {0, 0, -0.05f});
        s[CollectableType::Money] = Share(std::move(m), "IconCoin");
    }
    {
        Mesh m("IconSample");
        ArtKit::Add(m, MeshBuilder::RoundedBox({0.4f, 0.34f, 0.06f}, 0.03f, Hex("#C98A4B")), {});
        // Slightly wider and deeper than the body, so the band shows around its edges without
        // sharing a surface with it.
        ArtKit::Add(m, MeshBuilder::Box({0.42f, 0.08f, 0.07f}, Hex("#8C5A2B")), {0, 0.04f, -0.01f});
        ArtKit::Add(m, MeshBuilder::Sphere(0.08f, Hex("#7CF0FF"), 10, 8), {0, 0.0f, -0.05f});
        s[CollectableType::Sample] = Share(std::move(m), "IconSample");
    }
    // The three card kinds share this shape and differ only in colours. The mark is a sphere
    // squashed to 0.3 in depth, which makes it a low bump on the face.
    auto card = [](const char* name, Color face, Color rim, Color mark) {
        Mesh m(name);
        ArtKit::Add(m, MeshBuilder::RoundedBox({0.34f, 0.46f, 0.05f}, 0.03f, rim), {});
        ArtKit::Add(m, MeshBuilder::Box({0.26f, 0.36f, 0.02f}, face), {0, 0, -0.03f});
        ArtKit::Add(m, MeshBuilder::Sphere(0.07f, mark, 10, 6), {0, 0.02f, -0.05f}, {}, {1, 1, 0.3f});
        return Share(std::move(m), name);
    };
    s[CollectableType::Card] = card("IconCard", Hex("#3FA7FF"), Hex("#FAFAFA"), Hex("#1D5FA0"));
    s[CollectableType::CardMerged] = card("IconMerged", Hex("#B36BFF"), Hex("#FAFAFA"), Hex("#FF9A3C"));
    s[CollectableType::GoldenCard] = card("IconGolden", Hex("#FFE27A"), Hex("#E8A317"), Hex("#FFFFFF"));
    // Shares the mesh already in sprites; no second one is made.
    icons.golden = s[CollectableType::GoldenCard];
    {
        Mesh m("IconFigure");
        ArtKit::Add(m, MeshBuilder::Sphere(0.2f, Hex("#FF9A3C"), 14, 10), {0, -0.02f, 0}, {},
                    {1, 1.05f, 0.5f});
        for (float x : {-0.07f, 0.07f}) {
            ArtKit::Add(m, MeshBuilder::Sphere(0.055f, Color::white(), 8, 6), {x, 0.04f, -0.09f});
            // The pupil must reach further forward than the white to be seen: 0.13 + 0.028 = 0.158
            // against 0.09 + 0.055 = 0.145.
            ArtKit::Add(m, MeshBuilder::Sphere(0.028f, Hex("#202030"), 6, 4), {x, 0.04f, -0.13f});
        }
        ArtKit::Add(m, MeshBuilder::Sphere(0.05f, Hex("#FF5A6E"), 8, 6), {0, 0.2f, 0});
        s[CollectableType::Monster] = Share(std::move(m), "IconFigure");
    }
    return icons;
}

// Keeps the boards' art alive as long as the scene.
class SiteArt : public engine::Component {
public:
    // The boards' entry templates hold only a raw pointer to this kit, so releasing it while a
    // board can still add entries would leave them dangling.
    std::shared_ptr<ArtKit> kit;
    std::shared_ptr<Icons> icons;
};

struct BoardLook {
    std::string title;
    // Sets the plate's width once; the plate is not resized if the bill changes later.
    int entries = 1;
    bool prices = false;
    Color rim = Hex("#FFC83D");
};

constexpr float kEntrySpacing = 1.3f;
constexpr float kPriceSpacing = 1.6f; // "+20" is wider than a count

// A board: a dark plate with a bright rim, a heading and a row of entries, tilted
// towards the factory camera.
GenericInGameResourceUI* MakeBoard(ArtKit& kit, Transform* parent, Vector3 at, const BoardLook& look,
                                   const std::shared_ptr<Icons>& icons) {
    GameObject* go = Object("Board", parent, at);
    // Tilting the board's own object turns plate, heading and entries together, so the offsets
    // below stay in the plane of the plate.
    go->transform()->SetLocalRotation(Quaternion::Euler(52.0f, 0.0f, 0.0f));
    auto* board = go->AddComponent<GenericInGameResourceUI>();
    // What is shown, hidden or scaled is this child, so the board component's own object can stay
    // active while its panel is hidden.
    GameObject* panel = Object("Panel", go->transform());
    const bool titled = !look.title.empty();
    const float spacing = look.prices ? kPriceSpacing : kEntrySpacing;
    // Three counts give 1.3 * 3 + 0.4 = 4.3 m. A single count would give 1.7 m and is raised to
    // the 2.4 m minimum.
    const float w = std::max(2.4f, spacing * static_cast<float>(look.entries) + 0.4f);
    const float h = titled ? 1.3f : 0.85f;
    // Boards of equal size and rim share one plate. The key packs both sizes in centimetres: 2.4
    // by 1.3 m becomes 240 * 1000 + 130 = 240130, which works while the height stays under 10 m.
    // The height also tells titled plates (1.3) from untitled ones (0.85). Anything new that
    // changes the plate's shape or colour must go into the key, or boards will pick up each
    // other's mesh.
    auto plate = kit.Cached(
        ArtKit::Key("SiteBoard", static_cast<uint64_t>(w * 100) * 1000 + static_cast<uint64_t>(h * 100),
                    look.rim.ToRGBA8()),
        [&] {
            Mesh m("BoardPlate");
            ArtKit::Add(m, MeshBuilder::RoundedBox({w + 0.12f, h + 0.12f, 0.06f}, 0.08f, look.rim),
                        {0, 0, 0.03f});
            ArtKit::Add(m, MeshBuilder::RoundedBox({w, h, 0.06f}, 0.07f, Hex("#262A3B")), {0, 0, 0.0f});
            if (titled)
                ArtKit::Add(m, MeshBuilder::Box({w * 0.92f, 0.015f, 0.02f}, ArtKit::Tone(look.rim, -0.1f)),
                            {0, h * 0.5f - 0.42f, -0.035f});
            // A post down to the floor marks where the board belongs.
            ArtKit::Add(m, MeshBuilder::Box({0.08f, 1.2f, 0.06f}, Hex("#5C6A8A")),
                        {0, -h * 0.5f - 0.6f, 0.06f});
            return m;
        });
    auto* plateRenderer = kit.AddPart("Plate", panel->transform(), plate);
    plateRenderer->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    if (titled)
        kit.AddLabel("Title", panel->transform(), look.title, 0.32f, {0, h * 0.5f - 0.22f, -0.05f}, look.rim,
                     Color(0, 0, 0, 0.9f), 0.1f);
    // Under a heading the row drops to -0.18, clear of the dividing line at 0.65 - 0.42 = 0.23.
    // Without one it sits in the middle of the plate.
    GameObject* layout = Object("Layout", panel->transform(), {0, titled ? -0.18f : 0.0f, -0.05f});
    board->hiddenParent = panel;
    board->layout = layout->transform();
    board->spacing = spacing;
    board->showsPrices = look.prices;
    // Aliasing shared_ptr: it points at the sprites member but shares ownership of the whole Icons
    // object, so the dictionary is not copied and cannot be freed under the board.
    board->inGameResourceItems = std::shared_ptr<ItemDictionary>(icons, &icons->sprites);
    board->goldenSprite = icons->golden;
    // Grows past full size to 1.08 at 70 percent of the time, then settles at 1.
    board->scaleCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.7f, 1.08f}, {1.0f, 1.0f}});
    ArtKit* k = &kit;
    // Called after this function has returned, so it captures a plain pointer to the kit and no
    // reference to a local. SiteArt keeps the kit alive for it.
    board->itemTemplate = [k](Transform* parentLayout) {
        GameObject* entry = Object("Entry", parentLayout);
        auto* item = entry->AddComponent<InGameResourceItem>();
        // The entry starts blank, with no mesh and no text.
        item->image = k->AddPart("Icon", entry->transform(), nullptr, {-0.33f, 0, 0});
        item->image->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
        item->image->transform()->SetLocalScale(Vector3::one() * 1.15f);
        item->text = k->AddLabel("Count", entry->transform(), "", 0.46f, {-0.02f, -0.01f, -0.02f},
                                 Color::white(), Color(0, 0, 0, 0.9f), 0.12f);
        // Left alignment lets a longer count grow away from the icon. The coin, 0.24 * 1.15 =
        // 0.276 m in half width, ends at about -0.054, just short of the text's start at -0.02.
        item->text->SetAlignment(engine::TextLabel::Alignment::Left);
        return item;
    };
    return board;
}

// The patch of a site: a sand-coloured floor with a dashed orange outline and cones.
void MakePatch(ArtKit& kit, Transform* parent, engine::Vector2 size) {
    // The size is the only thing that varies, so it is the whole key and sites of equal size share
    // a mesh.
    auto mesh = kit.Cached(
        ArtKit::Key("SitePatch", static_cast<uint64_t>(size.x * 100), static_cast<uint64_t>(size.y * 100)),
        [&] {
            Mesh m("SitePatch");
            const float hgt = 0.02f, t = 0.12f;
            ArtKit::Add(m, MeshBuilder::Box({size.x, hgt, size.y}, Hex("#E9D8B4")), {0, hgt * 0.5f, 0});
            // Splits one side into n equal slots and fills the even ones. A side of 3 m gives 6
            // slots of 0.5 m, with dashes centred at -1.25, -0.25 and 0.75.
            auto dashes = [&](float length, bool alongX, float offset) {
                // The slots stretch to fit the side exactly. At least two are used, which also
                // keeps n from being zero on a side under 0.5 m.
                int n = std::max(2, static_cast<int>(length / 0.5f));
                float step = length / static_cast<float>(n);
                for (int i = 0; i < n; ++i) {
                    if (i % 2) continue;
                    float c = -length * 0.5f + step * (static_cast<float>(i) + 0.5f);
                    // The dash's top lies at 0.024 + 0.016 = 0.04 m, above the sand's 0.02 m, so
                    // the two surfaces do not flicker.
                    Vector3 p = alongX ? Vector3(c, hgt * 1.2f, offset) : Vector3(offset, hgt * 1.2f, c);
                    Vector3 s = alongX ? Vector3(step, hgt * 1.6f, t) : Vector3(t, hgt * 1.6f, step);
                    ArtKit::Add(m, MeshBuilder::Box(s, Hex("#FF8A1F")), p);
                }
            };
            // Moved in by half the dash width, so the outline's outer edge lines up with the edge
            // of the patch.
            dashes(size.x, true, size.y * 0.5f - t * 0.5f);
            dashes(size.x, true, -size.y * 0.5f + t * 0.5f);
            dashes(size.y, false, size.x * 0.5f - t * 0.5f);
            dashes(size.y, false, -size.x * 0.5f + t * 0.5f);
            // Hazard chevrons across the middle.
            for (int i = -2; i <= 2; ++i)
                ArtKit::Add(
                    m, MeshBuilder::Box({0.5f, hgt * 1.4f, 0.16f}, i % 2 ? Hex("#2B2D3A") : Hex("#FFC83D")),
                    {static_cast<float>(i) * 0.5f, hgt, -size.y * 0.5f + 0.45f});
            return m;
        });
    kit.AddPart("Patch", parent, mesh)->shadowCastingMode = engine::Renderer::ShadowCasting::Off;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            GameObject* cone = engine::PropBuilder::Build(kit, engine::PropBuilder::Kind::TrafficCone, parent,
                                                          static_cast<uint32_t>(sx * 3 + sz));
            cone->transform()->SetLocalPosition(
                {sx * (size.x * 0.5f - 0.2f), 0, sz * (size.y * 0.5f - 0.2f)});
            cone->transform()->SetLocalScale(Vector3::one() * 0.6f);
        }
}

} // namespace

// Expects a layout that passes Check: names that cannot be found are skipped here without a
// message. The sellers come first because they get boards even on a floor without sites.
void FactorySiteContent::Build(const FactoryLayout& f, Transform* root) {
    auto kit = std::make_shared<ArtKit>();
    auto icons = std::make_shared<Icons>(MakeIcons());
    // The art outlives the build: boards make entries from it as their bills change.
    GameObject* keeper = Object("SiteArt", root);
    auto* holder = keeper->AddComponent<SiteArt>();
    holder->kit = kit;
    holder->icons = icons;

    // Price boards over the sellers.
    for (const FactorySeller& s : f.sellers) {
        Transform* t = root->Find(s.name);
        auto* seller = t ? t->GetComponent<SellArea>() : nullptr;
        if (!seller) continue;
        BoardLook look;
        look.entries = static_cast<int>(s.buys.size());
        look.prices = true;
        look.rim = Hex("#3FB950");
        Vector3 at = s.isTruck ? Vector3(0.0f, 2.9f, 1.4f) : Vector3(0.0f, 2.9f, 1.0f);
        seller->inGameResourceUI = MakeBoard(*kit, t, at, look, icons);
        // Scales the panel rather than the board's object, so the board stays at its place over
        // the seller. The narrowest plate shrinks from 2.4 to 1.68 m.
        seller->inGameResourceUI->hiddenParent->transform()->SetLocalScale(Vector3::one() * 0.7f);
        // The seller's list as a record, keyed by the seller's name.
        GameObject* record = GameObject::Create(s.name + "Prices", t);
        // Inactive while it is filled, so the record wakes with the seller's list already in
        // place.
        record->SetActive(false);
        auto* save = record->AddComponent<BuildableAreaSave>();
        save->requestedItems = seller->requestedItems;
        record->SetActive(true);
        seller->buildableAreaSave = save;
    }

    // With no areas there is nothing to reveal, so no UnlockSystem is made either.
    if (f.sites.areas.empty()) return;
    // Collects the sites in reveal order, without the names that matched no area.
    std::vector<BuildableArea*> order;
    for (const std::string& name : f.sites.order) {
        const FactorySite* s = f.sites.Find(name);
        if (!s) continue;
        // Put together inactive so the record holds the configured bill before it loads;
        // the reveal order decides when it shows.
        GameObject* go = GameObject::Create(s->name, root);
        go->SetActive(false);
        go->transform()->SetLocalPosition(s->position);
        auto* save = go->AddComponent<BuildableAreaSave>();
        save->requestedItems = s->bill;
        auto* site = go->AddComponent<BuildableArea>();
        site->buildableAreaSave = save;
        site->targetOpenScaleDuration = 0.7f;
        site->targetOpenScaleCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.7f, 1.12f}, {1.0f, 1.0f}});
        // The two curves are staggered: the height curve is at its full value by half time, while
        // the scale curve has only reached 0.2 at 60 percent and makes most of its change at the
        // end.
        site->collectYCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}});
        site->collectScaleCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.6f, 0.2f}, {1.0f, 1.0f}});
        // Units land beside the site so a finished site can hide while the last ones fly.
        site->quad = Object(s->name + "Drop", root, s->position + Vector3(0, 0.25f, 0))->transform();
        MakePatch(*kit, go->transform(), s->size);
        GameObject* trigger = Object("Trigger", go->transform());
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        // Same footprint as the patch, so standing on the sand means being in the trigger. The
        // centre at half the height makes the box reach from the site's ground level up to 1.2 m.
        box->SetSize({s->size.x, 1.2f, s->size.y});
        box->SetCenter({0, 0.6f, 0});
        box->SetTrigger(true);
        trigger->AddComponent<BuildableAreaTrigger>();
        BoardLook look;
        look.title = s->title.empty() ? s->building : s->title;
        look.entries = static_cast<int>(s->bill.size());
        // Stands 0.3 m inside the site's far z edge: a site 3 m deep gets its board at z = 1.2.
        site->inGameResourceUI =
            MakeBoard(*kit, go->transform(), {0, s->boardHeight, s->size.y * 0.5f - 0.3f}, look, icons);
        // The extras are hung under the building so that they are hidden and shown with it. If the
        // building is not found, the site is still made but gets no target.
        if (Transform* b = root->Find(s->building)) {
            for (const std::string& extra : s->with)
                if (Transform* e = root->Find(extra)) e->SetParent(b, true);
            // The building wakes and starts with the scene (its saved levels load); the
            // reveal order hides it until its site is built.
            site->targetBuilding = b->gameObject();
        }
        // Must come after the bill, the record, the board and the target are set, because
        // activating the object is what wakes its components.
        go->SetActive(true);
        order.push_back(site);
    }
    // Last, with its order set before it wakes: it hides every site and shows the first.
    GameObject* system = GameObject::Create("UnlockSystem", root);
    system->SetActive(false);
    system->AddComponent<UnlockSystem>()->unlockOrder = order;
    system->SetActive(true);
}

} // namespace Game
