/*
 * Moves the bodies of one world frame by frame, finds touching colliders, pushes solid ones apart,
 * reports contacts to components and answers queries. A registered collider owns one slot index
 * into several parallel arrays, and while active its slot sits in the grid, the dynamic list or
 * the oversized list. A step moves bodies, syncs changed colliders, finds pairs, resolves them,
 * updates contacts and sleep, and only then delivers callbacks. Contacts outlive the step; a stamp
 * equal to the step's tells which were found again. Queries sync too, and the moves they notice
 * stay listed for the next step.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// A collider touching more cells than this is kept out of the grid (a ground plane, a long road).
constexpr int64_t kMaxGridCells = 1024;
constexpr float kSlop = 0.002f;      // penetration left alone so resting contacts stay found
constexpr float kCorrection = 0.8f;  // share of the remaining penetration removed per iteration
constexpr float kSleepSpeed = 0.05f; // m/s and rad/s
constexpr float kSleepDelay = 0.5f;  // seconds still before a body sleeps
constexpr float kContactSpinDamping = 10.0f;
constexpr uint16_t kRestSteps = 30; // steps still before a moving collider returns to the grid

// Bounds that only share a face count as overlapping, so shapes that just touch still reach the
// exact test.
bool AabbOverlap(Vector3 amn, Vector3 amx, Vector3 bmn, Vector3 bmx) {
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
           amx.z >= bmn.z;
}

// Entry distance of a ray into an AABB, or false.
bool RayAabb(Vector3 o, Vector3 invDir, Vector3 mn, Vector3 mx, float maxDistance) {
    // The ray's interval starts at zero, which cuts off what lies behind the origin and lets an
    // origin inside the box count as a hit. Each axis then narrows it, and an empty interval is a
    // miss.
    float tmin = 0.0f, tmax = maxDistance;
    for (int k = 0; k < 3; ++k) {
        float t1 = (mn[k] - o[k]) * invDir[k];
        float t2 = (mx[k] - o[k]) * invDir[k];
        // A direction component of zero has an infinite inverse, and zero times infinity is NaN
        // when the origin lies exactly on a plane. This axis then sets no limit as long as the
        // origin is within the slab.
        if (std::isnan(t1) || std::isnan(t2)) { // ray parallel to and on a slab plane
            if (o[k] < mn[k] || o[k] > mx[k]) return false;
            continue;
        }
        // With a negative direction the far plane comes first; after the swap t1 is the entry and
        // t2 the exit.
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

// The frozen axes are the world's. Velocities and position corrections both pass through here, so
// a contact can't push a body along a frozen axis.
Vector3 MaskLinear(Vector3 v, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0.0f;
    if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0.0f;
    return v;
}

Vector3 MaskAngular(Vector3 v, RigidbodyConstraints c) {
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationX)) v.x = 0.0f;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationY)) v.y = 0.0f;
    if (HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) v.z = 0.0f;
    return v;
}

// The floor keeps a zero or negative mass from giving an infinite or negative inverse: such a body
// counts as 0.0001, with an inverse of 10000.
float InverseMass(const Rigidbody* rb) {
    return 1.0f / Mathf::Max(rb->mass, 1e-4f);
}

// Delivers to every live component of an active object, stopping when the object dies or deactivates.
template <class F> void SendTo(GameObject* go, F&& call) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
    const auto& components = go->components();
    // An index, with the size read again each round, stays valid when a callback makes the list
    // grow, where an iterator might not.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive()) continue;
        call(c);
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
    }
}

} // namespace

// --- RaycastHit ------------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

// --- construction ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
    // With all bits set, every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    _layerMasks.fill(AllLayers);
    _contacts.reserve(256);
    _exits.reserve(64);
    _enters.reserve(64);
    _stays.reserve(256);
}

// Colliders and bodies may outlive this object, so their back pointers and indices are reset here;
// otherwise they would later reach into freed memory.
PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : _proxies)
        if (p.collider) {
            p.collider->_physics = nullptr;
            p.collider->_proxy = -1;
        }
    for (Rigidbody* b : _bodies) {
        b->_physics = nullptr;
        b->_bodyIndex = -1;
    }
}

// The physics of a world is made on first use, so even a query through Current() creates it when
// the world has none yet.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* p = world.GetSystem<PhysicsWorld>()) return *p;
    return world.AddSystem<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Step(_world.time().deltaTime);
}

void PhysicsWorld::SetCellSize(float metres) {
    _grid.SetCellSize(metres); // empties the grid
    // Only slots placed in the grid have to be inserted again; those in the two lists keep their
    // places. Smaller cells can raise a collider's count above the limit, which sends it to the
    // oversized list.
    for (uint32_t i = 0; i < _proxies.size(); ++i) {
        Proxy& p = _proxies[i];
        if (p.place != Place::Grid) continue;
        p.range = _grid.RangeOf(_bounds[i].mn, _bounds[i].mx);
        if (p.range.cellCount() > kMaxGridCells) {
            p.place = Place::None;
            PlaceProxy(i, Place::Oversized);
        } else {
            _grid.Insert(i, p.range);
        }
    }
}

// Counts what was active at the last sync: a collider enabled or disabled since then changes the
// number only after the next step or query.
int PhysicsWorld::colliderCount() const {
    int n = 0;
    for (const ProxyHot& h : _hot)
        n += h.active ? 1 : 0;
    return n;
}

// --- layers ------------------------------------------------------------------------

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Warning(Log::Str("Layer out of range: ", layer));
        return;
    }
    _layerNames[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < LayerCount ? _layerNames[static_cast<size_t>(layer)] : none;
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would find the first
    // unnamed layer.
    if (name.empty()) return -1;
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < LayerCount; ++i)
        if (_layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
        Log::Warning(Log::Str("Layer out of range: ", a, ", ", b));
        return;
    }
    // The matrix is kept symmetric by setting both directions. Ignoring layers 3 and 5 clears bit
    // 5 in the mask of layer 3 and bit 3 in the mask of layer 5.
    auto set = [&](int x, int y) {
        uint32_t& m = _layerMasks[static_cast<size_t>(x)];
        m = ignore ? m & ~(1u << y) : m | (1u << y);
    };
    // Read before the masks change, to tell whether the call alters anything.
    bool before = GetIgnoreLayerCollision(a, b);
    set(a, b);
    set(b, a);
    // Past this point the colliders of both layers are marked as moved. FindPairs then tests them
    // again, and a contact that is now ignored goes without a fresh stamp and ends in
    // ProcessContact.
    if (before == ignore) return;
    // Every pair of those layers must be looked at again.
    for (uint32_t i = 0; i < _proxies.size(); ++i)
        if (_proxies[i].collider && (_proxies[i].object->layer() == a || _proxies[i].object->layer() == b))
            SetMoved(i);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
    return !LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < LayerCount ? _layerMasks[static_cast<size_t>(layer)] : 0u;
}

// --- registration --------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // A disabled collider keeps its slot, so enabling it again only sets flags, and the next sync
    // puts it back into the broadphase. The slot's disabled mark stays, which makes a contact that
    // survived an off and on within one step report an exit and a new enter.
    if (c->_proxy >= 0) { // enabled again
        ProxyHot& h = _hot[static_cast<size_t>(c->_proxy)];
        h.enabled = true;
        h.dirty = true;
        return;
    }
    uint32_t index;
    // Freed slots are used first. The arrays grow together, because one index addresses the same
    // collider in all of them.
    if (!_freeProxies.empty()) {
        index = _freeProxies.back();
        _freeProxies.pop_back();
    } else {
        index = static_cast<uint32_t>(_proxies.size());
        _proxies.emplace_back();
        _bounds.emplace_back();
        _hot.emplace_back();
        _sweeps.emplace_back();
    }
    ResetProxy(index);
    Proxy& p = _proxies[index];
    p.collider = c;
    p.transform = c->transform();
    p.object = c->gameObject();
    p.isTrigger = c->_isTrigger;
    _hot[index].transform = p.transform;
    _hot[index].enabled = true;
    p.isController = dynamic_cast<CharacterController*>(c) != nullptr;
    c->_physics = this;
    c->_proxy = static_cast<int32_t>(index);
    // The ancestry value is kept beside the rigidbody that was found, so that SyncProxy can notice
    // a changed parent chain by one comparison and search again only then.
    c->_ancestry = c->Ancestry();
    c->_rigidbody = c->FindRigidbody();
    p.hasBody = c->_rigidbody != nullptr;
    // Must follow the settings of hasBody and isController, from which it decides.
    UpdateLively(index);
}

void PhysicsWorld::ResetProxy(uint32_t index) {
    Proxy& p = _proxies[index];
    // The lists keep their capacity for the next collider in this slot, and an entry
    // in the moved list stays accounted for.
    std::vector<uint64_t> contacts = std::move(p.contacts);
    std::vector<uint32_t> near = std::move(p.near);
    bool inMovedList = p.inMovedList;
    // Pair keys and neighbours of the former collider mean nothing to the next one.
    contacts.clear();
    near.clear();
    p = Proxy{};
    p.contacts = std::move(contacts);
    p.near = std::move(near);
    p.inMovedList = inMovedList;
    _bounds[index] = ProxyBounds{};
    _hot[index] = ProxyHot{};
    _sweeps[index] = Vector3{};
}

// Being moved and being listed are separate flags: resetting a slot clears the first but not the
// second, so a slot reused before the next step doesn't enter the list twice.
void PhysicsWorld::SetMoved(uint32_t index) {
    Proxy& p = _proxies[index];
    p.moved = true;
    if (p.inMovedList) return;
    p.inMovedList = true;
    _moved.push_back(index);
}

// Keeps _lively equal to the slots that carry a body or a controller, which Step scans for
// contacts to report even when nothing moved. Removal fills the gap with the last entry and
// corrects that entry's slot, so it takes constant time and doesn't keep the order.
void PhysicsWorld::UpdateLively(uint32_t index) {
    Proxy& p = _proxies[index];
    bool want = p.collider && (p.hasBody || p.isController);
    if (want == p.lively) return;
    p.lively = want;
    if (want) {
        p.livelySlot = static_cast<uint32_t>(_lively.size());
        _lively.push_back(index);
    } else {
        uint32_t last = _lively.back();
        _lively[p.livelySlot] = last;
        _proxies[last].livelySlot = p.livelySlot;
        _lively.pop_back();
    }
}

// The order matters: leaving the broadphase needs the slot's place and range, and removing
// contacts needs its contact list, all of which ResetProxy wipes.
void PhysicsWorld::Unregister(Collider* c) {
    if (c->_proxy < 0) return;
    uint32_t index = static_cast<uint32_t>(c->_proxy);
    RemoveFromBroadphase(index);
    // Its contacts end silently.
    while (!_proxies[index].contacts.empty())
        RemoveContactAt(_pairs.Find(_proxies[index].contacts.back()));
    // This can run inside a callback while Dispatch walks these lists, so entries are blanked
    // instead of erased, and Deliver skips them.
    for (auto* list : {&_exits, &_enters, &_stays})
        for (PendingEvent& e : *list)
            if (e.a == c || e.b == c) e.a = e.b = nullptr;
    std::erase(_disabled, c);
    // A missing collider makes UpdateLively take the slot out of its list, which has to happen
    // before the reset loses the position in that list.
    _proxies[index].collider = nullptr;
    UpdateLively(index);
    ResetProxy(index);
    // The index may still be in _moved. Step drops it if the slot is still free then; otherwise
    // the next collider takes the entry over.
    _freeProxies.push_back(index);
    c->_proxy = -1;
}

void PhysicsWorld::NoteDisabled(Collider* c) {
    if (c->_proxy < 0) return;
    Proxy& p = _proxies[static_cast<size_t>(c->_proxy)];
    // The collider stays active for pairs and queries until the next sync sees this flag. The
    // separate disabled mark lasts to the end of the next step, even if the collider is enabled
    // again before it.
    _hot[static_cast<size_t>(c->_proxy)].enabled = false;
    if (p.disabled) return;
    p.disabled = true;
    _disabled.push_back(c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->_proxy >= 0) _hot[static_cast<size_t>(c->_proxy)].dirty = true;
}

void PhysicsWorld::MarkMoved(Collider* c) {
    if (c->_proxy >= 0) SetMoved(static_cast<uint32_t>(c->_proxy));
}

void PhysicsWorld::SkipSweep(Collider* c) {
    if (c->_proxy < 0) return;
    const uint32_t index = static_cast<uint32_t>(c->_proxy);
    // A jump is not a path: TestPair doesn't sweep a pair when either side has this mark, so
    // triggers between the old and the new place don't fire.
    _proxies[index].jumped = true;
    _sweeps[index] = Vector3{};
    SetMoved(index); // cleared with the step's other movers
}

// Walks the whole subtree, since a body serves the colliders below it and each of them caches the
// result of its search. Marking them as moved has their pairs classified again with the new body.
void PhysicsWorld::RefreshBodyColliders(Transform* root) {
    for (const auto& component : root->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->_physics == this && c->_proxy >= 0) {
            c->_ancestry = c->Ancestry();
            c->_rigidbody = c->FindRigidbody();
            uint32_t index = static_cast<uint32_t>(c->_proxy);
            _proxies[index].hasBody = c->_rigidbody != nullptr;
            UpdateLively(index);
            SetMoved(index);
        }
    for (Transform* child : root->children())
        RefreshBodyColliders(child);
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (body->_bodyIndex >= 0) return;
    body->_bodyIndex = static_cast<int32_t>(_bodies.size());
    _bodies.push_back(body);
}

// The last body takes the freed index, so removal is constant time and the order of bodies is not
// kept.
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (body->_bodyIndex < 0) return;
    size_t i = static_cast<size_t>(body->_bodyIndex);
    _bodies[i] = _bodies.back();
    _bodies[i]->_bodyIndex = static_cast<int32_t>(i);
    _bodies.pop_back();
    // Has to come last: when the body is itself the last entry, the swap above has just written
    // its index again.
    body->_bodyIndex = -1;
}

// --- sync --------------------------------------------------------------------------

void PhysicsWorld::SyncColliders() {
    SyncAll();
}

// Runs over the compact hot array and calls SyncProxy just for slots with something to do. Both
// the step and the queries use it, so one frame can sync several times.
void PhysicsWorld::SyncAll() {
    const uint32_t n = static_cast<uint32_t>(_hot.size());
    for (uint32_t i = 0; i < n; ++i) {
        Prefetch(i + 8);
        const ProxyHot& h = _hot[i];
        // A free slot has no transform.
        if (!h.transform) continue;
        // Skips a slot whose enabled state is already applied and which is either inactive or has
        // neither a settings change nor a new transform version.
        if (h.enabled == h.active && (!h.active || (!h.dirty && h.transform->version() == h.version)))
            continue;
        SyncProxy(i);
    }
}

void PhysicsWorld::Prefetch(uint32_t index) const {
    if (index >= _hot.size()) return;
    // The scan reads only each transform's version, which sits near the end of the
    // object; its line is asked for a few proxies ahead.
    __builtin_prefetch(reinterpret_cast<const char*>(_hot[index].transform) + 192);
}

void PhysicsWorld::SyncProxy(uint32_t index) {
    Proxy& p = _proxies[index];
    ProxyHot& h = _hot[index];
    Collider* c = p.collider;
    // Enabled state comes from OnEnable/OnDisable. A destroyed collider counts until it
    // unregisters at the end of its frame; callbacks are never delivered to it.
    if (!h.enabled) {
        // A slot switched off counts as moved, so that UpdateContacts visits its contacts and ends
        // them. Its active flag is kept in both arrays, and they must agree.
        if (h.active) {
            h.active = p.active = false;
            SetMoved(index);
            RemoveFromBroadphase(index);
        }
        return;
    }
    // Remembers that the collider was not in the scene before, either new or enabled again, so the
    // distance from its old pose is not taken as a path.
    bool placed = p.fresh;
    if (!h.active) {
        h.active = p.active = true;
        // Forces the rebuild below even if the transform has not changed while the collider was
        // off.
        h.dirty = true;
        placed = true;
    }
    // Layers are read where pairs are classified, and shape settings mark the proxy
    // dirty, so only the transform's version is polled here.
    uint32_t version = h.transform->version();
    if (version == h.version && !h.dirty) return;
    p.isTrigger = c->_isTrigger;
    uint64_t ancestry = c->Ancestry(); // a new parent may bring or take away a rigidbody
    if (ancestry != c->_ancestry) {
        c->_ancestry = ancestry;
        c->_rigidbody = c->FindRigidbody();
        p.hasBody = c->_rigidbody != nullptr;
        UpdateLively(index);
    }
    h.version = version;
    h.dirty = false;
    SetMoved(index);
    // Taken before BuildShape overwrites the shape, to measure how far the centre travelled.
    const Vector3 before = p.shape.center;
    c->BuildShape(p.shape);
    if (placed) {
        p.jumped = true;
        _sweeps[index] = Vector3{};
    } else if (!p.jumped && c->_continuous) {
        // Moves add up because queries may sync between steps: two moves of 0.3 m and 0.2 m along
        // one line give a sweep of 0.5 m. Step clears it once the pairs are done.
        Vector3& sweep = _sweeps[index];
        sweep += p.shape.center - before;
        // A way longer than the limit is treated as a jump. The flag also stops further moves
        // before the next step from starting a new sweep.
        if (sweep.sqrMagnitude() > sweepMaxDistance * sweepMaxDistance) {
            p.jumped = true;
            sweep = Vector3{};
        }
    }
    // The bounds must be current before UpdateBroadphase, which stretches them by the sweep to
    // choose cells.
    p.shape.Aabb(_bounds[index].mn, _bounds[index].mx);
    // A collider placed for the first time rests in the grid; one that moves goes to the dynamic list.
    UpdateBroadphase(index, !p.fresh);
    p.fresh = false;
}

void PhysicsWorld::UpdateBroadphase(uint32_t index, bool moving) {
    Proxy& p = _proxies[index];
    // The cells cover the way since the last step too, for the sweep.
    SweptBounds(index, p.sweptMn, p.sweptMx);
    BroadphaseGrid::Range r = _grid.RangeOf(p.sweptMn, p.sweptMx);
    // Size decides first. A collider that is already dynamic stays so even when this call isn't
    // for a move; the way back to the grid is the rest count in Step.
    Place want = r.cellCount() > kMaxGridCells         ? Place::Oversized
                 : moving || p.place == Place::Dynamic ? Place::Dynamic
                                                       : Place::Grid;
    // In the same place, a grid entry is reinserted only if its cells changed. Dynamic slots store
    // their range too, since FindPairs uses it to look up resting neighbours.
    if (p.place == want) {
        if (want == Place::Grid && !(r == p.range)) {
            _grid.Remove(index, p.range);
            _grid.Insert(index, r);
        }
        p.range = r;
        if (moving) p.restSteps = 0;
        return;
    }
    // Removal must see the old range, as those are the cells that hold the index, so the new one
    // is stored afterwards.
    RemoveFromBroadphase(index);
    p.range = r;
    PlaceProxy(index, want);
}

// Expects the slot to be out of its former place already, and p.range to be set when the grid is
// asked for.
void PhysicsWorld::PlaceProxy(uint32_t index, Place place) {
    Proxy& p = _proxies[index];
    p.place = place;
    p.restSteps = 0;
    switch (place) {
    case Place::Grid:
        _grid.Insert(index, p.range);
        break;
    case Place::Oversized:
        p.slot = static_cast<uint32_t>(_oversized.size());
        _oversized.push_back(index);
        break;
    case Place::Dynamic:
        p.slot = static_cast<uint32_t>(_dynamic.size());
        _dynamic.push_back(index);
        break;
    case Place::None:
        break;
    }
}

void PhysicsWorld::RemoveFromBroadphase(uint32_t index) {
    Proxy& p = _proxies[index];
    // Swap with the last entry and pop. One slot field serves both lists, because a proxy is in at
    // most one of them.
    auto unlist = [&](std::vector<uint32_t>& list) {
        uint32_t last = list.back();
        list[p.slot] = last;
        _proxies[last].slot = p.slot;
        list.pop_back();
    };
    switch (p.place) {
    case Place::Grid:
        _grid.Remove(index, p.range);
        break;
    case Place::Oversized:
        unlist(_oversized);
        break;
    case Place::Dynamic:
        unlist(_dynamic);
        break;
    case Place::None:
        break;
    }
    // With the place set to None, a second call does nothing.
    p.place = Place::None;
}

void PhysicsWorld::SortDynamic() {
    // Insertion sort: the list is nearly sorted from the last step.
    for (size_t k = 1; k < _dynamic.size(); ++k) {
        uint32_t item = _dynamic[k];
        float z = _bounds[item].mn.z;
        size_t m = k;
        // Larger entries shift up by one until the item fits: with lowest z values of 1, 3 and 2,
        // the 3 moves up and the 2 takes its place. Equal values keep their order.
        while (m > 0 && _bounds[_dynamic[m - 1]].mn.z > z) {
            _dynamic[m] = _dynamic[m - 1];
            --m;
        }
        _dynamic[m] = item;
    }
    // Sorting moved the entries, and RemoveFromBroadphase relies on each slot number pointing at
    // its own entry.
    for (size_t k = 0; k < _dynamic.size(); ++k)
        _proxies[_dynamic[k]].slot = static_cast<uint32_t>(k);
}

// --- bodies ------------------------------------------------------------------------

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) {
    Rigidbody* rb = c->_rigidbody;
    return rb && rb->IsAlive() && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool PhysicsWorld::IsDynamic(const Rigidbody* rb) {
    return rb && !rb->isKinematic;
}

// A body counts here even while it sleeps, so a sleeper resting in a trigger goes on getting stay
// events.
bool PhysicsWorld::Awake(const Proxy& p) {
    return p.moved || p.isController || p.hasBody;
}

// A kinematic body reports the speed measured from its pose changes, not its velocity field. The
// static_cast relies on isController having been set by a dynamic_cast.
Vector3 PhysicsWorld::VelocityOf(const Proxy& p) const {
    if (Rigidbody* rb = BodyOf(p.collider)) return rb->isKinematic ? rb->_kinematicVelocity : rb->velocity;
    if (p.isController) return static_cast<const CharacterController*>(p.collider)->velocity();
    return Vector3::zero();
}

// Integrates each body: velocity first, then the pose from the new velocity. Contacts are not
// considered here; Resolve corrects the overlaps that result.
void PhysicsWorld::MoveBodies(float dt) {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody* rb = _bodies[i];
        if (!rb->IsAlive() || !rb->isActiveAndEnabled()) continue;
        Transform* t = rb->transform();
        // Requested moves are applied at once and used up. If only one half was requested, the
        // other keeps its current value.
        if (rb->_hasMovePosition || rb->_hasMoveRotation) {
            Vector3 pos = rb->_hasMovePosition ? rb->_movePosition : t->position();
            Quaternion rot = rb->_hasMoveRotation ? rb->_moveRotation : t->rotation();
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
            t->SetPositionAndRotation(pos, rot);
            // Records the body's own pose change. A version that differs later means something
            // else moved the transform, which wakes a sleeper below.
            rb->_poseVersion = t->version();
        }
        if (rb->isKinematic != rb->_wasKinematic) {
            // Pairs change kind (a kinematic body does not collide with another one).
            rb->_wasKinematic = rb->isKinematic;
            rb->RefreshColliders();
            rb->WakeUp();
        }
        if (rb->isKinematic) {
            Vector3 pos = t->position();
            // Speed is the distance since the last step over time: 0.1 m in 0.02 s gives 5 m/s.
            // The first kinematic step has no earlier position and gives zero; a step without time
            // keeps the old value.
            if (dt > 0.0f)
                rb->_kinematicVelocity = rb->_hasLastPosition ? (pos - rb->_lastPosition) / dt : Vector3{};
            rb->_lastPosition = pos;
            rb->_hasLastPosition = true;
            // Pushes on a kinematic body are dropped, so they don't build up and break loose when
            // it turns dynamic.
            rb->_force = rb->_acceleration = rb->_deltaVelocity = Vector3{};
            rb->_torque = rb->_angularAcceleration = rb->_deltaAngular = Vector3{};
            continue;
        }
        // Forgets the position, so that turning kinematic again later doesn't produce a speed from
        // a stale place.
        rb->_hasLastPosition = false;
        rb->_kinematicVelocity = Vector3{};
        bool pushed = rb->_deltaVelocity != Vector3{} || rb->_deltaAngular != Vector3{} ||
                      rb->_force != Vector3{} || rb->_acceleration != Vector3{} || rb->_torque != Vector3{} ||
                      rb->_angularAcceleration != Vector3{};
        if (rb->_sleeping) {
            // Moved by code, pushed or given a velocity: wake up.
            bool still = !pushed && rb->velocity == Vector3{} && rb->angularVelocity == Vector3{};
            if (still && t->version() == rb->_poseVersion) continue;
            rb->WakeUp();
        }
        RigidbodyConstraints cons = rb->constraints;
        // Direct velocity changes don't depend on time and apply even in a step of zero length.
        rb->velocity += rb->_deltaVelocity;
        rb->angularVelocity += rb->_deltaAngular;
        rb->_deltaVelocity = rb->_deltaAngular = Vector3{};
        if (dt <= 0.0f) continue; // forces wait for a step with time in it
        // Acceleration ignores mass while force is divided by it: 10 units of force on a mass of 2
        // add 5 m/s².
        Vector3 acc = rb->_acceleration + rb->_force * InverseMass(rb);
        if (rb->useGravity) acc += gravity;
        rb->velocity += acc * dt;
        rb->angularVelocity += (rb->_angularAcceleration + rb->ApplyInverseInertia(rb->_torque)) * dt;
        rb->_force = rb->_acceleration = rb->_torque = rb->_angularAcceleration = Vector3{};
        // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the
        // drag. With a drag of 1 and a step of 0.02 s, the velocity is multiplied by about 0.98.
        rb->velocity = MaskLinear(rb->velocity * (1.0f / (1.0f + Mathf::Max(rb->drag, 0.0f) * dt)), cons);
        rb->angularVelocity =
            MaskAngular(rb->angularVelocity * (1.0f / (1.0f + Mathf::Max(rb->angularDrag, 0.0f) * dt)), cons);
        float spin = rb->angularVelocity.magnitude();
        // A limit of zero or less means no limit. The axis is kept and only the speed reduced.
        if (rb->maxAngularVelocity > 0.0f && spin > rb->maxAngularVelocity) {
            rb->angularVelocity *= rb->maxAngularVelocity / spin;
            spin = rb->maxAngularVelocity;
        }
        // A body without motion must not write its pose: a new version would mark its colliders as
        // moved each step.
        if (rb->velocity == Vector3{} && spin == 0.0f) continue;
        Vector3 pos = t->position();
        Quaternion rot = t->rotation();
        // The centre of mass follows the velocity and the rotation turns about it, so the
        // transform's position is worked back from it afterwards.
        Vector3 com = pos + rot * rb->centerOfMass + rb->velocity * dt;
        // The test guards the division that yields the axis. A spin of 3.14 rad/s over 0.02 s
        // turns the body by about 3.6 degrees; normalizing stops rounding errors from adding up.
        if (spin > 0.0f)
            rot = (Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, rb->angularVelocity / spin) * rot)
                      .normalized();
        t->SetPositionAndRotation(com - rot * rb->centerOfMass, rot);
        rb->_poseVersion = t->version();
    }
}

// --- pairs ---------------------------------------------------------------------------

PhysicsWorld::PairKind PhysicsWorld::Classify(const Proxy& a, const Proxy& b) const {
    // Layers are read afresh here, so a changed layer takes effect the next time the pair is
    // tested.
    if (a.object == b.object || !LayersCollide(a.object->layer(), b.object->layer())) return PairKind::None;
    const Collider* ca = a.collider;
    const Collider* cb = b.collider;
    Rigidbody* ra = BodyOf(ca);
    Rigidbody* rb = BodyOf(cb);
    // Parts of one compound body don't meet each other. The null check lets two colliders without
    // a body go on to the trigger test.
    if (ra && ra == rb) return PairKind::None;
    // Comes before the body tests, so a trigger reports colliders without a body and bodies with
    // detectCollisions off.
    if (a.isTrigger || b.isTrigger) return PairKind::Trigger;
    if (!ra && !rb) return PairKind::None;
    if ((ra && !ra->detectCollisions) || (rb && !rb->detectCollisions)) return PairKind::None;
    // Neither of two kinematic bodies could be pushed.
    if (ra && rb && ra->isKinematic && rb->isKinematic) return PairKind::None;
    return PairKind::Collision;
}

void PhysicsWorld::FindPairs() {
    // Marks the movers with this step's number, so marks of earlier steps expire without being
    // cleared.
    for (uint32_t i : _moved)
        _bounds[i].movedMark = _stamp;
    // Each moved collider against the resting grid, the oversized list and, when it
    // is not in the dynamic list itself, the dynamic list.
    for (uint32_t i : _moved) {
        Proxy& p = _proxies[i];
        if (!p.active || p.place == Place::None) continue;
        const Vector3 mn = p.sweptMn, mx = p.sweptMx; // its bounds over the way since the last step
        // Every proxy lives in one place only, so no visit repeats. Those in the grid
        // did not move (or were just placed), so their bounds are their poses'.
        auto visitResting = [&](uint32_t j) {
            const ProxyBounds& q = _bounds[j];
            // Both movers would find each other, so only the lower index tests: of slots 3 and 7,
            // the visit from 3 counts.
            if (j == i || (q.movedMark == _stamp && j < i)) return; // movers pair from the lower index
            if (!AabbOverlap(mn, mx, q.mn, q.mx)) return;
            TestPair(i, j);
        };
        auto visit = [&](uint32_t j) {
            const ProxyBounds& q = _bounds[j];
            if (j == i) return;
            if (q.movedMark == _stamp) {
                // Both moved: they meet in the frame of the other one's move.
                if (j < i || !BoundsMeetOnTheWay(i, j)) return;
            } else if (!AabbOverlap(mn, mx, q.mn, q.mx)) {
                return;
            }
            TestPair(i, j);
        };
        // Its range has too many cells to walk, so it is compared with all placed slots, which
        // covers the grid and both lists at once.
        if (p.place == Place::Oversized) {
            for (uint32_t j = 0; j < _proxies.size(); ++j)
                if (_proxies[j].place != Place::None) visit(j);
            continue;
        }
        // The resting neighbours are gathered again only when the grid's epoch or the collider's
        // own range differs from the last time. The list holds candidates by cell; their bounds
        // are still checked below.
        if (p.nearEpoch != _grid.epoch() || !(p.nearRange == p.range)) {
            const uint32_t stamp = ++_queryStamp;
            p.near.clear();
            _grid.ForEach(p.range, [&](uint32_t j) {
                // A collider spanning several cells turns up once for each, and the stamp keeps
                // only the first.
                if (_bounds[j].queryStamp == stamp) return;
                _bounds[j].queryStamp = stamp;
                p.near.push_back(j);
            });
            p.nearRange = p.range;
            p.nearEpoch = _grid.epoch();
        }
        for (uint32_t j : p.near)
            visitResting(j);
        for (uint32_t j : _oversized)
            visit(j);
        // Pairs within the dynamic list are left to the sweep below.
        if (p.place != Place::Dynamic)
            for (uint32_t j : _dynamic)
                visit(j);
    }
    // Dynamic against dynamic: sweep along z, testing pairs where at least one moved.
    // Two of them meet when their bounds do as one moves relative to the other, which
    // is never further along z than the spread of their moves.
    SortDynamic();
    const size_t n = _dynamic.size();
    Vector3 low = n ? _sweeps[_dynamic[0]] : Vector3{}, high = low;
    for (uint32_t i : _dynamic) {
        low = Vector3::Min(low, _sweeps[i]);
        high = Vector3::Max(high, _sweeps[i]);
    }
    // The spread per axis limits any relative move: sweeps of 0.5 and -0.25 along z give 0.75. If
    // all move alike, or none has a sweep, it is zero.
    const Vector3 reach = high - low;
    for (size_t a = 0; a < n; ++a) {
        const uint32_t i = _dynamic[a];
        const Vector3 mn = _bounds[i].mn - reach, mx = _bounds[i].mx + reach;
        const bool movedI = _bounds[i].movedMark == _stamp;
        for (size_t b = a + 1; b < n; ++b) {
            const uint32_t j = _dynamic[b];
            const ProxyBounds& bj = _bounds[j];
            // The list is sorted by lowest z, so everything after this one starts beyond the reach
            // as well. The lower side needs no test, since j doesn't start before i.
            if (bj.mn.z > mx.z) break;
            // Neither moved, so their contact can't have changed.
            if (!movedI && bj.movedMark != _stamp) continue;
            if (mn.x > bj.mx.x || mx.x < bj.mn.x || mn.y > bj.mx.y || mx.y < bj.mn.y) continue;
            if (!BoundsMeetOnTheWay(i, j)) continue;
            TestPair(i, j);
        }
    }
}

// Stretches the present bounds backwards over the way just travelled: an x range of 5 to 6 after a
// move of +2 becomes 3 to 6. Without a sweep the bounds stay as they are.
void PhysicsWorld::SweptBounds(uint32_t index, Vector3& mn, Vector3& mx) const {
    const Vector3 s = _sweeps[index];
    const ProxyBounds& b = _bounds[index];
    mn = {b.mn.x - Mathf::Max(s.x, 0.0f), b.mn.y - Mathf::Max(s.y, 0.0f), b.mn.z - Mathf::Max(s.z, 0.0f)};
    mx = {b.mx.x - Mathf::Min(s.x, 0.0f), b.mx.y - Mathf::Min(s.y, 0.0f), b.mx.z - Mathf::Min(s.z, 0.0f)};
}

bool PhysicsWorld::BoundsMeetOnTheWay(uint32_t i, uint32_t j) const {
    const Vector3 d = _sweeps[i] - _sweeps[j]; // i's move as seen from j
    const ProxyBounds& bi = _bounds[i];
    const ProxyBounds& bj = _bounds[j];
    // The range of i is stretched back by its relative move: from 5 to 6 with d = 3 it covers 2 to
    // 6 and meets a j at 3 to 4.
    auto meet = [](float imn, float imx, float d, float jmn, float jmx) {
        return imn - Mathf::Max(d, 0.0f) <= jmx && imx - Mathf::Min(d, 0.0f) >= jmn;
    };
    return meet(bi.mn.x, bi.mx.x, d.x, bj.mn.x, bj.mx.x) && meet(bi.mn.z, bi.mx.z, d.z, bj.mn.z, bj.mx.z) &&
           meet(bi.mn.y, bi.mx.y, d.y, bj.mn.y, bj.mx.y);
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
    // A fixed order gives the pair one key, and its normal one direction, whichever side found it.
    uint32_t a = std::min(i, j), b = std::max(i, j);
    const Proxy& A = _proxies[a];
    const Proxy& B = _proxies[b];
    PairKind kind = Classify(A, B);
    if (kind == PairKind::None) return;
    ShapeContact sc;
    float gap = 0.0f;
    bool touching = kind == PairKind::Trigger ? shapes::Overlap(A.shape, B.shape, gap)
                                              : shapes::Collide(A.shape, B.shape, sc);
    const uint64_t key = PairTable::Key(a, b);
    if (!touching) {
        // Apart now: a trigger pair that was apart at the last step too may have met
        // on the way (a contact already known ends as usual). Not when either one was
        // just placed, enabled or jumped: it was not there along the other's way.
        if (kind != PairKind::Trigger || A.jumped || B.jumped) return;
        // Seen from b, which is held at its present pose, only a moves. The sweep therefore starts
        // with a shifted back by the whole relative motion.
        const Vector3 motion = _sweeps[a] - _sweeps[b];
        // Too far apart to have met on a move that short?
        if (motion == Vector3{} || gap * gap > motion.sqrMagnitude()) return;
        if (_pairs.Find(key) != PairTable::kMissing) return;
        WorldShape start = A.shape;
        start.Translate(-motion);
        if (!shapes::SweepOverlap(start, motion, B.shape)) return;
    }
    uint32_t ci = _pairs.Find(key);
    // A contact is recorded in the contact array, in the pair table and in the lists of both
    // colliders; RemoveContactAt undoes all of these together.
    if (ci == PairTable::kMissing) {
        ci = static_cast<uint32_t>(_contacts.size());
        Contact c;
        c.a = a;
        c.b = b;
        c.kind = kind;
        _contacts.push_back(c);
        _pairs.Set(key, ci);
        _proxies[a].contacts.push_back(key);
        _proxies[b].contacts.push_back(key);
    }
    Contact& c = _contacts[ci];
    // Only a new contact found by the sweep gets here. It has no stamp for this step, and the
    // passed flag makes ProcessContact report an enter and an exit together.
    if (!touching) {
        c.passed = true;
        c.foundKind = kind;
        return;
    }
    if (c.stamp == _stamp) return; // already found this step
    c.stamp = _stamp;
    // The kind found now is kept apart from the kind already reported; ProcessContact compares
    // them to notice a collider that became a trigger or back.
    c.foundKind = kind;
    if (kind != PairKind::Collision) return;
    c.normal = sc.normal;
    c.point = sc.point;
    c.depth = sc.depth;
    // Taken before Resolve changes the velocities, so the event carries the speed of the approach.
    c.relativeVelocity = VelocityOf(A) - VelocityOf(B);
    Rigidbody* ra = BodyOf(A.collider);
    Rigidbody* rb = BodyOf(B.collider);
    // A sleeping body wakes when something that moved touches it.
    if (ra && ra->_sleeping && B.moved) ra->WakeUp();
    if (rb && rb->_sleeping && A.moved) rb->WakeUp();
    // Evaluated after the wake-ups above. A contact without an awake dynamic body has nothing to
    // move and isn't given to the solver.
    bool awakeA = IsDynamic(ra) && !ra->_sleeping, awakeB = IsDynamic(rb) && !rb->_sleeping;
    if (awakeA || awakeB) _solverContacts.push_back(ci);
}

// Goes over the contacts one after another and applies each correction at once, so later contacts
// see earlier results and further rounds spread them through a stack. The proxies' own shapes stay
// as synced; the new transform versions bring them up to date at the next sync.
void PhysicsWorld::Resolve(float dt) {
    if (_solverContacts.empty() || dt <= 0.0f) return;
    for (int iteration = 0; iteration < Mathf::Max(solverIterations, 1); ++iteration) {
        for (uint32_t ci : _solverContacts) {
            const Contact& c = _contacts[ci];
            const Proxy& A = _proxies[c.a];
            const Proxy& B = _proxies[c.b];
            Rigidbody* ra = BodyOf(A.collider);
            Rigidbody* rb = BodyOf(B.collider);
            // A sleeping body is treated as immovable here, like a kinematic one.
            bool dynA = IsDynamic(ra) && !ra->_sleeping, dynB = IsDynamic(rb) && !rb->_sleeping;
            if (!dynA && !dynB) continue;
            // Dynamic shapes are rebuilt: earlier corrections moved them.
            WorldShape sa = A.shape, sb = B.shape;
            if (dynA) A.collider->BuildShape(sa);
            if (dynB) B.collider->BuildShape(sb);
            ShapeContact sc;
            if (!shapes::Collide(sa, sb, sc)) continue;
            const Vector3 n = sc.normal;
            // An immovable side has weight zero. The check above leaves at least one dynamic side,
            // so w is above zero.
            float wa = dynA ? InverseMass(ra) : 0.0f;
            float wb = dynB ? InverseMass(rb) : 0.0f;
            float w = wa + wb;
            // A depth of 0.012 gives (0.012 - 0.002) * 0.8 = 0.008 to remove. With masses 1 and 3,
            // the weights 1 and 1/3 move A by 0.006 and B by 0.002.
            float correction = Mathf::Max(sc.depth - kSlop, 0.0f) * kCorrection / w;
            if (correction > 0.0f) {
                if (dynA) {
                    Transform* t = ra->transform();
                    // The normal points from B towards A, so A moves along it and B against it.
                    t->SetPosition(t->position() + MaskLinear(n * (correction * wa), ra->constraints));
                    // The solver's own move must not look like one made by other code, which would
                    // wake the body after it falls asleep.
                    ra->_poseVersion = t->version();
                }
                if (dynB) {
                    Transform* t = rb->transform();
                    t->SetPosition(t->position() - MaskLinear(n * (correction * wb), rb->constraints));
                    rb->_poseVersion = t->version();
                }
            }
            // Awake bodies are read directly because earlier contacts may have changed them; for
            // the others the measured speed counts, so a moving kinematic platform carries its
            // load along.
            Vector3 va = dynA ? ra->velocity : VelocityOf(A);
            Vector3 vb = dynB ? rb->velocity : VelocityOf(B);
            Vector3 rel = va - vb;
            float vn = Vector3::Dot(rel, n);
            // They are already separating along the normal, and an impulse would pull them
            // together.
            if (vn >= 0.0f) continue;
            // Bounce is added in the first round only, or each round would add it again, and only
            // above 1 m/s, so that resting contacts settle.
            float restitution = iteration == 0 && vn < -1.0f ? bounciness : 0.0f;
            // With vn = -3, a bounciness of 0.5 and w = 1, j is 4.5 and the pair parts at 1.5.
            float j = -(1.0f + restitution) * vn / w;
            Vector3 tangent = rel - n * vn;
            float tangentSpeed = tangent.magnitude();
            Vector3 impulse = n * j;
            // Friction can at most stop the sliding and is capped by friction * j. With w = 1,
            // sliding at 2, friction of 0.5 and j = 3, the cap of 1.5 applies and a speed of 0.5
            // remains.
            if (tangentSpeed > 1e-6f)
                impulse -= tangent * (Mathf::Min(tangentSpeed / w, friction * j) / tangentSpeed);
            if (dynA) {
                ra->velocity = MaskLinear(ra->velocity + impulse * wa, ra->constraints);
                ra->_inContact = true;
            }
            if (dynB) {
                rb->velocity = MaskLinear(rb->velocity - impulse * wb, rb->constraints);
                rb->_inContact = true;
            }
        }
    }
    // Contact impulses change only linear velocity, so spin is simply damped while touching: a
    // step of 0.02 s multiplies it by about 0.83. UpdateSleep clears the flag afterwards.
    for (Rigidbody* rb : _bodies)
        if (rb->_inContact) rb->angularVelocity *= 1.0f / (1.0f + kContactSpinDamping * dt);
}

// --- contacts and events ----------------------------------------------------------

void PhysicsWorld::RemoveContactAt(size_t index) {
    // Read first, because the entry may be overwritten below.
    uint64_t key = PairTable::Key(_contacts[index].a, _contacts[index].b);
    for (uint32_t side : {_contacts[index].a, _contacts[index].b}) {
        auto& list = _proxies[side].contacts;
        auto it = std::find(list.begin(), list.end(), key);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    _pairs.Erase(key);
    // The last contact moves into the gap and its table entry follows, so indices don't survive a
    // removal but keys do. When the removed one is last, this is skipped, as Set would put the
    // erased key back.
    if (index + 1 != _contacts.size()) {
        _contacts[index] = _contacts.back();
        _pairs.Set(PairTable::Key(_contacts[index].a, _contacts[index].b), static_cast<uint32_t>(index));
    }
    _contacts.pop_back();
}

// Callers pass the trigger form of an event, and the contact's kind turns it into the collision
// form where needed. The values are copied, as the contact may be gone before delivery.
void PhysicsWorld::Emit(EventType type, const Contact& c) {
    PendingEvent e{
        type, _proxies[c.a].collider, _proxies[c.b].collider, c.normal, c.point, c.relativeVelocity, c.depth};
    bool collision = c.kind == PairKind::Collision;
    switch (type) {
    case EventType::TriggerEnter:
    case EventType::CollisionEnter:
        e.type = collision ? EventType::CollisionEnter : EventType::TriggerEnter;
        _enters.push_back(e);
        break;
    case EventType::TriggerStay:
    case EventType::CollisionStay:
        e.type = collision ? EventType::CollisionStay : EventType::TriggerStay;
        _stays.push_back(e);
        break;
    case EventType::TriggerExit:
    case EventType::CollisionExit:
        e.type = collision ? EventType::CollisionExit : EventType::TriggerExit;
        _exits.push_back(e);
        break;
    }
}

void PhysicsWorld::UpdateContacts() {
    // Only contacts of colliders that moved, changed, or carry a body or a
    // controller can change or report; two resting colliders keep theirs silently.
    const uint32_t stamp = ++_visitStamp;
    // Keys are collected before any contact is processed, because processing can remove contacts
    // and reorder both the array and the lists being walked.
    _visit.clear();
    auto collect = [&](uint32_t proxy) {
        for (uint64_t key : _proxies[proxy].contacts) {
            Contact& c = _contacts[_pairs.Find(key)];
            // A contact is listed with both colliders; the stamp lets it through once.
            if (c.visitStamp == stamp) continue;
            c.visitStamp = stamp;
            _visit.push_back(key);
        }
    };
    for (uint32_t i : _moved)
        collect(i);
    for (uint32_t i : _awake)
        collect(i);
    for (uint64_t key : _visit)
        ProcessContact(_pairs.Find(key));
}

void PhysicsWorld::ProcessContact(uint32_t index) {
    Contact& c = _contacts[index];
    const Proxy& A = _proxies[c.a];
    const Proxy& B = _proxies[c.b];
    bool touched = c.stamp == _stamp;
    if (c.isNew) { // only created when found touching or passed, so both are active
        c.isNew = false;
        c.kind = c.foundKind;
        Emit(EventType::TriggerEnter, c);
        if (c.passed) {
            // Through and out within this step: its exit follows its enter.
            Emit(EventType::TriggerExit, c);
            // Exits are delivered before enters, so this one is moved into the enter list right
            // behind its own enter. Emit is used just to build it.
            _exits.back().passing = true;
            _enters.push_back(_exits.back());
            _exits.pop_back();
            RemoveContactAt(index);
        }
        return;
    }
    // Missing the stamp ends a contact only if one side moved, since otherwise the pair wasn't
    // tested this step. Switched-off colliders and layers that no longer collide end it too.
    bool ends = !A.active || !B.active || (!touched && (A.moved || B.moved)) ||
                (!touched && !LayersCollide(A.object->layer(), B.object->layer()));
    if (ends) {
        Emit(EventType::TriggerExit, c);
        // A sleeper may have lost what it rested on, and gravity acts on it only once it is awake.
        if (c.kind == PairKind::Collision)
            for (const Proxy* p : {&A, &B})
                if (Rigidbody* rb = BodyOf(p->collider); rb && rb->_sleeping) rb->WakeUp();
        RemoveContactAt(index);
        return;
    }
    // Off and on again within the step, or a change between trigger and collision, is reported as
    // an end and a new start.
    bool restart = A.disabled || B.disabled || (touched && c.foundKind != c.kind);
    if (restart) {
        // Sent before the kind is replaced, so the exit matches the enter that was reported
        // earlier.
        Emit(EventType::TriggerExit, c);
        c.kind = c.foundKind;
        Emit(EventType::TriggerEnter, c);
    } else if (c.kind == PairKind::Collision || Awake(A) || Awake(B)) {
        Emit(EventType::TriggerStay, c);
    }
}

// Must follow Resolve: a gravity of 9.81 adds about 0.2 m/s in 0.02 s, above the sleep limit,
// until the contact takes it away again.
void PhysicsWorld::UpdateSleep(float dt) {
    if (dt <= 0.0f) return;
    for (Rigidbody* rb : _bodies) {
        rb->_inContact = false;
        if (rb->isKinematic || rb->_sleeping || !rb->IsAlive()) continue;
        bool still = rb->velocity.sqrMagnitude() < kSleepSpeed * kSleepSpeed &&
                     rb->angularVelocity.sqrMagnitude() < kSleepSpeed * kSleepSpeed;
        // One faster step starts the count again. At 0.02 s per step, sleep comes after about 25
        // still steps.
        rb->_stillTime = still ? rb->_stillTime + dt : 0.0f;
        if (rb->_stillTime >= kSleepDelay) rb->Sleep();
    }
}

void PhysicsWorld::Deliver(std::vector<PendingEvent>& list, size_t index) {
    if (!list[index].a || !list[index].b) return;
    // A copy, because callbacks may blank the entry in the list while this one is still in use.
    const PendingEvent e = list[index];
    bool exit = e.type == EventType::TriggerExit || e.type == EventType::CollisionExit;
    auto side = [&](Collider* self, Collider* other, bool flip) {
        if (!self->IsAlive()) return;
        // Enter and stay need a living partner, but an ordinary exit is delivered even when the
        // partner is being destroyed, so a listener can undo its enter.
        if ((!exit || e.passing) && !other->IsAlive()) return;
        GameObject* go = self->gameObject();
        Rigidbody* rb = BodyOf(self);
        // The object with the rigidbody is told too, unless it is the collider's own object, which
        // would then hear the event twice.
        GameObject* bodyObject = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
        if (e.type == EventType::TriggerEnter || e.type == EventType::TriggerStay ||
            e.type == EventType::TriggerExit) {
            auto call = [&](Component* c) {
                if (e.type == EventType::TriggerEnter)
                    c->OnTriggerEnter(other);
                else if (e.type == EventType::TriggerStay)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            };
            SendTo(go, call);
            SendTo(bodyObject, call);
            return;
        }
        Collision col;
        col.collider = other;
        col.rigidbody = other->IsAlive() ? BodyOf(other) : nullptr;
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        col.thisCollider = self;
        // Stored as A minus B; each side receives the speed of the other one relative to itself.
        col.relativeVelocity = flip ? e.relativeVelocity : -e.relativeVelocity;
        col.point = e.point;
        // Turned so that it points from the other collider towards the receiver.
        col.normal = flip ? -e.normal : e.normal;
        // Overlapping shapes have a negative separation.
        col.separation = -e.depth;
        auto call = [&](Component* c) {
            if (e.type == EventType::CollisionEnter)
                c->OnCollisionEnter(col);
            else if (e.type == EventType::CollisionStay)
                c->OnCollisionStay(col);
            else
                c->OnCollisionExit(col);
        };
        SendTo(go, call);
        SendTo(bodyObject, call);
    };
    side(e.a, e.b, false);
    // The first side's callbacks may have unregistered either collider.
    if (list[index].a && list[index].b) side(e.b, e.a, true);
}

void PhysicsWorld::Dispatch() {
    // Callbacks can't start a step while this is set, so the lists don't grow during the walk.
    // Each list finishes before the next begins: exits, then enters, then stays.
    _dispatching = true;
    for (auto* list : {&_exits, &_enters, &_stays})
        for (size_t i = 0; i < list->size(); ++i)
            Deliver(*list, i);
    _dispatching = false;
    _exits.clear();
    _enters.clear();
    _stays.clear();
}

void PhysicsWorld::Step(float deltaTime) {
    if (_stepping || _dispatching) return; // not from inside a step's own callbacks
    _stepping = true;
    ++_stepCount;
    // One increment makes last step's marks on contacts and bounds out of date.
    ++_stamp;
    // A negative or NaN time counts as zero. Such a step still finds pairs and sends events, but
    // doesn't integrate, resolve or count towards sleep.
    float dt = deltaTime > 0.0f ? deltaTime : 0.0f;

    // Bodies move before the sync, so their colliders are paired at this step's poses.
    MoveBodies(dt);
    SyncAll(); // fills _moved (which queries since the last step may have begun)
    // Drop entries of colliders unregistered since they were listed.
    std::erase_if(_moved, [&](uint32_t i) {
        if (_proxies[i].collider) return false;
        // The slot is free but keeps this flag through resets; if it stayed set, the next collider
        // in it could not be listed.
        _proxies[i].inMovedList = false;
        return true;
    });
    _awake.clear();
    for (uint32_t i : _lively) {
        const Proxy& p = _proxies[i];
        // These stay put but still have stay events to report. Moved ones are left out because
        // UpdateContacts visits them anyway.
        if (!p.moved && p.active && !p.contacts.empty()) _awake.push_back(i);
    }
    // Colliders that stopped moving go back to the grid after a while.
    for (size_t k = _dynamic.size(); k-- > 0;) {
        // Walking backwards suits the swap removal: the entry that fills the gap has been looked
        // at already.
        uint32_t i = _dynamic[k];
        Proxy& p = _proxies[i];
        // A move resets the count in the sync, so the collider returns to the grid at its 31st
        // still step.
        if (p.moved || ++p.restSteps <= kRestSteps) continue;
        RemoveFromBroadphase(i);
        PlaceProxy(i, Place::Grid);
    }
    _solverContacts.clear();
    FindPairs();
    Resolve(dt);
    UpdateContacts();
    UpdateSleep(dt);
    for (uint32_t i : _moved) {
        Proxy& p = _proxies[i];
        // Cleared only now, since pairing, contacts and sleep wake-ups above read these flags.
        p.moved = p.inMovedList = p.jumped = false;
        _sweeps[i] = Vector3{};
    }
    _moved.clear();
    for (Collider* c : _disabled)
        if (c->_proxy >= 0) _proxies[static_cast<size_t>(c->_proxy)].disabled = false;
    _disabled.clear();
    // Its entries are indices into _contacts, which UpdateContacts may have reordered.
    _solverContacts.clear();
    _stepping = false;
    // Delivered when the step's state is settled, so callbacks may move, disable or unregister
    // colliders; those changes belong to the next step.
    Dispatch();
}

// --- queries ------------------------------------------------------------------------

bool PhysicsWorld::AcceptQuery(const Proxy& p, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    // The mask with 31 keeps the shift within the 32 bits. Destroyed colliders are refused here
    // even though they still count for contacts.
    if (!p.active || !((layerMask >> (p.object->layer() & 31)) & 1u) || !p.collider->IsAlive()) return false;
    if (p.isTrigger) {
        bool hit = triggers == QueryTriggerInteraction::Collide ||
                   (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hit) return false;
    }
    return true;
}

// Fills the shared _candidates with slots whose bounds overlap the box; the next query overwrites
// it. The caller still has to test the exact shapes.
void PhysicsWorld::Gather(Vector3 mn, Vector3 mx) {
    _candidates.clear();
    const uint32_t stamp = ++_queryStamp;
    auto visit = [&](uint32_t j) {
        ProxyBounds& q = _bounds[j];
        if (q.queryStamp == stamp) return;
        q.queryStamp = stamp;
        if (AabbOverlap(mn, mx, q.mn, q.mx)) _candidates.push_back(j);
    };
    BroadphaseGrid::Range r = _grid.RangeOf(mn, mx);
    // For a very large box, going through all slots costs less than walking that many cells.
    if (r.cellCount() > kMaxGridCells) {
        for (uint32_t j = 0; j < _proxies.size(); ++j)
            if (_proxies[j].place != Place::None) visit(j);
    } else {
        _grid.ForEach(r, visit);
        for (uint32_t j : _oversized)
            visit(j);
        for (uint32_t j : _dynamic)
            visit(j);
    }
    // Orders results by slot, not by the order in which cells and lists were visited.
    std::sort(_candidates.begin(), _candidates.end());
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    // Directions are expected to be of unit length. Zero and anything shorter than about 0.71
    // finds nothing.
    if (ray.direction.sqrMagnitude() < 0.5f) return false;
    SyncColliders();
    Vector3 inv{1.0f / ray.direction.x, 1.0f / ray.direction.y, 1.0f / ray.direction.z};
    // Shrinks with each hit, so boxes further away are dismissed before the exact test.
    float best = maxDistance;
    bool found = false;
    for (size_t i = 0; i < _hot.size(); ++i) {
        if (!_hot[i].active || !RayAabb(ray.origin, inv, _bounds[i].mn, _bounds[i].mx, best)) continue;
        const Proxy& p = _proxies[i];
        if (!AcceptQuery(p, layerMask, triggers)) continue;
        float d;
        Vector3 n;
        if (!shapes::Raycast(p.shape, ray.origin, ray.direction, best, d, n)) continue;
        // At equal distance the lower slot is kept.
        if (found && d >= best) continue;
        best = d;
        found = true;
        // The caller's hit is written only on a find and stays untouched when the result is false.
        hit.distance = d;
        hit.normal = n;
        hit.point = ray.GetPoint(d);
        hit.collider = p.collider;
    }
    return found;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (ray.direction.sqrMagnitude() < 0.5f) return 0;
    SyncColliders();
    Vector3 inv{1.0f / ray.direction.x, 1.0f / ray.direction.y, 1.0f / ray.direction.z};
    for (size_t i = 0; i < _hot.size(); ++i) {
        if (!_hot[i].active || !RayAabb(ray.origin, inv, _bounds[i].mn, _bounds[i].mx, maxDistance)) continue;
        const Proxy& p = _proxies[i];
        if (!AcceptQuery(p, layerMask, triggers)) continue;
        RaycastHit h;
        if (!shapes::Raycast(p.shape, ray.origin, ray.direction, maxDistance, h.distance, h.normal)) continue;
        h.point = ray.GetPoint(h.distance);
        h.collider = p.collider;
        results.push_back(h);
    }
    // The stable sort leaves hits at the same distance in slot order.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return static_cast<int>(results.size());
}

// Serves the overlap and the check queries: with a list it gathers all matches, and with null it
// stops at the first, so the count is then 0 or 1.
int PhysicsWorld::OverlapShape(const WorldShape& shape, std::vector<Collider*>* results, uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
    if (results) results->clear();
    SyncColliders();
    Vector3 mn, mx;
    shape.Aabb(mn, mx);
    Gather(mn, mx);
    int count = 0;
    for (uint32_t j : _candidates) {
        const Proxy& q = _proxies[j];
        if (!AcceptQuery(q, layerMask, triggers) || !shapes::Overlap(shape, q.shape)) continue;
        ++count;
        if (!results) return count;
        results->push_back(q.collider);
    }
    return count;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapShape(WorldShape::Sphere(center, radius), &results, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                             Quaternion orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapShape(WorldShape::Box(center, orientation, halfExtents), &results, layerMask, triggers);
}

int PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                 std::vector<Collider*>& results, uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    return OverlapShape(WorldShape::Capsule(point0, point1, radius), &results, layerMask, triggers);
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
    return OverlapShape(WorldShape::Sphere(center, radius), nullptr, layerMask, triggers) > 0;
}

bool PhysicsWorld::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    return OverlapShape(WorldShape::Box(center, orientation, halfExtents), nullptr, layerMask, triggers) > 0;
}

} // namespace engine
