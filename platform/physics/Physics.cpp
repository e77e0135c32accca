/*
 * Answers rays, sphere sweeps, overlaps and world settings by forwarding them to the one running
 * physics system. A query first rejects non-finite input, then fetches the world, which brings
 * pending collider changes up to date, and converts its vectors to Bullet's types. The results
 * come back as a Bullet object plus a child index, and are turned into the collider that was hit.
 * The trigger default is the one piece of state kept here; layers and gravity live in the system.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Shared by the whole process and kept outside the physics system, so the setting survives when
// one system is destroyed and another is made.
bool g_queriesHitTriggers = true;

// An explicit choice in the query wins over the global flag; the flag counts just for UseGlobal,
// and any value other than these two leaves triggers out.
bool hitsTriggers(QueryTriggerInteraction t) {
    return t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && g_queriesHitTriggers);
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Queries see colliders made earlier in this frame; nullptr (and logged) when no physics system runs.
PhysicsWorld* queryWorld(const char* what) {
    // Asked several times a frame (the camera's rays, the wheels'): the name for the log is only
    // put together when there is something to log.
    PhysicsSystem* s = PhysicsSystem::existing();
    // Reached when no system exists, so this call is made for its error message; it normally
    // returns nullptr too.
    if (!s) s = PhysicsSystem::required(std::string("Physics::") + what);
    if (!s) return nullptr;
    // Applies pending registrations before the world is handed out. During a physics step this
    // does nothing, so a query made then sees the world as it stood when the step began to run.
    s->syncNow();
    return &s->world();
}

// A body made of several colliders is one Bullet object, so the child index picks which of them
// was hit.
RaycastHit toHit(const PhysicsWorld::Hit& h) {
    RaycastHit out;
    out.point = fromBt(h.point);
    out.normal = fromBt(h.normal);
    out.distance = h.distance;
    out.collider = h.object->colliderAt(h.child);
    return out;
}

// Returns true when the query must be dropped. One NaN or infinite component is enough.
bool badQuery(const Vector3& origin, const Vector3& direction, const char* what) {
    if (finite(origin) && finite(direction)) return false;
    Log::warn("Physics: ", what, " with an origin or direction that is not finite; no hit");
    return true;
}

} // namespace

bool Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, "raycast")) return false;
    PhysicsWorld* world = queryWorld("raycast");
    PhysicsWorld::Hit h;
    // On a miss or without a world, `hit` keeps whatever the caller had in it; it is written on
    // success alone.
    if (!world || !world->raycast(toBt(origin), toBt(direction), maxDistance, layerMask, hitsTriggers(triggers), h))
        return false;
    hit = toHit(h);
    return true;
}

bool Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, "raycastAll")) return {};
    PhysicsWorld* world = queryWorld("raycastAll");
    if (!world) return {};
    std::vector<RaycastHit> out;
    for (const auto& h :
         world->raycastAll(toBt(origin), toBt(direction), maxDistance, layerMask, hitsTriggers(triggers)))
        out.push_back(toHit(h));
    return out;
}

bool Physics::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, "sphereCast")) return false;
    PhysicsWorld* world = queryWorld("sphereCast");
    PhysicsWorld::Hit h;
    if (!world || !world->sphereCast(toBt(origin), radius, toBt(direction), maxDistance, layerMask,
                                 hitsTriggers(triggers), nullptr, h))
        return false;
    hit = toHit(h);
    return true;
}

std::vector<Collider*> Physics::overlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // An overlap has no direction, so a zero vector, which is finite, fills that place and just
    // the centre is really tested.
    if (badQuery(centre, Vector3::zero(), "overlapSphere")) return {};
    PhysicsWorld* world = queryWorld("overlapSphere");
    if (!world) return {};
    std::vector<Collider*> out;
    for (const auto& h : world->overlapSphere(toBt(centre), radius, layerMask, hitsTriggers(triggers))) {
        Collider* c = h.object->colliderAt(h.child);
        // A compound body may report several children of the same collider in a row. Comparing
        // with the last entry merges such neighbours: hits A, A, B give A, B. Hits that resolve to
        // no collider are dropped.
        if (c && (out.empty() || out.back() != c)) out.push_back(c);
    }
    return out;
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = PhysicsSystem::required("Physics::ignoreLayerCollision")) s->layers().ignore(layerA, layerB, ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsSystem* s = PhysicsSystem::required("Physics::getIgnoreLayerCollision");
    // Without a system the answer is false, meaning the layers do collide.
    return s && !s->layers().collides(layerA, layerB);
}

Vector3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::required("Physics::gravity");
    // The fallback equals the documented default, so callers get a usable value even with no
    // system running.
    return s ? s->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::setGravity(const Vector3& g) {
    if (PhysicsSystem* s = PhysicsSystem::required("Physics::setGravity")) s->setGravity(g);
}
bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }

} // namespace engine
