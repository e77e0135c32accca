#pragma once
// Tuning aids for a developer riding a bike: the keys 2 (full throttle), F / V
// and E / Q (rider mass shift), Z (stability mode), C (reverse), R and
// Right Shift (restarts). Off for players; the app turns them on with
// --debug-keys.
class RideDebug {
public:
    RideDebug() = delete;
    static inline bool keys = false;
};
