#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

/// Next id for a GPU-backed resource; never reused, so a stale cache entry cannot alias a new resource.
inline uint64_t nextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace engine
