#pragma once
#include "platform/core/CloneContext.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectTable.h"

namespace engine {

/// A checked handle to a game object or component. Reads as empty once its
/// target is destroyed; copied inside Instantiate it follows the copy.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(const Ref& other) : id_(remapped(other.id_)) {}
    template <class U> Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref& operator=(const Ref& other) {
        id_ = remapped(other.id_);
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }

    /// The target, or nullptr when it is gone or was never set.
    T* get() const { return static_cast<T*>(ObjectTable::instance().lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the target.
    void reset() { id_ = {}; }
    /// The stored identity (also of a target that is gone).
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static ObjectId remapped(ObjectId id) {
        CloneContext* clone = CloneContext::active();
        return clone ? clone->remap(id) : id;
    }
    ObjectId id_;
};

} // namespace engine
