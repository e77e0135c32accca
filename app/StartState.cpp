/*
 * Reads and restores the static game values that a recording needs for its replay to start from
 * the same point. One table pairs each name with a getter, a setter and a description of the value
 * it expects; captureStartState() walks it to save, and applyStartState() looks names up in it to
 * restore. The ride clock is the exception: it is handled by name outside the table and only
 * parked for a later level load.
 */
#include "app/StartState.h"

#include "game/replay/RideClock.h"
#include "game/state/GameConfig.h"
#include "game/play/GameManager.h"
#include "platform/input/ActionBindings.h"
#include "platform/input/Input.h"

#include <functional>

namespace flipline {

namespace {

// The name is what recordings store, so renaming a row makes applyStartState() refuse files that
// carry the old name.
struct Field {
    const char* name;
    std::function<nlohmann::json()> get;
    std::function<bool(const nlohmann::json&)> set; // false: the value is of the wrong kind
    const char* expected;
};

// A value of the wrong kind leaves the field as it was; numbers such as 0 and 1 are not taken as
// booleans.
bool setBool(bool& field, const nlohmann::json& v) {
    if (!v.is_boolean()) return false;
    field = v.get<bool>();
    return true;
}

const std::vector<Field>& fields() {
    // The table is built once, but its getters read the statics on each call, so a capture gives
    // current values.
    static const std::vector<Field> table = {
        {"GameManager.isRespawn", [] { return nlohmann::json(GameManager::isRespawn); },
         [](const nlohmann::json& v) { return setBool(GameManager::isRespawn, v); }, "true or false"},
        {"GameManager.lastPointPosition",
         [] {
             const engine::Vector3& p = GameManager::lastPointPosition;
             return nlohmann::json::array({p.x, p.y, p.z});
         },
         [](const nlohmann::json& v) {
             if (!v.is_array() || v.size() != 3) return false;
             // All three numbers are checked before the assignment, so a bad element cannot leave
             // a half-written point.
             for (const auto& n : v) {
                 if (!n.is_number()) return false;
             }
             GameManager::lastPointPosition = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
             return true;
         },
         "[x, y, z] in world units"},
        {"GameManager.currentTimer", [] { return nlohmann::json(GameManager::currentTimer); },
         [](const nlohmann::json& v) {
             if (!v.is_number()) return false;
             GameManager::currentTimer = v.get<float>();
             return true;
         },
         "seconds"},
        {"GameConfig.checkStart", [] { return nlohmann::json(GameConfig::checkStart); },
         [](const nlohmann::json& v) { return setBool(GameConfig::checkStart, v); }, "true or false"},
        // The player's own bindings turn the same keys and sticks into the same actions.
        {"Input.bindings", [] { return engine::Input::bindings().toJson(); },
         [](const nlohmann::json& v) {
             if (!v.is_object()) return false;
             engine::Input::setBindings(engine::ActionBindings::fromJson(v, "the recording's Input.bindings"));
             return true;
         },
         "a bindings document (docs/bindings.md)"},
    };
    return table;
}

constexpr const char* kRideClock = "Ride.clock";

} // namespace

StartValues captureStartState() {
    StartValues values;
    // The ride clock has no row in the table, so it is not among the values captured here.
    for (const Field& f : fields()) values.emplace_back(f.name, f.get());
    return values;
}

std::string applyStartState(const StartValues& values) {
    // Values take effect one by one, in the order given, and the first bad one ends the loop. If
    // the third is refused, the first two stay set.
    for (const auto& [name, value] : values) {
        // A best ride's recording starts at its level load, with the engine's clocks as they were then:
        // they are put back at the replay's own level load, not now.
        if (name == kRideClock) {
            RideClock::pending() = RideClock::fromJson(value);
            if (!RideClock::pending()) return std::string("start value ") + kRideClock + " expects the clocks object, got " + value.dump();
            continue;
        }
        const Field* field = nullptr;
        for (const Field& f : fields()) {
            if (name == f.name) field = &f;
        }
        if (!field) return "unknown start value '" + name + "'";
        if (!field->set(value)) return "start value " + name + " expects " + field->expected + ", got " + value.dump();
    }
    return {};
}

} // namespace flipline
