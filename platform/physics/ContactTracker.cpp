#include "platform/physics/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

enum class Phase { Enter, Stay, Exit };

// The components that hear about a collider's contacts: its own object's, then its body's object's.
std::vector<Ref<Component>> receiversOf(Collider& collider) {
    std::vector<Ref<Component>> out;
    auto add = [&](GameObject* object) {
        if (!object) return;
        for (const auto& c : object->components()) out.emplace_back(c.get());
    };
    add(collider.gameObject());
    Rigidbody* body = collider.attachedRigidbody();
    if (body && body->gameObject() != collider.gameObject()) add(body->gameObject());
    return out;
}

void callTrigger(Component& c, Phase phase, Collider& other) {
    switch (phase) {
    case Phase::Enter: c.onTriggerEnter(other); break;
    case Phase::Stay: c.onTriggerStay(other); break;
    case Phase::Exit: c.onTriggerExit(other); break;
    }
}

void callCollision(Component& c, Phase phase, const Collision& collision) {
    switch (phase) {
    case Phase::Enter: c.onCollisionEnter(collision); break;
    case Phase::Stay: c.onCollisionStay(collision); break;
    case Phase::Exit: c.onCollisionExit(collision); break;
    }
}

// Calls every live receiver of `self`; each is checked again just before its call.
void deliver(const Ref<Collider>& self, const Ref<Collider>& other, Phase phase, bool trigger,
             const Collision* collision) {
    if (!self || !other) return;
    for (const Ref<Component>& receiver : receiversOf(*self)) {
        if (!self || !other) return;
        Component* c = receiver.get();
        // An object switched off during these calls hears nothing more, Exits included.
        if (!c || !c->isActiveAndEnabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (trigger) {
            callTrigger(*c, phase, *other);
        } else {
            callCollision(*c, phase, *collision);
        }
    }
}

btVector3 preStepVelocityAt(Collider* collider, const btVector3& point) {
    Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    BodyBinding* b = body ? PhysicsSystemAccess::binding(*body) : nullptr;
    if (!b || !b->body) return btVector3(0, 0, 0);
    const btVector3 rel = point - b->body->getCenterOfMassPosition();
    return b->preStepVelocity + b->preStepAngular.cross(rel);
}

// The collision as seen by side A (flip = false) or side B (flip = true).
Collision describe(Collider& self, Collider& other, const std::vector<const PhysicsWorld::Contact*>& points,
                   bool flip) {
    Collision out;
    out.collider = &other;
    out.rigidbody = other.attachedRigidbody();
    out.gameObject = other.gameObject();
    btVector3 impulse(0, 0, 0);
    for (const PhysicsWorld::Contact* c : points) {
        const btVector3 normal = flip ? -c->normalOnB : c->normalOnB;
        ContactPoint p;
        p.point = fromBt((c->pointA + c->pointB) * 0.5f);
        p.normal = fromBt(normal);
        p.separation = c->distance;
        p.thisCollider = &self;
        p.otherCollider = &other;
        out.contacts.push_back(p);
        impulse += normal * c->impulse;
    }
    out.impulse = fromBt(impulse);
    if (!points.empty()) {
        const btVector3 at = (points.front()->pointA + points.front()->pointB) * 0.5f;
        out.relativeVelocity = fromBt(preStepVelocityAt(&other, at) - preStepVelocityAt(&self, at));
    }
    return out;
}

} // namespace

void ContactTracker::update(const std::vector<PhysicsWorld::Contact>& contacts) {
    struct Group {
        Ref<Collider> a, b;
        std::vector<const PhysicsWorld::Contact*> points;
    };
    std::map<Key, Group> now;
    for (const PhysicsWorld::Contact& c : contacts) {
        Collider* ca = PhysicsWorld::ownerOf(c.a)->colliderAt(c.childA);
        Collider* cb = PhysicsWorld::ownerOf(c.b)->colliderAt(c.childB);
        if (!ca || !cb || ca == cb) continue;
        const uint64_t sa = PhysicsSystemAccess::serial(*ca), sb = PhysicsSystemAccess::serial(*cb);
        const bool swap = sa > sb;
        Group& g = now[swap ? Key{sb, sa} : Key{sa, sb}];
        if (!g.a) {
            g.a = swap ? cb : ca;
            g.b = swap ? ca : cb;
        }
        g.points.push_back(&c);
    }
    // Every key of either step, in order; then the calls, against a snapshot.
    struct Event {
        Phase phase;
        Pair pair;
        const Group* group;
        bool swapped;
    };
    std::vector<Event> events;
    auto old = pairs_.begin();
    for (auto& [key, group] : now) {
        while (old != pairs_.end() && old->first < key) events.push_back({Phase::Exit, old++->second, nullptr, false});
        const bool seen = old != pairs_.end() && old->first == key;
        if (seen) ++old;
        Pair pair{group.a, group.b, group.a->isTrigger() || group.b->isTrigger()};
        const bool swapped = !group.points.empty() && PhysicsWorld::ownerOf(group.points.front()->a)
                                                              ->colliderAt(group.points.front()->childA) != group.a.get();
        events.push_back({seen ? Phase::Stay : Phase::Enter, pair, &group, swapped});
    }
    while (old != pairs_.end()) events.push_back({Phase::Exit, old++->second, nullptr, false});

    pairs_.clear();
    for (auto& [key, group] : now) pairs_[key] = Pair{group.a, group.b, group.a->isTrigger() || group.b->isTrigger()};

    for (const Event& e : events) {
        if (!e.pair.a || !e.pair.b) continue;
        if (e.pair.trigger) {
            deliver(e.pair.a, e.pair.b, e.phase, true, nullptr);
            deliver(e.pair.b, e.pair.a, e.phase, true, nullptr);
            continue;
        }
        static const std::vector<const PhysicsWorld::Contact*> none;
        const auto& points = e.group ? e.group->points : none;
        const Collision forA = describe(*e.pair.a, *e.pair.b, points, e.swapped);
        deliver(e.pair.a, e.pair.b, e.phase, false, &forA);
        if (!e.pair.a || !e.pair.b) continue;
        const Collision forB = describe(*e.pair.b, *e.pair.a, points, !e.swapped);
        deliver(e.pair.b, e.pair.a, e.phase, false, &forB);
    }
}

void ContactTracker::dropCollider(const Collider& collider) {
    const uint64_t serial = PhysicsSystemAccess::serial(collider);
    std::vector<Pair> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == serial || it->first.second == serial) {
            gone.push_back(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pair& p : gone) {
        if (!p.a || !p.b) continue;
        if (p.trigger) {
            deliver(p.a, p.b, Phase::Exit, true, nullptr);
            deliver(p.b, p.a, Phase::Exit, true, nullptr);
        } else {
            const Collision forA = describe(*p.a, *p.b, {}, false);
            deliver(p.a, p.b, Phase::Exit, false, &forA);
            if (!p.a || !p.b) continue;
            const Collision forB = describe(*p.b, *p.a, {}, true);
            deliver(p.b, p.a, Phase::Exit, false, &forB);
        }
    }
}

} // namespace engine
