#pragma once
// The list a walk visits, copied before the walk starts, so that hooks run by the walk may
// re-parent, reorder, create or switch off anything without shortening it. Snapshots nest (a
// hook may start another walk) and share one buffer per element type, so once that buffer has
// grown a walk allocates nothing. Push everything first, then run hooks: an inner snapshot lives
// above this one in the buffer until it ends.
#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class Snapshot {
public:
    Snapshot() : buffer_(shared()), base_(buffer_.size()) {}
    ~Snapshot() { buffer_.resize(base_); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    void push(const T& item) {
        assert(buffer_.size() == base_ + count_ && "push into a snapshot after a nested one began");
        buffer_.push_back(item);
        ++count_;
    }
    size_t size() const { return count_; }
    /// By index, never by reference kept across a hook: a nested snapshot may move the buffer.
    T& operator[](size_t index) { return buffer_[base_ + index]; }

private:
    static std::vector<T>& shared() {
        thread_local std::vector<T> buffer;
        return buffer;
    }
    std::vector<T>& buffer_;
    size_t base_;
    size_t count_ = 0;
};

} // namespace engine
