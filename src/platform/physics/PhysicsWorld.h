#pragma once
// The physics of one world: colliders, layers, rigid bodies, contacts and
// queries. It steps once per frame in FramePhase::Physics with Time::deltaTime:
// apply MovePosition/MoveRotation, integrate dynamic bodies, bring every
// collider to its transform's pose (only moved ones cost work), find pairs,
// push dynamic bodies out of what they touch, then deliver the step's contact
// callbacks. With timeScale 0 bodies stand still but colliders moved by code
// still enter, stay in and leave triggers.
//
// Trigger contacts of continuous colliders (Collider::SetContinuous) are swept:
// one that moved since the last step is tested along the straight way of its
// shape's centre (at its new orientation), so however long the frame, crossing
// a trigger is never missed; it pairs with another mover by their relative
// move. One that passes a trigger entirely within a step gets OnTriggerEnter
// and then OnTriggerExit in that step. A move longer than sweepMaxDistance, a
// collider's first pose after it was added or enabled, and a move marked with
// Collider::SkipSweep are placements: only the new pose is tested, against
// the other's new pose (what was just placed or enabled was not there along the
// other's way).
//
// Broad phase: resting colliders sit in a hashed uniform grid; a collider that
// moves joins a dynamic list, swept along z against the other moving ones and
// checked against the grid cells it covers (cached while it stays in the same
// cells), and goes back to the grid after half a second at rest. Colliders too
// large for the grid are kept in a list that everything checks.
//
// Contacts:
//  - Trigger pair: two overlapping colliders, at least one a trigger, whose
//    layers collide. Neither needs a rigidbody. OnTriggerEnter on the first step
//    they overlap, OnTriggerExit on the first step they no longer do, and
//    OnTriggerStay on every step between while one of them has a rigidbody, is
//    a character controller or moved that step: two colliders that both rest
//    (no body, not moved by code) keep their contact silently, so scenery
//    overlapping scenery costs nothing per step.
//  - Collision pair: two overlapping non-trigger colliders whose layers collide,
//    at least one with a rigidbody (detectCollisions on), not both kinematic.
//    OnCollisionEnter/Stay/Exit; dynamic bodies are pushed apart.
//  - Colliders of the same object or of the same rigidbody never pair.
//  - Callbacks go to every live component (enabled or not) of both objects, and
//    of the attached rigidbody's object when that is a parent; never to an
//    inactive or destroyed object. Order: exits, then enters (a pass within one
//    step: its enter, then its exit), then stays.
//  - Disabling a collider, its component or its object ends its contacts at
//    the next step with an exit (not delivered to an inactive object); it
//    enters again only when re-enabled while overlapping.
//  - Destroying a collider or its object ends its contacts silently: no
//    callback reaches it from the moment Destroy is called, and the other side
//    gets no exit (disable or deactivate it first to have one sent).
//  - Callbacks run after the step; they may destroy objects and enable,
//    disable or add colliders; the next step sees the changes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Ray.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/PairTable.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class PhysicsWorld final : public WorldSystem {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr int LayerCount = 32;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, added when missing.
    static PhysicsWorld& Of(World& world);
    // Physics of World::Current() (added when missing), or nullptr without a world.
    static PhysicsWorld* Current();

    void OnPhase(FramePhase phase) override;
    // One physics step of deltaTime seconds (bodies stand still when it is 0).
    void Step(float deltaTime);
    // Brings every collider to its transform's pose now (queries do this themselves).
    void SyncColliders();

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    float friction = 0.4f;   // Coulomb coefficient of every contact
    float bounciness = 0.0f; // restitution of impacts faster than 1 m/s
    int solverIterations = 4;
    // Longest move of a collider in one step that is swept for trigger contacts;
    // a longer one is a jump (a respawn, an object taken from a pool).
    float sweepMaxDistance = 10.0f;

    // Grid cell edge in metres (default 4); rebuilds the grid.
    void SetCellSize(float metres);
    float cellSize() const { return _grid.cellSize(); }

    // --- layers: names set by the game, and which pairs of layers collide ---
    void SetLayerName(int layer, std::string name);
    const std::string& LayerToName(int layer) const; // "" when unnamed or out of range
    int NameToLayer(std::string_view name) const;    // -1 when unknown
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Bit j set when layer collides with layer j.
    uint32_t LayerCollisionMask(int layer) const;

    // --- queries (layerMask bit i selects layer i) ---
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 uint32_t layerMask = AllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first; returns the count.
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                   uint32_t layerMask = AllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the shape, in a fixed order; results is cleared first.
    int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                   Quaternion orientation = Quaternion::identity(), uint32_t layerMask = AllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::vector<Collider*>& results,
                       uint32_t layerMask = AllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                  uint32_t layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- statistics ---
    int colliderCount() const; // enabled colliders as of the last sync
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    int64_t stepCount() const { return _stepCount; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    enum class PairKind : uint8_t { None, Trigger, Collision };
    enum class EventType : uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };

    // Where a proxy sits in the broad phase: resting ones in the grid, moving ones
    // in the dynamic list (swept along z each step), huge ones in their own list.
    enum class Place : uint8_t { None, Grid, Oversized, Dynamic };
    struct Proxy {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        GameObject* object = nullptr;
        bool isTrigger = false;
        bool isController = false;
        bool hasBody = false; // a rigidbody was attached when last resolved
        bool active = false;  // enabled at the last sync (mirrors ProxyHot::active)
        bool moved = false;   // since the last step: pairs must be re-tested
        bool inMovedList = false;
        bool lively = false; // has a body or is a controller: listed in _lively
        uint32_t livelySlot = 0;
        bool disabled = false; // disabled since the last step: contacts restart
        bool fresh = true;     // not yet placed since it was registered
        Place place = Place::None;
        bool jumped = false;            // placed anew or moved too far since the last step: not swept
        uint16_t restSteps = 0;         // steps without moving while in the dynamic list
        uint32_t slot = 0;              // index in _oversized or _dynamic
        BroadphaseGrid::Range range;    // cells of the bounds over the way since the last step
        Vector3 sweptMn, sweptMx;       // those bounds, as of the last sync
        std::vector<uint64_t> contacts; // pair keys of this collider's contacts
        // The grid's items around a moving collider, valid while its range and the grid are unchanged.
        std::vector<uint32_t> near;
        BroadphaseGrid::Range nearRange;
        uint64_t nearEpoch = ~uint64_t{0};
        WorldShape shape;
    };
    // What the per-step scan polls, kept apart and small: only moved or changed
    // colliders are looked at further.
    struct ProxyHot {
        Transform* transform = nullptr;
        uint32_t version = 0;
        bool enabled = false; // between the collider's OnEnable and OnDisable
        bool active = false;  // enabled at the last sync
        bool dirty = true;    // shape must be rebuilt
    };
    // World bounds of each proxy, kept apart and small for the broad phase's visits.
    struct ProxyBounds {
        Vector3 mn;
        uint32_t queryStamp = 0;
        Vector3 mx;
        uint32_t movedMark = 0; // the step's stamp while the proxy is among the moved
    };
    struct Contact {
        uint32_t a = 0, b = 0; // proxy indices, a < b
        uint32_t stamp = 0;    // step in which the pair was last found touching
        uint32_t visitStamp = 0;
        PairKind kind = PairKind::None;
        PairKind foundKind = PairKind::None;
        bool isNew = true;
        bool passed = false; // met only along the way within this step: enters and exits at once
        Vector3 normal, point, relativeVelocity; // normal from b towards a; velocity of a minus b
        float depth = 0.0f;
    };
    struct PendingEvent {
        EventType type;
        Collider* a;
        Collider* b;
        Vector3 normal, point, relativeVelocity;
        float depth;
        bool passing = false; // the exit of a pass, delivered with the enters
    };

    // Collider and body registration (Collider / Rigidbody call these).
    void Register(Collider* c);
    void Unregister(Collider* c);
    void NoteDisabled(Collider* c);
    void MarkDirty(Collider* c);
    void MarkMoved(Collider* c);
    void SkipSweep(Collider* c);
    // Re-resolves the attached body of every collider under root (a body came or went).
    void RefreshBodyColliders(Transform* root);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);

    void SyncProxy(uint32_t index);
    void Prefetch(uint32_t index) const;
    void UpdateBroadphase(uint32_t index, bool moving);
    void PlaceProxy(uint32_t index, Place place);
    void RemoveFromBroadphase(uint32_t index);
    void SortDynamic();
    void MoveBodies(float dt);
    void FindPairs();
    void TestPair(uint32_t i, uint32_t j);
    // The bounds of a proxy over its way since the last step.
    void SweptBounds(uint32_t index, Vector3& mn, Vector3& mx) const;
    // Whether the bounds of i and j meet along their moves relative to each other.
    bool BoundsMeetOnTheWay(uint32_t i, uint32_t j) const;
    PairKind Classify(const Proxy& a, const Proxy& b) const;
    void Resolve(float dt);
    void UpdateContacts();
    void UpdateSleep(float dt);
    void Dispatch();
    void Deliver(std::vector<PendingEvent>& list, size_t index);
    void RemoveContactAt(size_t index);
    void ProcessContact(uint32_t index);
    void ResetProxy(uint32_t index);
    void SetMoved(uint32_t index);
    void UpdateLively(uint32_t index);
    void SyncAll();
    void Emit(EventType type, const Contact& c);
    Vector3 VelocityOf(const Proxy& p) const;
    static Rigidbody* BodyOf(const Collider* c);
    static bool IsDynamic(const Rigidbody* rb);
    // Whether a trigger contact of this collider reports stays: it has a body, is a
    // character controller, or moved this step.
    static bool Awake(const Proxy& p);
    bool LayersCollide(int a, int b) const {
        return (_layerMasks[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
    }
    bool AcceptQuery(const Proxy& p, uint32_t layerMask, QueryTriggerInteraction triggers) const;
    // Candidates whose bounds touch [mn, mx] (deduplicated) into _candidates.
    void Gather(Vector3 mn, Vector3 mx);
    int OverlapShape(const WorldShape& shape, std::vector<Collider*>* results, uint32_t layerMask,
                     QueryTriggerInteraction triggers);

    World& _world;
    std::vector<Proxy> _proxies;
    std::vector<ProxyBounds> _bounds; // parallel to _proxies
    std::vector<ProxyHot> _hot;       // parallel to _proxies
    // Parallel to _proxies: how far each shape's centre moved since the last step
    // (zero for a jump).
    std::vector<Vector3> _sweeps;
    std::vector<uint32_t> _lively; // proxies with a body or a controller
    std::vector<uint32_t> _freeProxies;
    std::vector<uint32_t> _oversized;
    std::vector<uint32_t> _dynamic; // kept sorted by bounds.mn.z between steps
    std::vector<uint32_t> _moved;
    std::vector<uint32_t> _awake; // proxies with a body or a controller that have contacts
    std::vector<uint64_t> _visit;
    std::vector<uint32_t> _candidates;
    std::vector<Collider*> _disabled;
    BroadphaseGrid _grid;
    std::vector<Contact> _contacts;
    PairTable _pairs;
    std::vector<uint32_t> _solverContacts;
    std::vector<Rigidbody*> _bodies;
    std::vector<PendingEvent> _exits, _enters, _stays;
    std::array<std::string, LayerCount> _layerNames;
    std::array<uint32_t, LayerCount> _layerMasks;
    uint32_t _stamp = 0;
    uint32_t _queryStamp = 0;
    uint32_t _visitStamp = 0;
    int64_t _stepCount = 0;
    bool _stepping = false;
    bool _dispatching = false;
};

} // namespace engine
