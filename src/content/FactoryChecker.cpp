/*
 * Validates a parsed factory layout and reports its problems to the diagnostics under the layout's
 * file name and a field path. Check goes through the item boxes, then the machines against the
 * recipe table, then the sellers and price tables, and last the floor geometry, where Footprint
 * turns stacks into axis-aligned rectangles for the bounds and overlap tests. A problem does not
 * stop the run, so later sections have to cope with data that earlier ones have already reported.
 * The guide and site checkers write to the same diagnostics before the final count is compared, so
 * their findings also decide the result.
 */
#include "content/FactoryChecker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/FactoryGuidesChecker.h"
#include "content/FactorySiteContent.h"
#include "platform/math/Quaternion.h"

namespace Game {

using Collectables::CollectableType;
using Collectables::ToString;
using engine::Vector3;

namespace {

// What each machine consumes, input stack by input stack, and what it makes.
struct Recipe {
    std::vector<CollectableType> inputs;
    CollectableType product;
};
// The order of the inputs is part of the recipe: Check compares input k of a machine with input k
// here, so a Merge machine has to list Card first and Monster second.
Recipe RecipeOf(FactoryMachine::Kind kind) {
    switch (kind) {
    case FactoryMachine::Kind::Card:
        return {{CollectableType::Sample}, CollectableType::Card};
    case FactoryMachine::Kind::Model:
        return {{CollectableType::Sample}, CollectableType::Monster};
    case FactoryMachine::Kind::Merge:
        return {{CollectableType::Card, CollectableType::Monster}, CollectableType::CardMerged};
    case FactoryMachine::Kind::Golden:
        return {{CollectableType::CardMerged}, CollectableType::GoldenCard};
    }
    // A kind outside the four cases gets a recipe without inputs, under which each input a machine
    // lists is one too many.
    return {};
}

std::string Str(std::string_view s) {
    return std::string(s);
}

} // namespace

FactoryChecker::Rect FactoryChecker::Footprint(const FactoryLayout& layout, const FactoryStack& s,
                                               CollectableType type, Vector3 ownerPosition,
                                               float ownerRotation) {
    // A type without an item entry is measured as a 0.4 box, so the geometry checks still run
    // after Check has reported the missing entry.
    const FactoryItem* item = layout.FindItem(type);
    Vector3 size = item ? item->size : Vector3(0.4f, 0.4f, 0.4f);
    // Raised to at least 1 because rows divides below; a row count of 0 in the data would
    // otherwise be a division by zero.
    int rows = std::max(s.rowCount, 1), columns = std::max(s.columnCount, 1);
    float w, d;
    // A 3D stack fills one layer of rows by columns and then grows upwards, so its depth stops at
    // one layer. With 3 rows, 3 columns and a maxSize of 20, min(20, 9) = 9 items lie on the floor
    // and (9 + 2) / 3 = 3 columns are covered; with a maxSize of 4 it is (4 + 2) / 3 = 2.
    if (s.is3D) {
        int layer = rows * columns;
        w = size.x * static_cast<float>(std::min(rows, s.maxSize));
        d = size.z * static_cast<float>(std::min(columns, (std::min(s.maxSize, layer) + rows - 1) / rows));
    } else {
        // A flat stack puts all its items on the floor and ignores columnCount. The depth rounds
        // up to whole rows: a maxSize of 10 with 3 rows gives (10 + 2) / 3 = 4. Each slot includes
        // the offset, the last one too.
        w = (size.x + s.offset) * static_cast<float>(std::min(rows, s.maxSize));
        d = (size.z + s.offset) * static_cast<float>((s.maxSize + rows - 1) / rows);
    }
    // Slots grow along +x and +z from the stack's corner, turned with its owner.
    engine::Quaternion q = engine::Quaternion::Euler(0.0f, ownerRotation, 0.0f);
    // The stack's position is local to its owner, so it is turned with the owner before the
    // owner's position is added.
    Vector3 corner = ownerPosition + q * s.position;
    // Starts inside out, so the first corner sets all four sides. The result is the axis-aligned
    // box around the turned stack, which is larger than the stack at slanted angles: a 1 by 1
    // stack at 45 degrees covers about 1.41 by 1.41.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    const Vector3 corners[] = {{0, 0, 0}, {w, 0, 0}, {0, 0, d}, {w, 0, d}};
    for (Vector3 c : corners) {
        Vector3 p = corner + q * c;
        r.x0 = std::min(r.x0, p.x);
        r.z0 = std::min(r.z0, p.z);
        r.x1 = std::max(r.x1, p.x);
        r.z1 = std::max(r.z1, p.z);
    }
    return r;
}

bool FactoryChecker::Check(const FactoryLayout& f, ContentDiagnostics& d) {
    // The diagnostics may already hold problems from other content, so the result depends on what
    // is added after this point.
    const int before = d.count();
    const std::string& file = f.file;
    auto error = [&](std::string field, std::string message) {
        d.Error(file, std::move(field), std::move(message));
    };

    // Items: every kind needs a box.
    for (int i = 0; i < Collectables::kCollectableTypeCount; ++i) {
        // The cast relies on the collectable types being numbered from 0 without gaps up to
        // kCollectableTypeCount.
        auto t = static_cast<CollectableType>(i);
        const FactoryItem* item = f.FindItem(t);
        if (!item)
            error("items", "no entry for " + Str(ToString(t)));
        else if (item->size.x <= 0.0f || item->size.y <= 0.0f || item->size.z <= 0.0f)
            error("items", Str(ToString(t)) + " needs a size above 0 on every axis");
    }

    // Machines: the recipe of their kind, and a source for every input.
    auto produced = [&](CollectableType t) {
        if (t == CollectableType::Sample) return true; // the start pile and the floor supply samples
        // The order of the machines does not matter here: a Golden machine may be listed before
        // the Merge machine that feeds it.
        for (const FactoryMachine& m : f.machines)
            if (m.product == t) return true;
        return false;
    };
    bool hasCard = false, hasModel = false;
    for (size_t i = 0; i < f.machines.size(); ++i) {
        const FactoryMachine& m = f.machines[i];
        std::string at = "machines[" + std::to_string(i) + "]";
        if (m.name.empty()) error(at + ".name", "a machine needs a name (its stored counts are keyed by it)");
        // Comparing with earlier machines alone reports each pair of equal names once, at the
        // later entry.
        for (size_t j = 0; j < i; ++j)
            if (f.machines[j].name == m.name)
                error(at + ".name", "\"" + m.name + "\" is also machines[" + std::to_string(j) + "]");
        Recipe recipe = RecipeOf(m.kind);
        hasCard |= m.kind == FactoryMachine::Kind::Card;
        hasModel |= m.kind == FactoryMachine::Kind::Model;
        for (size_t k = 0; k < m.inputs.size(); ++k) {
            std::string field = at + ".inputs[" + std::to_string(k) + "]";
            // One input gets at most one of the two messages, the missing source first. A Card
            // machine with the inputs Sample, Sample passes at k = 0 and fails at k = 1, where the
            // recipe has no more inputs.
            if (!produced(m.inputs[k]))
                error(field,
                      "no machine makes " + Str(ToString(m.inputs[k])) + ", so nothing can feed this input");
            else if (k >= recipe.inputs.size() || recipe.inputs[k] != m.inputs[k])
                error(field, "a " + std::string(FactoryLayout::KindName(m.kind)) + " machine takes " +
                                 (k < recipe.inputs.size() ? Str(ToString(recipe.inputs[k]))
                                                           : std::string("no more inputs")) +
                                 " here, not " + Str(ToString(m.inputs[k])));
        }
        // The loop above walks the inputs that are given, so it cannot notice one left out: a
        // Merge machine with just Card passes it and is caught here, 1 being less than 2.
        if (m.inputs.size() < recipe.inputs.size())
            error(at + ".inputs", "a " + std::string(FactoryLayout::KindName(m.kind)) + " machine takes " +
                                      std::to_string(recipe.inputs.size()) + " input kinds");
        // Stacks and inputs are paired by index, and the footprint section below uses that pairing
        // to pick the item size.
        if (m.inputStacks.size() != m.inputs.size())
            error(at + ".inputStacks", "one stack per input (" + std::to_string(m.inputs.size()) + ")");
        if (m.product != recipe.product)
            error(at + ".product", "a " + std::string(FactoryLayout::KindName(m.kind)) + " machine makes " +
                                       Str(ToString(recipe.product)));
        if (m.collectableNeededForProduction < 1)
            error(at + ".collectableNeededForProduction", "must be at least 1");
        if (m.produceSeconds <= 0.05f) error(at + ".produceSeconds", "must be above 0.05");
    }
    if (!hasCard || !hasModel) error("machines", "the factory needs a Card and a Model machine");

    // Sellers: a price for everything they buy.
    bool truck = false;
    for (size_t i = 0; i < f.sellers.size(); ++i) {
        const FactorySeller& s = f.sellers[i];
        std::string at = s.isTruck ? std::string("truck") : "sellers[" + std::to_string(i) + "]";
        truck |= s.isTruck;
        if (s.buys.empty()) error(at + ".buys", "a seller must buy something");
        for (size_t k = 0; k < s.buys.size(); ++k) {
            CollectableType t = s.buys[k];
            std::string field = at + ".buys[" + std::to_string(k) + "]";
            // Skips the price lookup, which could add a second message for the same entry.
            if (t == CollectableType::Money) {
                error(field, "coins cannot be sold");
                continue;
            }
            // The truck is not held to collectablePrice. For the other sellers only the success of
            // the lookup counts; the price itself is not used.
            int price = 0;
            if (!s.isTruck && !f.settings.TryGetPrice(t, price))
                error(field, "settings.collectablePrice has no price for " + Str(ToString(t)));
        }
        if (s.isTruck)
            for (CollectableType need :
                 {CollectableType::Card, CollectableType::Monster, CollectableType::CardMerged})
                if (std::find(s.buys.begin(), s.buys.end(), need) == s.buys.end())
                    error(at + ".buys", "the truck must buy " + Str(ToString(need)));
    }
    if (!truck) error("truck", "the factory needs its truck");
    // At least 1, so that a layout without figure names is still asked for price tables. No names
    // require 1 monster price and 3 merge prices; 4 names require 4 and 12.
    const size_t figureLevels = std::max<size_t>(f.figureNames.size(), 1);
    if (f.figureNames.empty()) error("figureNames", "one name per figure level; none given");
    if (f.settings.cardPrices.size() < 3) error("settings.cardPrices", "one price per card level (3)");
    if (f.settings.monsterPrices.size() < figureLevels)
        error("settings.monsterPrices", "one price per figure level (" + std::to_string(figureLevels) + ")");
    if (f.settings.mergePrices.size() < 3 * figureLevels)
        error("settings.mergePrices",
              "one price per merged level (" + std::to_string(3 * figureLevels) + ")");

    // Stacks: none overlaps another, all on the floor.
    struct Placed {
        std::string field;
        Rect r;
    };
    std::vector<Placed> stacks;
    // The start pile has no owner, so its position is already in factory space and is not turned.
    stacks.push_back({"startPile", Footprint(f, f.startPile, CollectableType::Sample, {}, 0.0f)});
    for (size_t i = 0; i < f.machines.size(); ++i) {
        const FactoryMachine& m = f.machines[i];
        std::string at = "machines[" + std::to_string(i) + "]";
        // An input stack without a matching input was reported above; measuring it as Sample keeps
        // the index in range and lets its place still be checked.
        for (size_t k = 0; k < m.inputStacks.size(); ++k)
            stacks.push_back(
                {at + ".inputStacks[" + std::to_string(k) + "]",
                 Footprint(f, m.inputStacks[k], k < m.inputs.size() ? m.inputs[k] : CollectableType::Sample,
                           m.position, m.rotation)});
        stacks.push_back({at + ".output", Footprint(f, m.output, m.product, m.position, m.rotation)});
    }
    for (size_t i = 0; i < f.sellers.size(); ++i) {
        const FactorySeller& s = f.sellers[i];
        std::string at = s.isTruck ? std::string("truck") : "sellers[" + std::to_string(i) + "]";
        stacks.push_back(
            {at + ".coinStack", Footprint(f, s.coinStack, CollectableType::Money, s.position, s.rotation)});
    }
    for (size_t i = 0; i < f.spawners.size(); ++i)
        stacks.push_back(
            {"spawners[" + std::to_string(i) + "].stack",
             Footprint(f, f.spawners[i].stack, f.spawners[i].type, f.spawners[i].position, 0.0f)});
    // The floor is centred on the origin and floorSize.y is its depth along z: a 20 by 12 floor
    // runs from -10 to 10 in x and from -6 to 6 in z.
    const float hx = f.floorSize.x * 0.5f, hz = f.floorSize.y * 0.5f;
    for (size_t i = 0; i < stacks.size(); ++i) {
        const Rect& a = stacks[i].r;
        if (a.x0 < -hx || a.x1 > hx || a.z0 < -hz || a.z1 > hz)
            error(stacks[i].field, "lies outside the floor");
        for (size_t j = 0; j < i; ++j) {
            const Rect& b = stacks[j].r;
            // Stacks may touch: two rectangles overlap when they share more than 0.01 on both
            // axes. One ending at x = 1.2 and one starting there fail the test 1.2 < 1.19 and pass
            // as neighbours.
            const float eps = 0.01f;
            if (a.x0 < b.x1 - eps && b.x0 < a.x1 - eps && a.z0 < b.z1 - eps && b.z0 < a.z1 - eps)
                error(stacks[i].field, "overlaps " + stacks[j].field);
        }
    }
    // Tests a single point, not the extent of what stands there, so a machine centred exactly on
    // the edge still passes.
    auto onFloor = [&](Vector3 p, const std::string& field) {
        if (std::fabs(p.x) > hx || std::fabs(p.z) > hz) error(field, "lies outside the floor");
    };
    onFloor(f.playerStart, "playerStart");
    for (size_t i = 0; i < f.machines.size(); ++i)
        onFloor(f.machines[i].position, "machines[" + std::to_string(i) + "].position");
    for (size_t i = 0; i < f.looseItems.size(); ++i)
        onFloor(f.looseItems[i].position, "looseItems[" + std::to_string(i) + "].position");
    if (f.settings.playerStackSize < 1) error("settings.playerStackSize", "must be at least 1");
    if (f.settings.playerSpeed <= 0.0f) error("settings.playerSpeed", "must be above 0");
    // These two have to run before the count is compared, or their problems would not make the
    // result false.
    FactoryGuidesChecker::Check(f, d);
    FactorySiteContent::Check(f, d);
    return d.count() == before;
}

} // namespace Game
