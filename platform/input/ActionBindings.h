#pragma once
// Which keys, controller buttons and controller axes drive each Action, and the
// dead zones of the analog axes. A player edits them in the data folder's
// bindings.json (format in docs/bindings.md); whatever in it is bad is
// named in one log line (file and JSON path) and gets the default, the rest loads.
#include "platform/input/Action.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One side of a controller axis: "LeftX-" is the stick pushed left, "LeftTrigger" the trigger pulled.
struct AxisBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    bool negative = false; // reads the axis below zero (sticks only)
    friend bool operator==(const AxisBinding&, const AxisBinding&) = default;

    /// "LeftX+", "LeftY-", "RightTrigger"; empty for a bad name (a stick without side, a trigger with one).
    static std::optional<AxisBinding> fromName(std::string_view name);
    std::string name() const;
};

/// Everything bound to one action; any of them drives it.
struct ActionBinding {
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
    std::vector<AxisBinding> axes;
    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

/// Deflection (0..1) an axis must pass before it counts; past it the value ramps from 0 again.
struct DeadZones {
    float stick = 0.2f;
    float trigger = 0.1f;
    friend bool operator==(const DeadZones&, const DeadZones&) = default;
};

class ActionBindings {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFileName = "bindings.json";

    std::array<ActionBinding, kActionCount> actions;
    DeadZones deadZones;

    /// The ride's keys (Space/Up throttle, S/Down brake, A/Left and D/Right lean, Left Shift nitro,
    /// W jump, Escape back) and a controller's (triggers, left stick, A, X or right shoulder, B or Back).
    static ActionBindings defaults();
    /// Reads a bindings document; `source` names it in messages. Bad parts get the defaults.
    static ActionBindings fromJson(const nlohmann::json& document, const std::string& source);
    /// The document fromJson reads, with the format version.
    nlohmann::json toJson() const;
    /// Reads `folder`/bindings.json; writes the defaults there first when the file is missing.
    /// A file that is not JSON is kept as it is (the player may mend it) and the defaults apply.
    static ActionBindings loadOrCreate(const std::filesystem::path& folder);

    /// The binding of one action.
    const ActionBinding& of(Action action) const { return actions[static_cast<size_t>(action)]; }
    ActionBinding& of(Action action) { return actions[static_cast<size_t>(action)]; }

    friend bool operator==(const ActionBindings&, const ActionBindings&) = default;
};

} // namespace engine
