/*
 * Maps actions to names and back through one table indexed by enum value, so the enum and the
 * table must change together.
 */
#include "platform/input/Action.h"

#include <array>

namespace engine {
namespace {

// In enum order.
constexpr std::array<std::string_view, kActionCount> kNames{
    "throttle", "brake", "nitro", "leanLeft", "leanRight", "jump", "back",
};

} // namespace

std::optional<Action> actionFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<Action>(i);
    }
    return std::nullopt;
}

std::string_view actionName(Action action) {
    auto i = static_cast<size_t>(action);
    // Action::Count and other out-of-range values give an empty name.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

} // namespace engine
