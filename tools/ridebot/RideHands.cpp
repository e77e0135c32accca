/*
 * Spells a grip as six fixed places, one per control, with a dash where it is released.
 */
#include "tools/ridebot/RideHands.h"

namespace ridebot {

std::string RideHands::text() const {
    std::string s;
    s += throttle ? 'T' : '-';
    s += brake ? 'B' : '-';
    s += noseUp ? 'U' : '-';
    s += noseDown ? 'D' : '-';
    s += nitro ? 'N' : '-';
    s += jump ? 'J' : '-';
    return s;
}

} // namespace ridebot
