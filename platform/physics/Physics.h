#pragma once
// The game's entry to queries and world settings. Directions need not be unit
// length; hits come nearest first. A layer mask has bit n set for layer n.
// Rays and sweeps pass through wheel colliders (they start inside them).
// Everything here needs the physics system an EngineHost makes; without one it
// logs an error and answers as an empty world would.
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Every layer except "Ignore Raycast" (layer 2), as queries use by default.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    /// The nearest hit along the ray within maxDistance metres.
    static bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether anything is hit along the ray.
    static bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hit of a sphere of `radius` swept along the ray.
    static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = 1e6f, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere (wheel colliders included), in the order they entered the world.
    static std::vector<Collider*> overlapSphere(const Vector3& centre, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Turns collisions between two layers off (ignore = true) or back on; takes effect on the next step.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// True when the two layers do not collide.
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    /// World gravity, m/s^2 (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    /// Whether queries hit triggers when they ask for UseGlobal (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
};

} // namespace engine
