#pragma once
// The engine's clocks at the moment a level loaded: game time, the share of a fixed
// step not yet taken and the physics' own clock. A ride ridden after minutes in the
// menu steps its physics at another phase of the 1/60 s frames than one started
// fresh, and the drawn poses interpolate by that phase; its replay puts these clocks
// back at its own level load, so the replay steps and draws exactly as the ride did.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

struct RideClock {
    double time = 0;             // scaled game seconds (Time::timeAsDouble)
    double unscaledTime = 0;     // seconds
    double realtime = 0;         // seconds
    double fixedAccumulator = 0; // seconds of scaled time the fixed steps have not taken
    double physicsTime = 0;      // seconds of scaled time the physics steps cover

    /// The clocks now.
    static RideClock capture();
    /// Sets the clocks (the running engine's and its physics').
    void apply() const;

    nlohmann::json toJson() const;
    /// Reads toJson()'s form; nothing when it is not of that form.
    static std::optional<RideClock> fromJson(const nlohmann::json& value);

    /// The clocks a replay puts back at its level load (set from the recording's start).
    static std::optional<RideClock>& pending();
};
