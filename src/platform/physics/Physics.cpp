/*
 * Forwards physics settings and queries to the PhysicsWorld that world() returns. Each call looks
 * the world up again and has an answer for when there is none: settings read as defaults, writes
 * are dropped, and queries report nothing found. Callers therefore need no check of their own, but
 * a setting written without a world is not remembered.
 */
#include "platform/physics/Physics.h"

namespace engine {

namespace {
// Reported by gravity() while there is no world; changing it does not alter a world's own gravity.
constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = world();
    return w ? w->gravity : kDefaultGravity;
}

void Physics::SetGravity(Vector3 gravity) {
    // Without a world the value is lost, and gravity() goes on returning the default.
    if (PhysicsWorld* w = world()) w->gravity = gravity;
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = world();
    // With no world, triggers are reported as included in queries.
    return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = world()) w->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = world()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = world();
    // With no world, no pair of layers counts as ignored.
    return w ? w->GetIgnoreLayerCollision(layer1, layer2) : false;
}

void Physics::SyncTransforms() {
    // Takes in transform changes on demand, the same sync CharacterController::Move runs before it
    // reads proxies.
    if (PhysicsWorld* w = world()) w->SyncColliders();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    // With no world the test short-circuits to false and hit is left as it was.
    return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Needed only to call the full overload; the details are thrown away.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Wrapping the arguments in a Ray sends both forms down the same path.
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                        uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world lookup, so a reused vector holds no old hits even when the result
    // is 0 for lack of a world.
    results.clear();
    PhysicsWorld* w = world();
    return w ? w->RaycastAll(ray, results, maxDistance, layerMask, triggers) : 0;
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    // Colliders from an earlier query must not survive here, as the caller may loop over the
    // vector without looking at the count.
    results.clear();
    PhysicsWorld* w = world();
    return w ? w->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                        Quaternion orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorld* w = world();
    // The orientation goes after results here, unlike in CheckBox, where it follows the half
    // extents directly.
    return w ? w->OverlapBox(center, halfExtents, results, orientation, layerMask, triggers) : 0;
}

int Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::vector<Collider*>& results,
                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorld* w = world();
    return w ? w->OverlapCapsule(point0, point1, radius, results, layerMask, triggers) : 0;
}

bool Physics::CheckSphere(Vector3 center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    // A yes or no answer needs no result vector; with no world it is false, matching a count of 0
    // from OverlapSphere.
    return w && w->CheckSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    return w && w->CheckBox(center, halfExtents, orientation, layerMask, triggers);
}

} // namespace engine
