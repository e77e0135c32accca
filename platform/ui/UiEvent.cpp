/*
 * Keeps listeners in one list of entries and runs them in order, choosing the kind of call by
 * which part of the entry is filled.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void UiEvent::addListener(std::function<void()> fn) {
    entries_.push_back({std::move(fn), {}, {}, {}});
}

void UiEvent::addCall(Component* target, std::string method) {
    entries_.push_back({{}, Ref<Component>(target), std::move(method), {}});
}

void UiEvent::invoke() const {
    const std::vector<Entry> snapshot = entries_;  // a listener may add listeners or destroy this widget
    for (const Entry& entry : snapshot) {
        // A plain function has no target, so it must be handled before the target check, which
        // would skip it.
        if (entry.fn) {
            entry.fn();
            continue;
        }
        Component* target = entry.target.get();
        if (!target) {
            Log::warn("UI listener skipped: its target component is gone",
                      entry.method.empty() ? "" : " (method '" + entry.method + "')");
            continue;
        }
        // An entry without a bound call is looked up by method name at each invoke.
        if (entry.bound) entry.bound(*target);
        else target->callMethod(entry.method);
    }
}

} // namespace engine
