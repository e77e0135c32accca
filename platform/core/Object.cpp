/*
 * Ties an object's lifetime to a table slot: construction takes one, destruction releases it, and
 * copying inside a CloneContext uses the slot mapped to the original.
 */
#include "platform/core/Object.h"

#include "platform/core/CloneContext.h"
#include "platform/core/ObjectTable.h"

namespace engine {

Object::Object() : id_(ObjectTable::instance().allocate(this)) {}

Object::Object(const Object& other) {
    CloneContext* clone = CloneContext::active();
    if (clone && clone->contains(other.id_)) {
        id_ = clone->remap(other.id_);
        ObjectTable::instance().bind(id_, this);
    } else {
        id_ = ObjectTable::instance().allocate(this);
    }
}

// Releasing first retires the old id, so handles holding it stop matching.
void Object::rebindId(ObjectId reserved) {
    ObjectTable::instance().release(id_);
    id_ = reserved;
    ObjectTable::instance().bind(id_, this);
}

Object::~Object() { ObjectTable::instance().release(id_); }

} // namespace engine
