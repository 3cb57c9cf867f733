/*
 * Takes a snapshot of the factory floor for the bot to plan on. One recursive walk sorts live
 * components into lists by type, and Read then turns those lists into floor spots, each with a
 * flat box and a point to stand on. The screen-opening pads and the machine outputs are worked out
 * before the pick-up sources, because the sources are filtered against both. The view holds plain
 * pointers into the live scene and owns none of them.
 */
#include "tools/autoplay/FactoryView.h"

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableProducer.h"
#include "game/arcade/GoldenCardActivator.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/arcade/ProducerBase.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/StackCollector.h"
#include "game/arcade/rewards/FortuneWheelActivateArea.h"
#include "game/arcade/rewards/RewardedPack.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/upgrades/PlayerUpgradeArea.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace Game::Autoplay {

using Collectables::Collectable;
using Collectables::CollectableHolder;
using Collectables::CollectableType;
using engine::Vector2;

namespace {

// Height is dropped, so the box is the collider's footprint whatever level it stands at.
FloorBox BoxOf(const engine::Collider* c) {
    const engine::Bounds b = c->bounds();
    return {Flat(b.min()), Flat(b.max())};
}

// The first enabled trigger in component order wins; null when the object has none.
const engine::Collider* TriggerOn(const engine::GameObject* go) {
    for (const auto& c : go->components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            collider && collider->isTrigger() && collider->isActiveAndEnabled())
            return collider;
    return nullptr;
}

// On failure the spot keeps the values it had, so a caller has to drop it or clear what depends on
// it.
template <class Spot> bool Place(const engine::Component* owner, Spot& spot) {
    if (!PadOf(owner, spot.area)) return false;
    spot.at = spot.area.Centre();
    return true;
}

// Everything the bot looks at, found in one walk down the factory's active objects.
struct Found {
    std::vector<CollectPoint*> points;
    std::vector<CollectableProducer*> hoppers;
    std::vector<Collectable*> items;
    std::vector<ProducerBase*> machines;
    std::vector<StackCollector*> collectors;
    std::vector<SellArea*> sellers;
    std::vector<BuildableArea*> sites;
    std::vector<UpgradeArea*> upgrades;
    // Kept as bare components because Read needs nothing from them but their floor box.
    std::vector<const engine::Component*> pads;
    std::vector<const engine::Collider*> solid;
    // Should the walk meet several, the last one found stays.
    ArcadePlayerController* worker = nullptr;

    // Depth first, parent before children, so each list keeps hierarchy order.
    void Walk(const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        // Returning here prunes the whole subtree, as children of an inactive object are inactive
        // too.
        if (!go->activeInHierarchy()) return;
        for (const auto& owned : go->components()) {
            engine::Component* c = owned.get();
            // A disabled component is passed over by itself; its siblings and the child objects
            // are still visited.
            if (!c->isActiveAndEnabled()) continue;
            // A component goes into one list at most, the first whose type matches. Where a type
            // derives from another in this chain, the earlier test claims it, so the order
            // matters.
            if (auto* p = dynamic_cast<CollectPoint*>(c))
                points.push_back(p);
            else if (auto* h = dynamic_cast<CollectableProducer*>(c))
                hoppers.push_back(h);
            else if (auto* i = dynamic_cast<Collectable*>(c))
                items.push_back(i);
            else if (auto* m = dynamic_cast<ProducerBase*>(c))
                machines.push_back(m);
            else if (auto* s = dynamic_cast<StackCollector*>(c))
                collectors.push_back(s);
            else if (auto* seller = dynamic_cast<SellArea*>(c))
                sellers.push_back(seller);
            else if (auto* site = dynamic_cast<BuildableArea*>(c))
                sites.push_back(site);
            else if (auto* u = dynamic_cast<UpgradeArea*>(c))
                upgrades.push_back(u);
            else if (auto* w = dynamic_cast<ArcadePlayerController*>(c))
                worker = w;
            else if (dynamic_cast<FortuneWheelActivateArea*>(c) || dynamic_cast<PlayerUpgradeArea*>(c) ||
                     dynamic_cast<RewardedPack*>(c) || dynamic_cast<GoldenCardActivator*>(c))
                pads.push_back(c);
            else if (auto* collider = dynamic_cast<engine::Collider*>(c);
                     collider && !collider->isTrigger() && !dynamic_cast<engine::CharacterController*>(c))
                solid.push_back(collider);
        }
        for (const engine::Transform* child : t->children())
            Walk(child);
    }
};

} // namespace

// World z becomes the y of the floor plane, so y on a FloorBox or a flat point means depth, not
// height.
Vector2 Flat(engine::Vector3 p) {
    return {p.x, p.z};
}

// The search goes one level down and no deeper, skipping inactive children. The out box is written
// only on success.
bool PadOf(const engine::Component* owner, FloorBox& out) {
    const engine::GameObject* go = owner->gameObject();
    const engine::Collider* trigger = TriggerOn(go);
    for (size_t i = 0; !trigger && i < go->transform()->children().size(); ++i) {
        const engine::GameObject* child = go->transform()->children()[i]->gameObject();
        if (child->activeInHierarchy()) trigger = TriggerOn(child);
    }
    if (!trigger) return false;
    out = BoxOf(trigger);
    return true;
}

// Read fills one of the three pointers per source, so this gives a single key for a source of
// whichever sort.
engine::Component* FactoryView::Source::owner() const {
    if (pile) return pile;
    if (hopper) return hopper;
    return loose;
}

int FactoryView::carriedCount() const {
    int n = 0;
    for (int c : carried)
        n += c;
    return n;
}

// The view is reset first and the checks come before anything is stored, so a false return leaves
// it empty rather than stale.
bool FactoryView::Read(ArcadeIdleController* factory) {
    *this = FactoryView{};
    if (!factory || !factory->isActive) return false;
    Found f;
    f.Walk(factory->transform());
    if (!f.worker || !f.worker->arcadePlayerCarrier) return false;
    worker = f.worker->transform();
    carrier = f.worker->arcadePlayerCarrier;
    workerAt = Flat(worker->position());
    // A carrier without a save counts as carrying nothing.
    if (carrier->playerCarrySave)
        for (const Collectable* item : carrier->playerCarrySave->collectables)
            ++carried[Collectables::Index(item->collectableType)];
    capacity = carrier->capacity();
    money = ArcadeIdleCurrency::GetMoneyHeld();

    // Colliders whose top is within 0.1 of the root's height count as ground, not obstacles: with
    // the root at 0, a slab topping out at 0.05 is left out and a crate 1.0 high is kept.
    const float floorY = factory->transform()->position().y;
    for (const engine::Collider* c : f.solid)
        if (c->bounds().max().y > floorY + 0.1f) solid.push_back(BoxOf(c));
    for (const engine::Component* p : f.pads) {
        FloorBox box;
        if (PadOf(p, box)) pads.push_back(box);
    }
    // Tests a single point, the place to stand, against the pads gathered just above, with a
    // margin round them.
    auto onPad = [&](Vector2 at) {
        for (const FloorBox& pad : pads)
            if (pad.Grown(0.5f).Contains(at)) return true;
        return false;
    };

    for (ProducerBase* m : f.machines) {
        Output o;
        o.stack = m->productStackPoint;
        o.machine = m;
        if (o.stack && o.stack->isActiveAndEnabled() && Place(o.stack, o)) outputs.push_back(o);
    }
    // Keeps a machine's product stack from being listed again as a source; outputs must be
    // complete by now.
    auto isOutput = [&](const CollectPoint* p) {
        for (const Output& o : outputs)
            if (o.stack == p) return true;
        return false;
    };
    // Place has to come before onPad in the condition, since it sets the point that onPad tests.
    for (CollectPoint* p : f.points) {
        Source s;
        s.pile = p;
        // Samples on a pile that hands them over, and not by a pad that would open a screen.
        if (p->collectableType == CollectableType::Sample && p->isActive && p->CollectableCount() > 0 &&
            !isOutput(p) && Place(p, s) && !onPad(s.at))
            sources.push_back(s);
    }
    for (CollectableProducer* h : f.hoppers) {
        Source s;
        s.hopper = h;
        if (h->collectableType == CollectableType::Sample && h->HasCollectable() && Place(h, s) &&
            !onPad(s.at))
            sources.push_back(s);
    }
    // The item must hang directly under the factory root; one parented to anything else is not
    // taken as loose.
    for (Collectable* item : f.items) {
        // Lying on the floor by itself, ready to be walked into.
        if (item->placedOn != CollectableHolder::None ||
            item->transform()->parent() != factory->transform() || !item->collider ||
            !item->collider->isActiveAndEnabled() || item->collectableType != CollectableType::Sample)
            continue;
        Source s;
        s.loose = item;
        s.at = Flat(item->transform()->position());
        // A loose item needs no trigger pad, so a box is made round it: an item at (2, 5) gets
        // (1.7, 4.7) to (2.3, 5.3).
        s.area = {s.at - Vector2{0.3f, 0.3f}, s.at + Vector2{0.3f, 0.3f}};
        if (!onPad(s.at)) sources.push_back(s);
    }
    for (StackCollector* c : f.collectors) {
        Input in;
        in.collector = c;
        // A collector with no machine above it is left out, as feeding is tracked by machine.
        in.machine = c->GetComponentInParent<ProducerBase>();
        if (in.machine && Place(c, in)) inputs.push_back(in);
    }
    for (SellArea* s : f.sellers) {
        Seller seller;
        seller.seller = s;
        seller.coins = s->collectableStackPoint;
        if (!Place(s, seller)) continue;
        // A seller whose coin stack has no pad stays listed for selling, with coins null so that
        // nobody is sent to collect there.
        if (seller.coins && !Place(seller.coins, seller.coinSpot)) seller.coins = nullptr;
        sellers.push_back(seller);
    }
    for (BuildableArea* b : f.sites) {
        Site site;
        site.site = b;
        if (b->isCreated || !Place(b, site)) continue;
        // Requests of the same kind add up, so 3 and 2 of one kind make 5. Those with nothing left
        // to ask are skipped.
        for (const RequestedItem& r : b->requestedItems())
            if (r.needed > 0) site.needs[Collectables::Index(r.collectableType)] += r.needed;
        // Order counts here: FactoryVisit takes the first entry as the open site.
        sites.push_back(site);
    }
    for (UpgradeArea* u : f.upgrades) {
        Upgrade up;
        up.upgrade = u;
        if (Place(u, up)) upgrades.push_back(up);
    }
    // A worker with a carrier is enough for success; any of the lists may be empty.
    return true;
}

} // namespace Game::Autoplay
