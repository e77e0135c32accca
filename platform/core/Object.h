#pragma once
#include "platform/core/ObjectId.h"

#include <string>

namespace engine {

/// Base of everything a handle can point at: game objects and components.
/// Each object holds one slot in the object table for its whole life.
class Object {
public:
    Object();
    /// A copy takes the slot Instantiate reserved for it, or a fresh one.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// This object's identity; handles store it.
    ObjectId id() const { return id_; }
    /// Moves this object onto a slot reserved earlier (Instantiate only).
    void rebindId(ObjectId reserved);

private:
    ObjectId id_;
};

} // namespace engine
