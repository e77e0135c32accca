#pragma once
// One notification of a stand-in SDK: every registered handler runs, in the
// order registered. Registering twice runs a handler twice, as real SDKs do.
#include <functional>
#include <vector>

namespace engine {

template <class... Args> class SdkEvent {
public:
    /// Adds a handler.
    void add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    /// Runs every handler registered when the raise began.
    void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

} // namespace engine
