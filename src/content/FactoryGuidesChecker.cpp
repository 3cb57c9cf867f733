/*
 * Checks the guide steps, the band hint and the reward pads of a layout against the objects the
 * same layout declares. Steps refer to their objects by name, so each target is looked up among
 * machines and sellers, or among sites, and then judged by what the step's kind needs. The reward
 * pads are tested as points that must keep their distance from the floor's edge and from
 * everything standing on it. Problems are collected, not thrown, and the result says whether this
 * run added any.
 */
#include "content/FactoryGuidesChecker.h"

#include <cmath>
#include <string>

namespace Game {

using Kind = FactoryTutorialStep::Kind;

namespace {

// The first machine with the name wins, and null means there is none. The pointer refers into the
// layout, so it lasts no longer than the machine list stays unchanged.
const FactoryMachine* FindMachine(const FactoryLayout& f, const std::string& name) {
    for (const FactoryMachine& m : f.machines)
        if (m.name == name) return &m;
    return nullptr;
}

const FactorySeller* FindSeller(const FactoryLayout& f, const std::string& name) {
    for (const FactorySeller& s : f.sellers)
        if (s.name == name) return &s;
    return nullptr;
}

// Code points, so a Chinese label counts its characters, not its bytes.
size_t Characters(const std::string& s) {
    size_t n = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so masking with
    // 0xC0 gives 0x80 for them and they are not counted. Two Chinese characters of three bytes
    // each give 2. The unsigned type keeps bytes above 127 from turning negative.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

bool FactoryGuidesChecker::Check(const FactoryLayout& f, ContentDiagnostics& d) {
    const int before = d.count();
    auto error = [&](std::string field, std::string message) {
        d.Error(f.file, std::move(field), std::move(message));
    };
    for (size_t i = 0; i < f.tutorial.steps.size(); ++i) {
        const FactoryTutorialStep& s = f.tutorial.steps[i];
        const std::string at = "tutorial.steps[" + std::to_string(i) + "]";
        const std::string kind = FactoryTutorialStep::KindName(s.kind);
        if (s.label.empty()) error(at + ".label", "a hint needs a label");
        if (Characters(s.label) > kMaxLabel)
            error(at + ".label", "longer than " + std::to_string(kMaxLabel) + " characters");
        // Both lookups run for all steps, and a null result is not an error yet: an Unlock step
        // names a site, and a Collect step is content with either of the two.
        const FactoryMachine* machine = FindMachine(f, s.target);
        const FactorySeller* seller = FindSeller(f, s.target);
        const std::string target = at + ".target";
        switch (s.kind) {
        case Kind::Collect:
            if (s.target != "StartPile" && !machine && !seller)
                error(target, kind +
                                  " watches a pick-up stack: \"StartPile\", a machine (its output) or a "
                                  "seller (its coins), and there is no \"" +
                                  s.target + "\"");
            break;
        case Kind::CardGet:
            if (!machine)
                error(target, kind + " watches a machine's output: no machine named \"" + s.target + "\"");
            break;
        case Kind::Send:
            // The machine has to be known before its stacks are counted, hence the else. Inputs
            // count from 0, so a machine with 2 input stacks accepts 0 and 1.
            if (!machine)
                error(target, kind + " watches a machine's input: no machine named \"" + s.target + "\"");
            else if (s.input < 0 || s.input >= static_cast<int>(machine->inputStacks.size()))
                error(at + ".input", "machine \"" + s.target + "\" has " +
                                         std::to_string(machine->inputStacks.size()) + " input stack(s)");
            break;
        case Kind::CardSell:
            // Finding a seller of that name is not enough; it must also be the one marked as the
            // truck.
            if (!seller || !seller->isTruck)
                error(target, kind + " watches the truck: \"" + s.target + "\" is not the truck's name");
            break;
        case Kind::Unlock:
            if (!f.sites.Find(s.target))
                error(target, kind + " watches a building site: there is no site named \"" + s.target + "\"");
            break;
        }
    }
    const FactoryBandHint& band = f.tutorial.band;
    // An empty site name means there is no band hint, and then a missing label is fine too. The
    // length limit below applies either way.
    if (!band.site.empty() && !f.sites.Find(band.site))
        error("tutorial.band.site", "there is no building site named \"" + band.site + "\"");
    if (!band.site.empty() && band.label.empty()) error("tutorial.band.label", "a hint needs a label");
    if (Characters(band.label) > kMaxLabel)
        error("tutorial.band.label", "longer than " + std::to_string(kMaxLabel) + " characters");

    // The reward pads: on the floor, with room around them.
    const float hx = f.floorSize.x * 0.5f - 1.0f, hz = f.floorSize.y * 0.5f - 1.0f;
    // A pad that is absent is valid and skips all tests. The position is reported once per
    // obstacle it stands on, so one pad can produce several messages.
    auto spot = [&](const FactoryRewardSpot& s, const std::string& field) {
        if (!s.present) return;
        if (std::fabs(s.position.x) > hx || std::fabs(s.position.z) > hz)
            error(field, "stands outside the floor (keep a metre from its edge)");
        // Treats p as the centre and size as the full extent, grown by 1 on each side. For an
        // obstacle 3 wide the reach is 1.5 + 1 = 2.5, so a pad 2.4 away on both axes is refused,
        // while 2.5 on either axis is enough.
        auto clear = [&](engine::Vector3 p, engine::Vector2 size, const std::string& what) {
            if (std::fabs(s.position.x - p.x) < size.x * 0.5f + 1.0f &&
                std::fabs(s.position.z - p.z) < size.y * 0.5f + 1.0f)
                error(field, "stands on " + what);
        };
        for (size_t i = 0; i < f.machines.size(); ++i)
            clear(f.machines[i].position, f.machines[i].size, "machines[" + std::to_string(i) + "]");
        for (const FactorySeller& seller : f.sellers)
            clear(seller.position, seller.size, "seller \"" + seller.name + "\"");
        // Upgrade areas and pads: squares of areaSize.
        const engine::Vector2 square{f.upgrades.areaSize - 0.6f, f.upgrades.areaSize - 0.6f};
        // With an areaSize of 3 the square is 2.4 wide, so a pad has to be 1.2 + 1 = 2.2 away from
        // the centre on at least one axis.
        for (const FactoryLevelArea& a : f.upgrades.levelAreas)
            clear(a.position, square, "the upgrade area \"" + a.name + "\"");
        for (const FactoryUpgradePad& p : f.upgrades.pads)
            clear(p.position, square, "the upgrade pad \"" + p.name + "\"");
        if (f.upgrades.hasScooter) clear(f.upgrades.scooter.position, square, "the scooter area");
        for (const FactorySite& site : f.sites.areas)
            clear(site.position, site.size, "the building site \"" + site.name + "\"");
    };
    spot(f.rewards.rewardedPack, "rewardedPack.position");
    spot(f.rewards.wheelPad, "wheelPad.position");
    // The spot tests compare a pad with the floor's objects but not with the other pad, which is
    // done here. Both must be present, since the position of an absent one means nothing.
    if (f.rewards.rewardedPack.present && f.rewards.wheelPad.present &&
        (f.rewards.rewardedPack.position - f.rewards.wheelPad.position).magnitude() < 3.0f)
        error("wheelPad.position", "stands within 3 m of rewardedPack");
    return d.count() == before;
}

} // namespace Game
