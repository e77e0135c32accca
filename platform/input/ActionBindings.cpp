/*
 * Keeps the player's control bindings as JSON and turns them into ActionBindings and back.
 * loadOrCreate writes a default file when there is none; otherwise it parses the file and hands
 * the document to Reader through fromJson. Reader starts from the defaults and overwrites only
 * what it can read, logging a warning with the JSON path of each problem, so a damaged file still
 * yields usable bindings. toJson produces the same structure that Reader accepts, and fileText
 * lays it out for people.
 */
#include "platform/input/ActionBindings.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr float kMaxDeadZone = 0.95f; // past this an axis could never reach full deflection

// Casts 0 to count - 1 to T, so the enum's values must run without gaps from zero.
template <class T> std::string joinNames(size_t count, std::string_view (*name)(T)) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(name(static_cast<T>(i)));
    return out;
}

std::string_view keyNameOf(KeyCode key) { return keyName(key); }

// Walks one document and never rejects it by throwing: each value's type is checked before it is
// converted, and a bad value costs only its own part of the defaults.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    void warn(const std::string& where, const std::string& what) const {
        Log::warn(source_, ": ", where.empty() ? "/" : where, ": ", what);
    }

    ActionBindings read(const Json& document) {
        ActionBindings out = ActionBindings::defaults();
        if (!document.is_object()) {
            warn("", "expected an object with \"version\" and \"actions\"; the default bindings apply");
            return out;
        }
        // A refused version must stop the read before any field is applied, so the result is the
        // untouched defaults and not a mixture.
        if (!versionReadable(document)) return out;
        for (const auto& [field, value] : document.items()) {
            if (field == "version") continue;
            if (field == "deadZones") readDeadZones(value, out.deadZones);
            else if (field == "actions") readActions(value, out);
            else warn("/" + field, "unknown field (expected version, deadZones or actions); ignored");
        }
        if (!document.contains("actions")) warn("/actions", "missing; the default bindings apply");
        return out;
    }

private:
    // Only a version above kFormatVersion is refused. A missing or non-integer one, such as "1" in
    // quotes or 1.0, is warned about and read as the current format, and a lower number is read
    // without a warning.
    bool versionReadable(const Json& document) const {
        const auto it = document.find("version");
        if (it == document.end() || !it->is_number_integer()) {
            warn("/version", "expected the format version, a whole number; read as version " +
                                 std::to_string(ActionBindings::kFormatVersion));
            return true;
        }
        const auto version = it->get<long long>();
        if (version > ActionBindings::kFormatVersion) {
            warn("/version", "format " + std::to_string(version) + " is newer than this game reads (" +
                                 std::to_string(ActionBindings::kFormatVersion) + "); the default bindings apply");
            return false;
        }
        return true;
    }

    void readDeadZones(const Json& value, DeadZones& out) const {
        if (!value.is_object()) return warn("/deadZones", "expected an object with stick and trigger; the defaults apply");
        for (const auto& [field, zone] : value.items()) {
            // The target still holds the default at this point, so the warning below can quote the
            // value that stays in force.
            float* target = field == "stick" ? &out.stick : field == "trigger" ? &out.trigger : nullptr;
            const std::string where = "/deadZones/" + field;
            if (!target) {
                warn(where, "unknown field (expected stick or trigger); ignored");
            } else if (!zone.is_number() || zone.get<double>() < 0 || zone.get<double>() > kMaxDeadZone) {
                warn(where, "expected a number from 0 to " + Log::join(kMaxDeadZone) + "; the default " +
                                Log::join(*target) + " applies");
            } else {
                *target = zone.get<float>();
            }
        }
    }

    void readActions(const Json& value, ActionBindings& out) const {
        if (!value.is_object()) return warn("/actions", "expected an object of actions; the default bindings apply");
        for (const auto& [name, binding] : value.items()) {
            const std::string where = "/actions/" + name;
            const auto action = actionFromName(name);
            if (!action) {
                warn(where, "unknown action (expected one of " + joinNames<Action>(kActionCount, actionName) +
                                "); ignored");
            } else if (!binding.is_object()) {
                warn(where, "expected an object with keys, buttons and axes; the defaults apply");
            } else {
                // Works directly on the action's default binding, so a file that gives only "keys"
                // for an action keeps its default buttons and axes.
                readBinding(binding, where, out.of(*action));
            }
        }
    }

    void readBinding(const Json& value, const std::string& where, ActionBinding& out) const {
        for (const auto& [field, list] : value.items()) {
            const std::string at = where + "/" + field;
            if (field == "keys") {
                readList(list, at, out.keys, "key", [](std::string_view n) { return keyFromName(n); });
            } else if (field == "buttons") {
                readList(list, at, out.buttons, "controller button", gamepadButtonFromName);
            } else if (field == "axes") {
                readList(list, at, out.axes, "controller axis", AxisBinding::fromName);
            } else {
                warn(at, "unknown field (expected keys, buttons or axes); ignored");
            }
        }
    }

    // A list that is not a list keeps the default; a bad name in it is left out.
    template <class T, class Parse>
    void readList(const Json& list, const std::string& where, std::vector<T>& out, const char* what, Parse parse) const {
        if (!list.is_array()) return warn(where, std::string("expected a list of ") + what + " names; the defaults apply");
        // Names gather in a separate list that replaces the default one as a whole; nothing is
        // merged. For throttle, "keys": ["Space"] therefore drops Up, and an empty list, or one
        // with only unknown names, leaves the action without keys.
        std::vector<T> read;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const std::optional<T> parsed = list[i].is_string() ? parse(list[i].get<std::string>()) : std::nullopt;
            if (parsed) read.push_back(*parsed);
            else if (!list[i].is_string()) warn(at, std::string("expected a ") + what + " name; left out");
            else warn(at, std::string("unknown ") + what + " '" + list[i].get<std::string>() + "'" + hint(what) + "; left out");
        }
        out = std::move(read);
    }

    // Picks the advice by the exact `what` text passed in readBinding; any other wording falls
    // through to the advice for keys.
    static std::string hint(std::string_view what) {
        if (what == "controller button") {
            return " (expected one of " + joinNames<GamepadButton>(kGamepadButtonCount, gamepadButtonName) + ")";
        }
        if (what == "controller axis") return " (expected a stick side such as LeftX- or LeftY+, or LeftTrigger, RightTrigger)";
        return " (keys by SDL name: Space, Up, Left Shift, W)";
    }

    // A reference, so the string must outlive the Reader; fromJson uses its Reader within a single
    // expression.
    const std::string& source_;
};

template <class T, class Name> Json names(const std::vector<T>& items, Name name) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(std::string(name(item)));
    return out;
}

// A float as the player would write it (0.2, not 0.20000000298023224).
double shortNumber(float value) {
    // Rounds to three decimals in double: 0.2f times 1000 rounds to 200, and 200 / 1000 prints as
    // 0.2. A finer setting such as 0.1234 is written as 0.123.
    constexpr double kSteps = 1000.0;
    return std::round(static_cast<double>(value) * kSteps) / kSteps;
}

// The file as a player reads it: version first, then one line per action in the game's order.
std::string fileText(const ActionBindings& bindings) {
    // Json objects keep their keys sorted by name, so dumping the document whole would put
    // "actions" before "version". The outer text is assembled by hand, and only the values come
    // from dump(), which takes care of quoting.
    const Json document = bindings.toJson();
    std::string out = "{\n  \"version\": " + document["version"].dump() + ",\n  \"deadZones\": " +
                      document["deadZones"].dump() + ",\n  \"actions\": {\n";
    for (size_t i = 0; i < kActionCount; ++i) {
        const std::string name(actionName(static_cast<Action>(i)));
        const Json& b = document["actions"][name];
        // JSON allows no comma after the last member, so the final action gets only a line break.
        out += "    \"" + name + "\": {\"keys\": " + b["keys"].dump() + ", \"buttons\": " + b["buttons"].dump() +
               ", \"axes\": " + b["axes"].dump() + "}" + (i + 1 < kActionCount ? ",\n" : "\n");
    }
    return out + "  }\n}\n";
}

} // namespace

std::optional<AxisBinding> AxisBinding::fromName(std::string_view name) {
    const bool sided = !name.empty() && (name.back() == '+' || name.back() == '-');
    const auto axis = gamepadAxisFromName(sided ? name.substr(0, name.size() - 1) : name);
    // A stick axis needs a side and a trigger must not have one, so equal flags mean a bad name.
    // "LeftX-" gives the negative half of LeftX, while "LeftX" and "LeftTrigger+" are both
    // refused.
    if (!axis || sided == isTrigger(*axis)) return std::nullopt;
    return AxisBinding{*axis, sided && name.back() == '-'};
}

// The inverse of fromName: the sign is added for sticks only, so the result can be read back.
std::string AxisBinding::name() const {
    std::string out(gamepadAxisName(axis));
    if (!isTrigger(axis)) out += negative ? "-" : "+";
    return out;
}

ActionBindings ActionBindings::defaults() {
    using K = KeyCode;
    using B = GamepadButton;
    using A = GamepadAxis;
    ActionBindings b;
    // Each initializer lists keys, then buttons, then axes, and the flag in an axis entry selects
    // its negative half. The two lean actions share LeftX this way, one taking each side.
    b.of(Action::Throttle) = {{K::Space, K::Up}, {B::DPadUp}, {{A::RightTrigger, false}}};
    b.of(Action::Brake) = {{K::S, K::Down}, {B::DPadDown}, {{A::LeftTrigger, false}}};
    b.of(Action::Nitro) = {{K::LeftShift}, {B::X, B::RightShoulder}, {}};
    b.of(Action::LeanLeft) = {{K::A, K::Left}, {B::DPadLeft}, {{A::LeftX, true}}};
    b.of(Action::LeanRight) = {{K::D, K::Right}, {B::DPadRight}, {{A::LeftX, false}}};
    b.of(Action::Jump) = {{K::W}, {B::A}, {}};
    b.of(Action::Back) = {{K::Escape}, {B::B, B::Back}, {}};
    return b;
}

ActionBindings ActionBindings::fromJson(const nlohmann::json& document, const std::string& source) {
    return Reader(source).read(document);
}

// Walks `actions` by enum value, so the array's index must match the Action order. Every action is
// written, including those with empty lists, and fileText relies on finding all of them.
nlohmann::json ActionBindings::toJson() const {
    Json actionsJson = Json::object();
    for (size_t i = 0; i < kActionCount; ++i) {
        const ActionBinding& b = actions[i];
        actionsJson[std::string(actionName(static_cast<Action>(i)))] = {
            {"keys", names(b.keys, keyNameOf)},
            {"buttons", names(b.buttons, gamepadButtonName)},
            {"axes", names(b.axes, [](const AxisBinding& a) { return a.name(); })},
        };
    }
    return {{"version", kFormatVersion},
            {"deadZones", {{"stick", shortNumber(deadZones.stick)}, {"trigger", shortNumber(deadZones.trigger)}}},
            {"actions", actionsJson}};
}

ActionBindings ActionBindings::loadOrCreate(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    // Any failure on this path only costs the file: the defaults are returned either way, and the
    // next start tries again while the file is still missing.
    if (!std::filesystem::exists(file, ec)) {
        const ActionBindings out = defaults();
        // Written beside and renamed, so a run stopped half-way never leaves half a file.
        const std::filesystem::path partial = file.string() + ".partial";
        {
            // The inner block closes the stream before the rename, so the file is complete and no
            // longer held open when it takes its final name.
            std::ofstream stream(partial, std::ios::trunc);
            stream << fileText(out);
            // A failed open or write leaves the stream in a failed state, so this one test covers
            // them too, for example when the folder does not exist.
            if (!stream.flush()) ec = std::make_error_code(std::errc::io_error);
        }
        // An error kept from exists() also skips the rename, so a file whose state could not be
        // determined is not replaced.
        if (!ec) std::filesystem::rename(partial, file, ec);
        if (ec) {
            std::filesystem::remove(partial, ec);
            Log::warn("input: cannot write the default bindings to ", file.string(), "; they apply without a file");
        }
        return out;
    }
    std::ifstream stream(file);
    std::stringstream text;
    // An empty file leaves the text empty; the parser then refuses it below and the defaults
    // apply.
    if (stream.is_open()) text << stream.rdbuf();
    if (!stream.is_open() || stream.bad()) {
        Log::warn(file.string(), ": cannot read the bindings file; the default bindings apply");
        return defaults();
    }
    try {
        // parse_error derives from Json::exception, so its handler has to come first, or the byte
        // position would never be reported.
        return fromJson(Json::parse(text.str()), file.string());
    } catch (const Json::parse_error& e) {
        Log::warn(file.string(), ": not valid JSON (byte ", e.byte, "); the default bindings apply");
        return defaults();
    } catch (const Json::exception&) {
        // The parser's other refusal: a number such as 1e400 that no double holds.
        Log::warn(file.string(), ": not valid JSON (a number beyond the range of a double); the default bindings apply");
        return defaults();
    }
}

} // namespace engine
