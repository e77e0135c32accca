#include "platform/physics/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Bindings.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

enum Phase { kEnter, kStay, kExit };

// The components that hear about a collider's contacts: its own object's, then its body's object's.
// The physics components themselves have nothing to hear.
void receiversOf(Collider& collider, std::vector<Ref<Component>>& out) {
    out.clear();
    auto add = [&](GameObject* object) {
        if (!object) return;
        for (const auto& c : object->components()) {
            if (!componentCast<const PhysicsComponent>(c.get())) out.emplace_back(c.get());
        }
    };
    add(collider.gameObject());
    Rigidbody* body = collider.attachedRigidbody();
    if (body && body->gameObject() != collider.gameObject()) add(body->gameObject());
}

void callTrigger(Component& c, int phase, Collider& other, Collider& self) {
    if (phase == kEnter) c.onTriggerEnter(other, self);
    if (phase == kStay) c.onTriggerStay(other, self);
    if (phase == kExit) c.onTriggerExit(other, self);
}

bool isWheelProbe(const Collider& c) { return componentCast<const WheelCollider>(&c) != nullptr; }

void callCollision(Component& c, int phase, const Collision& collision) {
    if (phase == kEnter) c.onCollisionEnter(collision);
    if (phase == kStay) c.onCollisionStay(collision);
    if (phase == kExit) c.onCollisionExit(collision);
}

btVector3 preStepVelocityAt(Collider* collider, const btVector3& point) {
    Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    BodyBinding* b = body ? PhysicsSystemAccess::binding(*body) : nullptr;
    if (!b || !b->body) return btVector3(0, 0, 0);
    const btVector3 rel = point - b->body->getCenterOfMassPosition();
    return b->preStepVelocity + b->preStepAngular.cross(rel);
}

// The collision as seen by `self`; flip when the points' side A is the other collider.
void describe(Collider& self, Collider& other, const PhysicsWorld::Contact* const* points, size_t count, bool flip,
              Collision& out) {
    out.contacts.clear();
    out.relativeVelocity = Vector3::zero();
    out.thisCollider = &self;
    out.collider = &other;
    out.rigidbody = other.attachedRigidbody();
    out.gameObject = other.gameObject();
    out.wheelProbe = isWheelProbe(self) || isWheelProbe(other);
    btVector3 impulse(0, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        const PhysicsWorld::Contact& c = *points[i];
        const btVector3 normal = flip ? -c.normalOnB : c.normalOnB;
        ContactPoint p;
        p.point = fromBt((c.pointA + c.pointB) * 0.5f);
        p.normal = fromBt(normal);
        p.separation = c.distance;
        p.thisCollider = &self;
        p.otherCollider = &other;
        out.contacts.push_back(p);
        impulse += normal * c.impulse;
    }
    out.impulse = fromBt(impulse);
    if (count > 0) {
        const btVector3 at = (points[0]->pointA + points[0]->pointB) * 0.5f;
        out.relativeVelocity = fromBt(preStepVelocityAt(&other, at) - preStepVelocityAt(&self, at));
    }
}

} // namespace

void ContactTracker::deliverPair(const Pair& pair, int phase) {
    const PhysicsWorld::Contact* const* points = phase == kExit ? nullptr : points_.data() + pair.first;
    const size_t count = phase == kExit ? 0 : pair.count;
    // A callback may disable a collider, whose Exits are delivered from in here: each level of
    // that nesting has its own scratch, kept between steps so a step allocates nothing.
    if (scratch_.size() <= depth_) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *scratch_[depth_];
    ++depth_;
    // Side A, then side B; each receiver is checked again just before its call.
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& self = side == 0 ? pair.a : pair.b;
        const Ref<Collider>& other = side == 0 ? pair.b : pair.a;
        if (!self || !other) break;
        // A collider switched off by an earlier call already sent its Exit: nothing more this step.
        if (phase != kExit && (!self->isActiveAndEnabled() || !other->isActiveAndEnabled())) break;
        receiversOf(*self, scratch.receivers);
        if (scratch.receivers.empty()) continue;
        if (!pair.trigger) describe(*self, *other, points, count, (side == 1) != pair.swapped, scratch.collision);
        for (const Ref<Component>& receiver : scratch.receivers) {
            if (!self || !other) break;
            Component* c = receiver.get();
            // An object switched off during these calls hears nothing more, Exits included.
            if (!c || !c->isActiveAndEnabled() || !c->gameObject()->activeInHierarchy()) continue;
            if (pair.trigger) {
                callTrigger(*c, phase, *other, *self);
            } else {
                callCollision(*c, phase, scratch.collision);
            }
        }
    }
    --depth_;
}

void ContactTracker::update(const std::vector<PhysicsWorld::Contact>& contacts) {
    // This step's pairs: points grouped by the two colliders, sorted by their serials.
    std::vector<Point>& grouped = grouped_;
    grouped.clear();
    for (const PhysicsWorld::Contact& c : contacts) {
        const PhysicsObject* oa = PhysicsWorld::ownerOf(c.a);
        const PhysicsObject* ob = PhysicsWorld::ownerOf(c.b);
        if (!oa || !ob) continue;
        Collider* ca = oa->colliderAt(c.childA);
        Collider* cb = ob->colliderAt(c.childB);
        if (!ca || !cb || ca == cb) continue;
        const uint64_t sa = PhysicsSystemAccess::serial(*ca), sb = PhysicsSystemAccess::serial(*cb);
        if (sa <= sb) {
            grouped.push_back({{sa, sb}, &c, ca, cb, false});
        } else {
            grouped.push_back({{sb, sa}, &c, cb, ca, true});
        }
    }
    std::stable_sort(grouped.begin(), grouped.end(), [](const Point& x, const Point& y) { return x.key < y.key; });
    points_.clear();
    now_.clear();
    for (const Point& p : grouped) {
        if (now_.empty() || now_.back().key != p.key) {
            now_.push_back({p.key, p.a, p.b, p.a->isTrigger() || p.b->isTrigger(), points_.size(), 0, p.swapped});
        }
        points_.push_back(p.contact);
        ++now_.back().count;
    }
    // Walk both sorted lists together; deliver against a snapshot (callbacks may change anything).
    // Callbacks only ever change pairs_ (through dropCollider), so now_ and gone_ hold still.
    std::vector<std::pair<int, size_t>>& events = events_;  // (phase, index into now_ or gone_)
    events.clear();
    gone_.clear();
    held_.clear();
    auto end = [&](const Pair& p) {
        if (!p.held && stillNear(p)) {
            held_.push_back(p);
            held_.back().held = true;
            held_.back().count = 0;
            return;
        }
        gone_.push_back(p);
        events.push_back({kExit, gone_.size() - 1});
    };
    auto old = pairs_.begin();
    for (size_t i = 0; i < now_.size(); ++i) {
        while (old != pairs_.end() && old->key < now_[i].key) end(*old++);
        const bool seen = old != pairs_.end() && old->key == now_[i].key;
        if (seen) ++old;
        events.push_back({seen ? kStay : kEnter, i});
    }
    while (old != pairs_.end()) end(*old++);
    pairs_.clear();
    std::merge(now_.begin(), now_.end(), held_.begin(), held_.end(), std::back_inserter(pairs_),
               [](const Pair& x, const Pair& y) { return x.key < y.key; });
    for (const auto& [phase, index] : events) deliverPair(phase == kExit ? gone_[index] : now_[index], phase);
}

bool ContactTracker::stillNear(const Pair& pair) {
    constexpr float kSlack = 0.01f;  // metres: the distance within which points count as touching
    if (!pair.a || !pair.b || !pair.a->isActiveAndEnabled() || !pair.b->isActiveAndEnabled()) return false;
    const Bounds a = pair.a->bounds(), b = pair.b->bounds();
    const Vector3 d = a.center - b.center, reach = a.extents + b.extents;
    return std::fabs(d.x) <= reach.x + kSlack && std::fabs(d.y) <= reach.y + kSlack && std::fabs(d.z) <= reach.z + kSlack;
}

void ContactTracker::dropCollider(const Collider& collider) {
    const uint64_t serial = PhysicsSystemAccess::serial(collider);
    std::vector<Pair> gone;
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.key.first != serial && p.key.second != serial) return false;
        gone.push_back(p);
        return true;
    });
    for (const Pair& p : gone) deliverPair(p, kExit);
}

} // namespace engine
