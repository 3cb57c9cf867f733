/*
 * Validates the upgrade section of a loaded factory layout together with the upgrade table, and
 * reports problems without changing either. The check runs in passes: price lists, then the level,
 * scooter, decor and pad areas, then the table's rows. The areas go through one shared helper that
 * remembers earlier names and footprints, so a clash is found across the different kinds of area
 * and reported on the later one. A problem is recorded and the check goes on, so one run can list
 * many. Layout problems are filed under the layout's file name, table rows under the table's.
 */
#include "content/FactoryUpgradesChecker.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/ContentReader.h"

namespace Game {

namespace {

// Footprint on the floor, seen from above. The comparisons are strict, so two footprints that only
// share an edge do not overlap: spans 0 to 2 and 2 to 4 may stand side by side.
struct Rect {
    float x0, z0, x1, z1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// The position is the centre and height is ignored: size 2 at x = 3 covers x from 2 to 4.
Rect Square(engine::Vector3 at, float size) {
    float h = size * 0.5f;
    return {at.x - h, at.z - h, at.x + h, at.z + h};
}

// Footprint of a machine as an axis-aligned rectangle; size.y is its depth along z. Angles between
// quarter turns are snapped to one of the two orientations, so the result is exact only for
// multiples of 90.
Rect MachineRect(const FactoryMachine& m) {
    // A quarter turn swaps width and depth.
    bool turned = std::fmod(std::fabs(m.rotation) + 45.0f, 180.0f) > 90.0f;
    // The test adds 45 and wraps at 180, so opposite directions agree: 90 gives 135 and 270 gives
    // 315 - 180 = 135, both turned, while 180 gives 45 and stays as it is.
    float w = turned ? m.size.y : m.size.x, d = turned ? m.size.x : m.size.y;
    return {m.position.x - w * 0.5f, m.position.z - d * 0.5f, m.position.x + w * 0.5f,
            m.position.z + d * 0.5f};
}

// Which machine kind owns a type (the player owns its two).
bool OwnerExists(const FactoryLayout& f, UpgradeType t) {
    auto has = [&](FactoryMachine::Kind k) {
        return std::any_of(f.machines.begin(), f.machines.end(),
                           [k](const FactoryMachine& m) { return m.kind == k; });
    };
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when an upgrade type is added.
    switch (t) {
    case UpgradeType::CardLevel:
    case UpgradeType::CardBandSpeed:
        return has(FactoryMachine::Kind::Card);
    case UpgradeType::ModelLevel:
    case UpgradeType::ModelBandSpeed:
        return has(FactoryMachine::Kind::Model);
    case UpgradeType::ConnectBandSpeed:
        return has(FactoryMachine::Kind::Merge);
    case UpgradeType::PlayerSpeed:
    case UpgradeType::PlayerCapacity:
        return true;
    }
    // Reached only by a value that matches no case above; it counts as having no owner.
    return false;
}

} // namespace

bool FactoryUpgradesChecker::Check(const FactoryLayout& f, const UpgradeData& data, ContentDiagnostics& d) {
    // The diagnostics may already hold problems from other checks, so the result compares counts
    // instead of testing for an empty list.
    const int before = d.count();
    const FactoryUpgrades& u = f.upgrades;
    const std::string& file = f.file;
    auto error = [&](std::string field, std::string message) {
        d.Error(file, std::move(field), std::move(message));
    };
    const ArcadeIdleSettings& s = f.settings;

    // Price lists: no negative price, one installment per product level.
    auto prices = [&](const char* name, const std::vector<int>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] < 0)
                error(ContentReader::Index(std::string("settings.") + name, i), "a price cannot be negative");
    };
    prices("bandCardUpgradePrices", s.bandCardUpgradePrices);
    prices("bandModelUpgradePrices", s.bandModelUpgradePrices);
    prices("decorUnlockPrices1", s.decorUnlockPrices1);
    prices("decorUnlockPrices2", s.decorUnlockPrices2);
    prices("decorUnlockPrices3", s.decorUnlockPrices3);
    if (s.scooterUnlockPrice < 0) error("settings.scooterUnlockPrice", "a price cannot be negative");
    // A price of 0 is accepted while the layout has no scooter area. With one, -5 is reported
    // twice, here and by the line above.
    if (u.hasScooter && s.scooterUnlockPrice <= 0)
        error("settings.scooterUnlockPrice", "the scooter area needs a price above 0");
    if (u.areaSize < 0.8f || u.areaSize > 4.0f)
        error("upgrades.areaSize", "must be between 0.8 and 4 metres");

    // Shared by all kinds of area, so a pad may not reuse the name of a decor area either.
    std::set<std::string> names;
    // The path of each area placed so far with its footprint; the path is what the overlap message
    // quotes.
    std::vector<std::pair<std::string, Rect>> placed;
    auto place = [&](const std::string& at, const std::string& name, engine::Vector3 p) {
        if (name.empty())
            error(at + ".name", "missing (it names the saved record)");
        else if (!names.insert(name).second)
            error(at + ".name", "\"" + name + "\" is used twice; every area needs its own name");
        // The scene builder finds machines by name under the same root that receives the areas, so
        // a shared name would make that lookup ambiguous.
        for (const FactoryMachine& m : f.machines)
            if (m.name == name) error(at + ".name", "\"" + name + "\" is the name of a machine");
        Rect r = Square(p, u.areaSize);
        // The floor is centred on the origin, and floorSize.y is its depth along z. On a floor 20
        // wide, an area of size 2 may have its centre at x = 9 at most.
        float hx = f.floorSize.x * 0.5f, hz = f.floorSize.y * 0.5f;
        if (r.x0 < -hx || r.x1 > hx || r.z0 < -hz || r.z1 > hz)
            error(at + ".position", "is not on the floor");
        for (const FactoryMachine& m : f.machines)
            if (r.Overlaps(MachineRect(m)))
                error(at + ".position", "stands on the machine \"" + m.name + "\"");
        // Only earlier areas are compared, so each overlapping pair is reported once.
        for (const auto& [other, rect] : placed)
            if (r.Overlaps(rect)) error(at + ".position", "overlaps " + other);
        // Recorded even after an error, so later areas are still tested against this one.
        placed.emplace_back(at, r);
    };

    // Machines that already have a level area. The scene builder keeps a single area per machine.
    std::set<std::string> raised;
    for (size_t i = 0; i < u.levelAreas.size(); ++i) {
        const FactoryLevelArea& a = u.levelAreas[i];
        const std::string at = ContentReader::Index("upgrades.levelAreas", i);
        place(at, a.name, a.position);
        auto m = std::find_if(f.machines.begin(), f.machines.end(),
                              [&](const FactoryMachine& x) { return x.name == a.machine; });
        if (m == f.machines.end()) {
            error(at + ".machine", "no machine is named \"" + a.machine + "\"");
            // The checks below read the machine's kind, so they cannot run without one.
            continue;
        }
        if (m->kind != FactoryMachine::Kind::Card && m->kind != FactoryMachine::Kind::Model) {
            error(at + ".machine", "\"" + a.machine + "\" is a " + FactoryLayout::KindName(m->kind) +
                                       " machine; level areas raise Card and Model machines");
            continue;
        }
        if (!raised.insert(a.machine).second)
            error(at + ".machine", "\"" + a.machine + "\" already has a level area");
        bool card = m->kind == FactoryMachine::Kind::Card;
        const std::vector<int>& list = card ? s.bandCardUpgradePrices : s.bandModelUpgradePrices;
        // The number of levels is the number of product prices. The scene derives the machine's
        // top level from the same list, so 3 card prices mean levels 0 to 2 and need 3 upgrade
        // prices.
        const size_t levels = card ? s.cardPrices.size() : s.monsterPrices.size();
        const char* field = card ? "settings.bandCardUpgradePrices" : "settings.bandModelUpgradePrices";
        if (list.size() != levels)
            error(field, "has " + std::to_string(list.size()) + " entries for " + std::to_string(levels) +
                             " levels (entry i is the price of level i; 0 for a level owned from the start)");
    }
    if (u.hasScooter) place("upgrades.scooterArea", u.scooter.name, u.scooter.position);

    for (size_t i = 0; i < u.decorAreas.size(); ++i) {
        const FactoryDecorArea& a = u.decorAreas[i];
        const std::string at = ContentReader::Index("upgrades.decorAreas", i);
        place(at, a.name, a.position);
        // The area's number selects one of three shared price lists; several areas may use the
        // same one.
        const std::vector<int>* list = a.prices == 1   ? &s.decorUnlockPrices1
                                       : a.prices == 2 ? &s.decorUnlockPrices2
                                       : a.prices == 3 ? &s.decorUnlockPrices3
                                                       : nullptr;
        if (!list) {
            error(at + ".prices", "must be 1, 2 or 3 (settings.decorUnlockPrices1 to 3)");
            // Without a list there is no length to compare, and the decorations of this area are
            // left unchecked in this run.
            continue;
        }
        if (list->size() != a.decorations.size())
            error(at + ".decorations", "has " + std::to_string(a.decorations.size()) +
                                           " decorations for the " + std::to_string(list->size()) +
                                           " prices of settings.decorUnlockPrices" +
                                           std::to_string(a.prices));
        for (size_t k = 0; k < a.decorations.size(); ++k) {
            const FactoryDecorItem& item = a.decorations[k];
            const std::string dat = ContentReader::Index(at + ".decorations", k);
            // The scene builder turns a kind it does not know into a crate, so a misspelt kind has
            // to be caught here.
            if (std::none_of(std::begin(kDecorKinds), std::end(kDecorKinds),
                             [&](const char* kind) { return item.kind == kind; }))
                error(dat + ".kind", "unknown decoration \"" + item.kind + "\"");
            // Decorations may stand up to 6 metres outside the floor's edge: on a floor 20 wide, x
            // may reach 16 either way.
            float hx = f.floorSize.x * 0.5f + 6.0f, hz = f.floorSize.y * 0.5f + 6.0f;
            if (std::fabs(item.position.x) > hx || std::fabs(item.position.z) > hz)
                error(dat + ".position", "is too far from the floor to be seen");
        }
    }

    std::set<int> ids;
    for (size_t i = 0; i < u.pads.size(); ++i) {
        const FactoryUpgradePad& p = u.pads[i];
        const std::string at = ContentReader::Index("upgrades.pads", i);
        place(at, p.name, p.position);
        if (!ids.insert(p.id).second) error(at + ".id", "pad id " + std::to_string(p.id) + " is used twice");
        if (p.types.empty()) error(at + ".types", "a pad sells at least one upgrade");
        // Starts empty for each pad, so two pads may sell the same type but one pad may not list
        // it twice.
        std::set<UpgradeType> seen;
        for (size_t k = 0; k < p.types.size(); ++k) {
            UpgradeType t = p.types[k];
            const std::string tat = ContentReader::Index(at + ".types", k);
            if (!seen.insert(t).second) error(tat, std::string(ToString(t)) + " is listed twice");
            if (!data.Find(t)) error(tat, std::string(ToString(t)) + " has no row in " + data.file);
            if (!OwnerExists(f, t))
                error(tat, std::string(ToString(t)) + ": the factory has no machine it upgrades");
        }
    }

    // The panel's table.
    for (int i = 0; i < kUpgradeTypeCount; ++i) {
        // A type without a row is skipped here; its absence is an error only when a pad sells it,
        // which the pad loop reports.
        const UpgradeData::UpgradeInfo* info = data.Find(static_cast<UpgradeType>(i));
        if (!info) continue;
        const std::string at = ContentReader::Path("upgradeInfos", ToString(static_cast<UpgradeType>(i)));
        if (info->name.empty()) d.Error(data.file, at + ".name", "missing");
        if (info->prices.empty()) d.Error(data.file, at + ".prices", "lists no level to sell");
        for (size_t k = 0; k < info->prices.size(); ++k)
            if (info->prices[k] < 0)
                d.Error(data.file, ContentReader::Index(at + ".prices", k), "a price cannot be negative");
        if (std::none_of(std::begin(kIcons), std::end(kIcons),
                         [&](const char* n) { return info->icon == n; }))
            d.Error(data.file, at + ".icon",
                    "unknown icon \"" + info->icon + "\" (Speed, Capacity, Card, Figure, Gear, Merge)");
    }
    // True only if this call added nothing to the count.
    return d.count() == before;
}

} // namespace Game
