#pragma once
#include "platform/core/ObjectId.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;

/// While Instantiate copies a template, maps each template object's id to the id
/// reserved for its copy. Copy constructors of objects and handles consult it, so
/// a reference inside the template lands on the copy and one outside stays put.
class CloneContext {
public:
    /// The context of the copy in progress, or nullptr outside Instantiate.
    static CloneContext* active();

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    /// Records that `original` is copied into `copy`.
    void add(ObjectId original, ObjectId copy) { map_[key(original)] = copy; }
    /// The copy's id for an id inside the template; other ids unchanged.
    ObjectId remap(ObjectId id) const {
        auto it = map_.find(key(id));
        return it == map_.end() ? id : it->second;
    }
    /// True when the id belongs to the template being copied.
    bool contains(ObjectId id) const { return map_.count(key(id)) != 0; }
    /// Queues copying the fields of `original` onto `copy` until the whole tree exists, so that
    /// setters see every object and component their references point at.
    void copyFieldsLater(const Component& original, Component& copy) { fieldCopies_.emplace_back(&original, &copy); }
    /// The queued field copies, in the order queued (the template's depth-first order).
    const std::vector<std::pair<const Component*, Component*>>& fieldCopies() const { return fieldCopies_; }

private:
    static uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::unordered_map<uint64_t, ObjectId> map_;
    std::vector<std::pair<const Component*, Component*>> fieldCopies_;
    CloneContext* previous_;
};

} // namespace engine
