/*
 * Hands out slots and reuses freed ones, last freed first. Releasing a slot changes its
 * generation, so an id kept from the earlier owner no longer matches, and bind and release ignore
 * it.
 */
#include "platform/core/ObjectTable.h"

namespace engine {

ObjectTable& ObjectTable::instance() {
    static ObjectTable table;
    return table;
}

ObjectId ObjectTable::reserve() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.used = true;
    slot.object = nullptr;
    ++live_;
    return {index, slot.generation};
}

ObjectId ObjectTable::allocate(Object* object) {
    // next_ serves a single allocation: it is cleared before binding, so the following object gets
    // its slot from reserve() again.
    if (next_.valid()) {
        const ObjectId id = next_;
        next_ = {};
        bind(id, object);
        return id;
    }
    ObjectId id = reserve();
    slots_[id.index].object = object;
    return id;
}

void ObjectTable::bind(ObjectId id, Object* object) {
    if (id.index < slots_.size() && slots_[id.index].generation == id.generation) {
        slots_[id.index].object = object;
    }
}

void ObjectTable::release(ObjectId id) {
    if (id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    // A second release of the same id stops here, so an index can't enter free_ twice.
    if (slot.generation != id.generation || !slot.used) return;
    slot.object = nullptr;
    slot.used = false;
    // Skip 0 on wrap-around: generation 0 means "no object".
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    free_.push_back(id.index);
    --live_;
}

} // namespace engine
