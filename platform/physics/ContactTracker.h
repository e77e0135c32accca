#pragma once
// Internal: turns each step's touching points into Enter / Stay / Exit calls.
// Pairs are keyed by the two colliders' registration serials, so the order of
// delivery is the same in every run; a receiver destroyed or deactivated by an
// earlier call is skipped. Bullet drops the points of two shapes that touch at
// exactly zero distance for a step now and then (a part resting or sliding on a
// box): a pair that loses its points while the two shapes' boxes still touch is
// held for one step without a call, so a bike scraping along the road hears one
// Enter, not an Enter and an Exit every few steps.
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Component;

class ContactTracker {
public:
    /// Compares the step's contacts with the last step's and delivers every call.
    void update(const std::vector<PhysicsWorld::Contact>& contacts);
    /// The collider leaves the world: Exit for each pair it was in, now.
    void dropCollider(const Collider& collider);
    /// Forgets every pair without calls (the world is going away).
    void clear() { pairs_.clear(); }
    /// The buffer the world fills with each step's touching points.
    std::vector<PhysicsWorld::Contact>& points() { return contacts_; }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        bool trigger = false;
        size_t first = 0, count = 0;  // this step's points, in points_
        bool swapped = false;         // the points' side A is the pair's side B
        bool held = false;            // no points this step, kept for one step (see above)
    };
    static bool stillNear(const Pair& pair);
    void deliverPair(const Pair& pair, int phase);

    std::vector<PhysicsWorld::Contact> contacts_;  // this step's points, as the world found them
    std::vector<Pair> pairs_;  // sorted by key: the touching pairs of the last step
    std::vector<Pair> now_;    // scratch: this step's pairs
    std::vector<Pair> gone_;   // scratch: pairs that ended
    std::vector<Pair> held_;   // scratch: pairs without points this step, held
    struct Point {
        Key key;
        const PhysicsWorld::Contact* contact;
        Collider *a, *b;
        bool swapped;
    };
    std::vector<Point> grouped_;                     // scratch: this step's points by pair
    std::vector<std::pair<int, size_t>> events_;     // scratch: the calls of this step, in order
    std::vector<const PhysicsWorld::Contact*> points_;
    struct Scratch {
        std::vector<Ref<Component>> receivers;
        Collision collision;
    };
    std::vector<std::unique_ptr<Scratch>> scratch_;  // one per level of nested delivery
    size_t depth_ = 0;
};

} // namespace engine
