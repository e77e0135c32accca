#pragma once
#include <cstdint>

namespace engine {

/// Identity of a live engine object: a slot in the object table plus the slot's
/// generation, so a handle to a destroyed object never finds its successor.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 means "no object"

    bool valid() const { return generation != 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

} // namespace engine
