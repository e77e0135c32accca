/*
 * Takes the engine's clock values at one moment, puts them back at another, and turns them into
 * JSON and back. capture() and apply() handle the same five values: three in the shared time
 * state, one in the engine, one in its physics system, the last two passed over when their holder
 * is absent. pending() is one process-wide slot, empty at first, that callers set and clear
 * through the reference.
 */
#include "game/replay/RideClock.h"

#include "platform/core/Engine.h"
#include "platform/core/TimeState.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

// Found by type; the first match wins. Null with no engine or no physics in it, and capture() then
// leaves physicsTime at 0.
engine::PhysicsSystem* physics() {
    if (!engine::Engine::exists()) return nullptr;
    for (engine::EngineSystem* s : engine::Engine::current().systems()) {
        if (auto* p = dynamic_cast<engine::PhysicsSystem*>(s)) return p;
    }
    return nullptr;
}

constexpr const char* kFields[] = {"time", "unscaledTime", "realtime", "fixedAccumulator", "physicsTime"};

} // namespace

RideClock RideClock::capture() {
    const engine::TimeState& t = engine::timeState();
    RideClock c;
    c.time = t.time;
    c.unscaledTime = t.unscaledTime;
    c.realtime = t.realtime;
    if (engine::Engine::exists()) c.fixedAccumulator = engine::Engine::current().fixedAccumulator();
    if (engine::PhysicsSystem* p = physics()) c.physicsTime = p->simulatedTime();
    return c;
}

void RideClock::apply() const {
    engine::TimeState& t = engine::timeState();
    t.time = time;
    t.unscaledTime = unscaledTime;
    t.realtime = realtime;
    if (engine::Engine::exists()) engine::Engine::current().setFixedAccumulator(fixedAccumulator);
    if (engine::PhysicsSystem* p = physics()) p->setSimulatedTime(physicsTime);
}

nlohmann::json RideClock::toJson() const {
    // Doubles are written in their shortest round-trip form: the replay gets these exact values.
    return {{"time", time},
            {"unscaledTime", unscaledTime},
            {"realtime", realtime},
            {"fixedAccumulator", fixedAccumulator},
            {"physicsTime", physicsTime}};
}

std::optional<RideClock> RideClock::fromJson(const nlohmann::json& value) {
    // The count and the five lookups together make the match exact: a sixth key fails the count, a
    // misspelt one its lookup.
    if (!value.is_object() || value.size() != std::size(kFields)) return std::nullopt;
    for (const char* name : kFields) {
        if (!value.contains(name) || !value[name].is_number()) return std::nullopt;
    }
    RideClock c;
    c.time = value["time"].get<double>();
    c.unscaledTime = value["unscaledTime"].get<double>();
    c.realtime = value["realtime"].get<double>();
    c.fixedAccumulator = value["fixedAccumulator"].get<double>();
    c.physicsTime = value["physicsTime"].get<double>();
    return c;
}

std::optional<RideClock>& RideClock::pending() {
    static std::optional<RideClock> clock;
    return clock;
}
