#pragma once
// A yes/no kept in the stored settings. 0 reads as no and any other number as yes, so a value
// edited by hand reads the same on every screen; a key never written (or holding a text) reads
// as the game's default. It is written only when the value changes: a setting the player never
// switched stays absent and keeps following the default.
#include "game/state/StoredKeys.h"

#include <string>
#include <utility>

class StoredSwitch {
public:
    StoredSwitch(std::string key, bool whenAbsent) : key_(std::move(key)), whenAbsent_(whenAbsent) {}

    /// The stored answer, or the default when none is stored.
    bool on() const;
    /// Stores 1 or 0 when that changes the answer; true once it is on disk (or nothing had to change).
    bool set(bool on) const;

    const std::string& key() const { return key_; }

private:
    std::string key_;
    bool whenAbsent_;
};

// The game's stored switches, each with its default in one place.
namespace StoredSwitches {
/// Detailed water: off until the player (or the first launch, on a capable device) turns it on.
inline StoredSwitch waterHD() { return {StoredKeys::WaterHD, false}; }
/// A ghost rides along: on until the player switches it off.
inline StoredSwitch ghostRider() { return {StoredKeys::GhostRider, true}; }
/// A finished ride that beats the best is checked and kept: on until the player switches it off.
inline StoredSwitch keepBestRides() { return {StoredKeys::KeepBestRides, true}; }
/// The bike with this index belongs to the player.
inline StoredSwitch bikeOwned(int bikeIndex) { return {StoredKeys::BikeOwned(bikeIndex), false}; }
/// The daily reward of this day (0 = the first launch's day) has been paid.
inline StoredSwitch dailyClaimed(int day) { return {StoredKeys::DailyClaimDay(day), false}; }
} // namespace StoredSwitches
