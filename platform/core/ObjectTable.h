#pragma once
#include "platform/core/ObjectId.h"

#include <cstddef>
#include <vector>

namespace engine {

class Object;

/// Slot table behind every handle: maps ids to live objects in O(1).
/// Main thread only, like all scene code.
class ObjectTable {
public:
    /// The process-wide table.
    static ObjectTable& instance();

    /// Takes a slot for a new object (the one named by allocateNextInto, when there is one).
    ObjectId allocate(Object* object);
    /// Makes the next allocate() fill this reserved slot: Instantiate constructs a copy straight
    /// onto the slot handles into the template were mapped to (an object's table slot is taken
    /// by its Object base, before anything else of it is constructed).
    void allocateNextInto(ObjectId reserved) { next_ = reserved; }
    /// Takes a slot whose object is constructed later (see bind); used by Instantiate.
    ObjectId reserve();
    /// Fills a reserved slot.
    void bind(ObjectId id, Object* object);
    /// Frees the slot: every handle to it reads as empty from now on.
    void release(ObjectId id);
    /// The live object of an id, or nullptr.
    Object* lookup(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Number of slots holding a live or reserved object (tests).
    size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool used = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    ObjectId next_;
};

} // namespace engine
