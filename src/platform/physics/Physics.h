#pragma once
// Static access to the physics of the current world (World::Current()), for
// game code: gravity, the layer matrix and the queries. Without a world the
// queries find nothing and gravity reads the default.
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Physics {
public:
    static constexpr uint32_t AllLayers = PhysicsWorld::AllLayers;
    static constexpr uint32_t DefaultRaycastLayers = AllLayers;

    static PhysicsWorld* world() { return PhysicsWorld::Current(); }

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // Whether queries hit triggers when asked with QueryTriggerInteraction::UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Brings every collider to its transform's pose now.
    static void SyncTransforms();

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first; results is cleared first. Returns the count.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results,
                          float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching the shape; results is cleared first. Returns the count.
    static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                          Quaternion orientation = Quaternion::identity(), uint32_t layerMask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsule(Vector3 point0, Vector3 point1, float radius, std::vector<Collider*>& results,
                              uint32_t layerMask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                         uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
