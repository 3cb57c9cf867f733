#include "tools/autoplay/FactoryVisit.h"

#include <algorithm>
#include <cmath>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableProducer.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/Joystick.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/arcade/ProducerBase.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/StackCollector.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "game/flow/GameManager.h"
#include "game/runner/InputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace Game::Autoplay {

using Collectables::Collectable;
using Collectables::CollectableHolder;
using Collectables::CollectableType;
using Collectables::Index;
using engine::Vector2;

namespace {

constexpr float kWalkSpeed = 4.0f; // metres a second, a little under the worker's, for planning
// Kept between the worker's centre and a solid thing, and a pad it is not going to use (a
// little over the worker's radius, so it walks by without touching).
constexpr float kClearSolid = 0.5f;
constexpr float kClearPad = 0.42f;
// Pads act on a worker who stays a moment (0.3 s for a screen, 0.4 s for money, 0.5 s to hand
// over): they are walked round when it costs little and crossed briskly when the way round is
// long. A metre over a pad counts as this many metres more.
constexpr float kScreenToll = 12.0f;  // a pad that opens a screen or an offer
constexpr float kPayToll = 12.0f;     // a building site or an upgrade area, which take money
constexpr float kDropToll = 6.0f;     // a drop or sell pad, which takes what is carried
constexpr float kInside = 0.45f;      // how far into a pad the worker walks before it stands
constexpr int kWalkFrames = 60 * 8;   // a place not reached by then is given up
constexpr int kStandFrames = 60 * 14; // nor stood on longer
constexpr int kStuckCheck = 30;       // frames between checks that the worker is moving
constexpr int kEndFrames = 60 * 4;    // the visit's last seconds: coins and paying only
constexpr int kSellFrames = 150;      // stepping on and off, the last coins landing and flying in
constexpr int kPerItemFrames = 24;    // an item handed over and its coins taken

const CollectableType kProducts[] = {CollectableType::Card, CollectableType::Monster,
                                     CollectableType::CardMerged, CollectableType::GoldenCard};

template <class T> T* As(const engine::Ref<engine::Component>& r) {
    return dynamic_cast<T*>(r.Get());
}

bool Shows(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

KindCounts Carried(const ArcadePlayerCarrier* carrier) {
    KindCounts k{};
    if (carrier && carrier->playerCarrySave)
        for (const Collectable* item : carrier->playerCarrySave->collectables)
            ++k[Index(item->collectableType)];
    return k;
}

int Waiting(const ProducerBase* m) {
    int n = m->collectableStackPoint ? m->collectableStackPoint->CollectableCount() : 0;
    return n + (m->isProducing() || m->consumedInFlight() > 0 || m->realItem() ? 1 : 0);
}

// A pad goes on taking what is carried while the worker steps off it: a worker meaning to
// keep some back leaves while it still has a couple more.
int Leaving(int keep) {
    return keep > 0 ? keep + 2 : 0;
}

int WalkFrames(Vector2 a, Vector2 b) {
    return static_cast<int>(60.0f * Vector2::Distance(a, b) / kWalkSpeed);
}

// What one item of a kind fetches at the best seller that buys it.
int BestPrice(const FactoryView& v, CollectableType kind) {
    int best = 0;
    for (const FactoryView::Seller& s : v.sellers)
        for (const RequestedItem& r : s.seller->requestedItems)
            if (r.collectableType == kind && r.needed > 0) best = std::max(best, s.seller->PriceOf(kind));
    return best;
}

bool Buys(const SellArea* seller, CollectableType kind) {
    for (const RequestedItem& r : seller->requestedItems)
        if (r.collectableType == kind && r.needed > 0) return true;
    return false;
}

// The frames it takes to sell what is carried from a place and take the coins.
int SellFrames(const FactoryView& v, Vector2 from, int items) {
    int walk = 0;
    for (const FactoryView::Seller& s : v.sellers) {
        const int w = WalkFrames(from, s.at);
        if (walk == 0 || w < walk) walk = w;
    }
    return walk + items * kPerItemFrames + kSellFrames;
}

} // namespace

void FactoryVisit::Begin() {
    GameManager* gm = GameManager::Instance;
    auto* factory = gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
    _factory = factory;
    _worker = factory ? factory->player : nullptr;
    _hasTask = _over = false;
    _frames = 0;
    _fed.clear();
    _done.clear();
    _fedOnce = false;
    _soldAt = nullptr;
}

void FactoryVisit::Release(engine::Input& input) {
    if (_down) input.PointerUp(0, _home);
    _down = false;
}

void FactoryVisit::Steer(engine::Input& input, Vector2 direction, float push) {
    _home = {static_cast<float>(engine::Screen::width()) * 0.5f,
             static_cast<float>(engine::Screen::height()) * 0.3f};
    if (!_down) {
        input.PointerDown(0, _home);
        _down = true;
        return;
    }
    const Joystick* stick = InputHandler::Instance ? InputHandler::Instance->joystick : nullptr;
    const float radius = stick ? stick->radiusPixels() : 0.45f * engine::Screen::dpi();
    // Up on the joystick walks towards +z, right towards +x; kept inside the ring so its
    // centre stays where the thumb went down.
    input.PointerMove(0, _home + direction * (radius * 0.95f * push));
}

bool FactoryVisit::Useless(Job job, const engine::Component* owner) const {
    return std::find(_done.begin(), _done.end(), std::make_pair(job, owner)) != _done.end();
}

KindCounts FactoryVisit::Reserve(const FactoryView& v) const {
    KindCounts keep{};
    if (v.sites.empty()) return keep;
    const KindCounts& needs = v.sites.front().needs;
    int money = v.money;
    for (const FactoryView::Seller& s : v.sellers)
        if (s.coins) money += s.coins->CollectableCount();
    for (CollectableType k : kProducts) {
        const int i = Index(k);
        if (v.carried[i] < needs[i]) return {}; // not built this time: everything is sold
        keep[i] = needs[i];
        money += (v.carried[i] - needs[i]) * BestPrice(v, k);
    }
    return money >= needs[Index(CollectableType::Money)] ? keep : KindCounts{};
}

void FactoryVisit::Assign(const FactoryView& v, Job job, engine::Component* owner, engine::Component* other,
                          const FloorSpot& spot) {
    _task = Task{};
    _task.job = job;
    _task.owner = owner;
    _task.other = other;
    _task.spot = spot;
    _task.lastAt = v.workerAt;
    _keepOff.clear();
    for (const FloorBox& b : v.solid)
        _keepOff.push_back(b.Grown(kClearSolid));
    auto toll = [&](const FloorBox& area, float perMetre) {
        FloorBox box = area.Grown(kClearPad);
        box.toll = perMetre;
        _keepOff.push_back(box);
    };
    for (const FloorBox& b : v.pads)
        toll(b, kScreenToll);
    for (const auto& s : v.sites)
        if (s.site != owner) toll(s.area, kPayToll);
    for (const auto& s : v.upgrades)
        if (s.upgrade != owner) toll(s.area, kPayToll);
    for (const auto& s : v.inputs)
        if (s.collector != owner) toll(s.area, kDropToll);
    for (const auto& s : v.sellers)
        if (s.seller != owner) toll(s.area, kDropToll);
    // Where to stand: the point of the pad nearest the worker clear of everything else (a pad
    // may run under a machine, up against a wall or by another pad), else clear of the solid.
    const FloorBox inner = spot.area.Grown(-kInside);
    if (inner.min.x < inner.max.x && inner.min.y < inner.max.y) {
        float best = -1.0f;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const Vector2 p{
                    inner.min.x + (inner.max.x - inner.min.x) * (0.1f + 0.2f * static_cast<float>(i)),
                    inner.min.y + (inner.max.y - inner.min.y) * (0.1f + 0.2f * static_cast<float>(j))};
                float d = Vector2::Distance(p, v.workerAt);
                for (const FloorBox& b : _keepOff)
                    if (b.Contains(p)) d += b.toll > 0.0f ? 100.0f : 10000.0f;
                if (best < 0.0f || d < best) best = d, _task.spot.at = p;
            }
    }
    _task.route = FloorRoute(v.workerAt, _task.spot.at, _keepOff);
    if (auto* area = dynamic_cast<UpgradeArea*>(owner)) _task.startIndex = area->index();
    _task.progress = Progress();
    _hasTask = true;
}

bool FactoryVisit::Decide(const FactoryView& v) {
    const int left = framesLeft() - kEndFrames; // for making and selling things
    auto nearest = [&](auto& list, auto&& usable) -> decltype(&list.front()) {
        decltype(&list.front()) best = nullptr;
        for (auto& s : list)
            if (usable(s) &&
                (!best || Vector2::Distance(v.workerAt, s.at) < Vector2::Distance(v.workerAt, best->at)))
                best = &s;
        return best;
    };
    const FactoryView::Site* site = v.sites.empty() ? nullptr : &v.sites.front();
    const int sample = Index(CollectableType::Sample), money = Index(CollectableType::Money);

    // The open site, when everything it asks for is at hand.
    if (site && !Useless(Job::Build, site->site)) {
        bool enough = v.money >= site->needs[money];
        for (CollectableType k : kProducts)
            enough = enough && v.carried[Index(k)] >= site->needs[Index(k)];
        if (enough) return Assign(v, Job::Build, site->site, nullptr, *site), true;
    }
    // Coins waiting on a stack (or about to land on it after a sale) are taken first: the
    // money is what the visit is for.
    if (const auto* s = nearest(v.sellers, [&](const FactoryView::Seller& s) {
            return s.coins && (s.coins->CollectableCount() > 0 || s.seller == _soldAt.Get()) &&
                   !Useless(Job::Coins, s.coins);
        }))
        return Assign(v, Job::Coins, s->coins, s->seller, s->coinSpot), true;
    // Samples to pick up: all there are before the machines are fed, later only a handful
    // worth the trip; never more than the machines have room for, or the worker would stand
    // there full of samples no machine takes while the outputs wait for room on its back.
    int lying = 0, room = 0;
    for (const auto& s : v.sources)
        lying += s.pile ? s.pile->CollectableCount() : s.hopper ? s.hopper->CollectableCount() : 1;
    for (const auto& in : v.inputs)
        if (in.collector->collectableType == CollectableType::Sample && in.collector->collectableStackPoint)
            room += std::max(0, in.collector->collectableStackPoint->maxSize -
                                    in.collector->collectableStackPoint->CollectableCount());
    const int wanted = std::min(v.carried[sample] + v.space(), room);
    auto gather = [&](bool late) {
        if (v.carried[sample] >= wanted || lying == 0) return false;
        const auto* s = nearest(v.sources, [&](const auto& s) {
            return (!late || !s.loose) && !Useless(Job::Gather, s.owner());
        });
        if (!s) return false;
        Assign(v, Job::Gather, s->owner(), nullptr, *s);
        _task.keep[sample] = wanted;
        return true;
    };
    if ((!_fedOnce || (lying >= 5 && left > 60 * 18)) && left > 60 * 10 && gather(false)) return true;
    // Samples carried go to the machines that take them, shared between those not fed yet.
    if (const int samples = v.carried[sample]; samples > 0) {
        auto takes = [&](const FactoryView::Input& in) {
            return in.collector->collectableType == CollectableType::Sample &&
                   in.collector->collectableStackPoint && in.collector->collectableStackPoint->CanCollect() &&
                   !Useless(Job::Feed, in.collector);
        };
        auto fresh = [&](const FactoryView::Input& in) {
            return takes(in) && std::find(_fed.begin(), _fed.end(), in.machine) == _fed.end();
        };
        int unfed = 0;
        for (const auto& in : v.inputs)
            unfed += fresh(in) ? 1 : 0;
        const FactoryView::Input* to = unfed > 0 ? nearest(v.inputs, fresh) : nearest(v.inputs, takes);
        if (to) {
            Assign(v, Job::Feed, to->collector, to->machine, *to);
            _task.keep[sample] = unfed > 1 ? samples - (samples + unfed - 1) / unfed : 0;
            return true;
        }
    }
    // Products: the output with the most made or on the way, while there is time to sell them.
    if (v.space() > 0) {
        const FactoryView::Output* best = nullptr;
        int bestCount = 0, bestUntil = 0;
        for (const auto& o : v.outputs) {
            const int ready = o.stack->CollectableCount(), count = ready + Waiting(o.machine);
            if (count == 0 || Useless(Job::Collect, o.stack)) continue;
            const int sell = SellFrames(v, o.at, std::min(v.capacity, v.carriedCount() + count));
            if (left < WalkFrames(v.workerAt, o.at) + sell + 60) continue;
            // What is ready counts double: it is taken at once.
            const int score = ready + count;
            if (!best || score > bestCount)
                best = &o, bestCount = score, bestUntil = maxFrames - kEndFrames - sell;
        }
        if (best) {
            Assign(v, Job::Collect, best->stack, best->machine, *best);
            _task.until = bestUntil;
            return true;
        }
    }
    // Selling, the open site's items kept back when the sale pays the rest of it.
    KindCounts keep = Reserve(v);
    for (int& k : keep)
        k = Leaving(k);
    auto sells = [&](const FactoryView::Seller& s) {
        if (Useless(Job::Sell, s.seller)) return false;
        for (CollectableType k : kProducts)
            if (Buys(s.seller, k) && v.carried[Index(k)] > keep[Index(k)]) return true;
        return false;
    };
    // The seller that pays best for the time it takes to get there.
    const FactoryView::Seller* to = nullptr;
    float best = 0.0f;
    for (const auto& s : v.sellers) {
        if (!sells(s)) continue;
        int pays = 0;
        for (CollectableType k : kProducts)
            if (Buys(s.seller, k))
                pays += std::max(0, v.carried[Index(k)] - keep[Index(k)]) * s.seller->PriceOf(k);
        const float rate =
            static_cast<float>(pays) / (static_cast<float>(WalkFrames(v.workerAt, s.at)) + 180.0f);
        if (!to || rate > best) to = &s, best = rate;
    }
    if (const auto* s = to) {
        Assign(v, Job::Sell, s->seller, nullptr, *s);
        _task.keep = keep;
        return true;
    }
    // An upgrade the money left over pays for, the cheapest first; the open site's money is kept.
    const int spare = v.money - (site ? site->needs[money] : 0);
    const FactoryView::Upgrade* up = nullptr;
    for (const auto& u : v.upgrades)
        if (u.upgrade->needed > 0 && u.upgrade->needed <= spare && !Useless(Job::Upgrade, u.upgrade) &&
            (!up || u.upgrade->needed < up->upgrade->needed))
            up = &u;
    if (up) return Assign(v, Job::Upgrade, up->upgrade, nullptr, *up), true;
    // A late handful of samples when there is still time to make something of them.
    if (left > 60 * 20 && gather(true)) return true;
    // Off any pad that takes money before the visit ends.
    std::vector<const FloorSpot*> paying;
    for (const auto& s : v.sites)
        paying.push_back(&s);
    for (const auto& u : v.upgrades)
        paying.push_back(&u);
    for (const FloorSpot* pad : paying) {
        if (!pad->area.Grown(0.4f).Contains(v.workerAt)) continue;
        // The nearest way straight out, unless something solid stands there.
        const FloorBox around = pad->area.Grown(0.9f);
        const Vector2 p = v.workerAt;
        FloorSpot off;
        float bestDistance = -1.0f;
        for (Vector2 c : {Vector2{around.min.x, p.y}, Vector2{around.max.x, p.y}, Vector2{p.x, around.min.y},
                          Vector2{p.x, around.max.y}}) {
            bool blocked = false;
            for (const FloorBox& b : v.solid)
                blocked = blocked || b.Grown(kClearSolid).Contains(c);
            const float d = Vector2::Distance(p, c) + (blocked ? 100.0f : 0.0f);
            if (bestDistance < 0.0f || d < bestDistance) bestDistance = d, off.at = c;
        }
        off.area = {off.at, off.at};
        return Assign(v, Job::StepOff, nullptr, nullptr, off), true;
    }
    return false;
}

long FactoryVisit::Progress() const {
    const ArcadePlayerCarrier* carrier = _view.carrier;
    const long carried = carrier ? carrier->count() : 0;
    switch (_task.job) {
    case Job::Gather:
        if (auto* p = As<CollectPoint>(_task.owner)) return carried * 1000 + p->CollectableCount();
        if (auto* h = As<CollectableProducer>(_task.owner)) return carried * 1000 + h->CollectableCount();
        return carried;
    case Job::Feed:
    case Job::Sell:
        return carried;
    case Job::Collect: {
        const auto* out = As<CollectPoint>(_task.owner);
        const auto* machine = As<ProducerBase>(_task.other);
        return carried * 1000000 + (out ? out->CollectableCount() * 1000 : 0) +
               (machine ? Waiting(machine) : 0);
    }
    case Job::Coins: {
        const auto* coins = As<CollectPoint>(_task.owner);
        const auto* seller = As<SellArea>(_task.other);
        return ArcadeIdleCurrency::GetMoneyHeld() + (coins ? coins->CollectableCount() * 100000L : 0) +
               (seller ? seller->coinsPaid() * 100000000L : 0);
    }
    case Job::Build:
        if (auto* s = As<BuildableArea>(_task.owner)) return s->unitsTaken();
        return 0;
    case Job::Upgrade:
        if (auto* u = As<UpgradeArea>(_task.owner)) return u->needed + u->index() * 1000000L;
        return 0;
    case Job::StepOff:
        return 0;
    }
    return 0;
}

bool FactoryVisit::StandDone() {
    const Task& t = _task;
    const ArcadePlayerCarrier* carrier = _view.carrier;
    const bool full = !carrier || !carrier->HasSpace();
    switch (t.job) {
    case Job::Gather: {
        const bool enough = full || Carried(carrier)[Index(CollectableType::Sample)] >=
                                        t.keep[Index(CollectableType::Sample)];
        if (auto* p = As<CollectPoint>(t.owner)) return enough || !p->HasCollectable() || t.quiet > 40;
        if (auto* h = As<CollectableProducer>(t.owner)) return enough || !h->HasCollectable() || t.quiet > 40;
        return true;
    }
    case Job::Feed: {
        const auto* in = As<StackCollector>(t.owner);
        const int samples = Carried(carrier)[Index(CollectableType::Sample)];
        return !in || !in->collectableStackPoint || !in->collectableStackPoint->CanCollect() ||
               samples <= Leaving(t.keep[Index(CollectableType::Sample)]) || t.quiet > 60;
    }
    case Job::Collect: {
        const auto* out = As<CollectPoint>(t.owner);
        const auto* machine = As<ProducerBase>(t.other);
        const bool idle = !machine || Waiting(machine) == 0;
        // An empty output is waited by while its machine works, unless another has plenty ready.
        int readyElsewhere = 0;
        for (const auto& o : _view.outputs)
            if (o.stack != out) readyElsewhere = std::max(readyElsewhere, o.stack->CollectableCount());
        return full || !out || (out->CollectableCount() == 0 && (idle || readyElsewhere >= 3)) ||
               t.quiet > 60 * 4 || _frames >= t.until;
    }
    case Job::Sell: {
        const auto* seller = As<SellArea>(t.owner);
        if (!seller || t.quiet > 60) return true;
        const KindCounts carried = Carried(carrier);
        for (CollectableType k : kProducts)
            if (Buys(seller, k) && carried[Index(k)] > t.keep[Index(k)]) return false;
        return true;
    }
    case Job::Coins: {
        // Done once the stack is empty and the last coins have reached the worker.
        const auto* coins = As<CollectPoint>(t.owner);
        return (!coins || coins->CollectableCount() == 0) && carrier && carrier->coinsInFlight() == 0 &&
               t.quiet > 70;
    }
    case Job::Build: {
        const auto* site = As<BuildableArea>(t.owner);
        return !Shows(site) || site->isCreated || t.quiet > 60;
    }
    case Job::Upgrade: {
        const auto* area = As<UpgradeArea>(t.owner);
        return !Shows(area) || area->index() != t.startIndex || t.quiet > 60;
    }
    case Job::StepOff:
        return true;
    }
    return true;
}

bool FactoryVisit::Walk(engine::Input& input, engine::Transform* worker) {
    Task& t = _task;
    const Vector2 p = Flat(worker->position());
    // Standing where the task is done: inside its pad, or by the item to walk into.
    if (t.job == Job::StepOff) {
        if (Vector2::Distance(p, t.spot.at) < 0.3f) return true;
    } else if (auto* item = As<Collectable>(t.owner)) {
        if (item->placedOn != CollectableHolder::None || Vector2::Distance(p, t.spot.at) < 0.15f) return true;
    } else {
        const FloorBox inner = t.spot.area.Grown(-kInside);
        const bool roomy = inner.min.x < inner.max.x && inner.min.y < inner.max.y;
        if (roomy ? inner.Contains(p) : Vector2::Distance(p, t.spot.at) < 0.25f) return true;
    }
    if (t.route.empty()) t.route.push_back(t.spot.at);
    while (t.leg + 1 < t.route.size() && Vector2::Distance(p, t.route[t.leg]) < 0.35f)
        ++t.leg;
    const Vector2 d = t.route[t.leg] - p;
    const float distance = d.magnitude();
    const Vector2 direction = distance > 1e-4f ? d / distance : Vector2{0.0f, 1.0f};
    float push = t.leg + 1 == t.route.size() ? std::clamp(distance / 0.6f, 0.35f, 1.0f) : 1.0f;
    // A sharp turn is taken slowly, as a thumb eases off to swing round.
    const Vector2 facing = Flat(worker->forward()).normalized();
    if (Vector2::Dot(facing, direction) < 0.5f) push = std::min(push, 0.4f);
    Steer(input, direction, push);
    if (t.frames % kStuckCheck == 0) {
        if (Vector2::Distance(p, t.lastAt) < 0.15f) {
            // Held up against something: a fresh way from here.
            ++t.stuck;
            t.route = FloorRoute(p, t.spot.at, _keepOff);
            t.leg = 0;
        }
        t.lastAt = p;
    }
    return false;
}

bool FactoryVisit::Frame(engine::Input& input) {
    ++_frames;
    ArcadeIdleController* factory = _factory.Get();
    engine::Transform* worker = _worker.Get();
    // Time is up, but coins being taken off a stack are taken to the last one.
    const bool coining = _hasTask && _task.job == Job::Coins && !_task.walking;
    if (_over || !factory || !factory->isActive || !worker ||
        _frames > maxFrames + (coining ? kEndFrames : 0)) {
        Release(input);
        _over = true;
        return true;
    }
    if (!_hasTask) {
        Release(input);
        if (!_view.Read(factory) || !Decide(_view)) {
            _over = true;
            return true;
        }
    }
    Task& t = _task;
    ++t.frames;
    auto finish = [&] {
        if (!t.changed && t.job != Job::StepOff) _done.emplace_back(t.job, t.owner.Get());
        if (t.job == Job::Feed) {
            _fed.push_back(t.other.Get());
            _fedOnce = true;
        }
        if (t.job == Job::Gather) _fed.clear();
        if (t.job == Job::Sell) _soldAt = t.changed ? t.owner : nullptr;
        if (t.job == Job::Coins) _soldAt = nullptr;
        _hasTask = false;
    };
    if (t.walking) {
        if (!t.owner && t.job != Job::StepOff) {
            finish();
            return false;
        }
        if (!Walk(input, worker)) {
            if (t.frames > kWalkFrames || t.stuck > 3) finish();
            return false;
        }
        Release(input);
        t.walking = false;
        const long now = Progress();
        t.changed = now != t.progress;
        t.progress = now;
    }
    ++t.stood;
    const long now = Progress();
    if (now != t.progress) {
        t.progress = now;
        t.changed = true;
        t.quiet = 0;
    } else {
        ++t.quiet;
    }
    if (StandDone() || t.stood > kStandFrames) finish();
    return false;
}

} // namespace Game::Autoplay
