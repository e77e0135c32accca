/*
 * Turns a ghost's track and a checkpoint box into the time of first contact, and a time difference
 * into the split's text and colour. reachedAt tries the track's poses one by one with touches,
 * while text and colour share one threshold, so both agree on what counts as level. No state is
 * kept between calls.
 */
#include "game/ghost/GhostSplits.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kLevel = 0.005; // seconds: what shows as 0.00
const engine::Color kBehind{1.0f, 0.45f, 0.4f, 1};
const engine::Color kAhead{0.4f, 0.92f, 0.5f, 1};
const engine::Color kEven{1, 1, 1, 1};
} // namespace

bool GhostSplits::touches(const PoseTrack::Pose& bike, const RiderBox& rider, const engine::Bounds& gate) {
    const engine::Vector3 centre = bike.position + bike.rotation * rider.centre;
    // The turned box's reach along each world axis.
    const engine::Vector3 x = bike.rotation * engine::Vector3(rider.extents.x, 0, 0);
    const engine::Vector3 y = bike.rotation * engine::Vector3(0, rider.extents.y, 0);
    const engine::Vector3 z = bike.rotation * engine::Vector3(0, 0, rider.extents.z);
    // Absolute values keep opposite signs from cancelling: half sizes 2 and 1 turned 45 degrees
    // about z reach (2 + 1) * 0.707 = 2.12 along x and y.
    const engine::Vector3 reach{std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                                std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
    return std::fabs(centre.x - gate.center.x) <= reach.x + gate.extents.x &&
           std::fabs(centre.y - gate.center.y) <= reach.y + gate.extents.y &&
           std::fabs(centre.z - gate.center.z) <= reach.z + gate.extents.z;
}

std::optional<double> GhostSplits::reachedAt(const PoseTrack& track, size_t bike, const RiderBox& rider,
                                             const engine::Bounds& gate) {
    if (bike >= track.bodyCount()) return std::nullopt;
    // Frames go in riding order, so the earliest touch wins and a later pass through the gate
    // changes nothing.
    for (int64_t f = track.firstFrame(); f <= track.lastFrame(); ++f) {
        if (touches(track.sampled(bike, f), rider, gate)) return track.secondsAt(static_cast<double>(f));
    }
    return std::nullopt;
}

std::string GhostSplits::text(double behindSeconds) {
    // Without this, -0.004 would print as "-0.00 s".
    if (std::fabs(behindSeconds) < kLevel) return "0.00 s";
    char out[32];
    std::snprintf(out, sizeof out, "%+.2f s", behindSeconds);
    return out;
}

engine::Color GhostSplits::colour(double behindSeconds) {
    if (std::fabs(behindSeconds) < kLevel) return kEven;
    return behindSeconds > 0 ? kBehind : kAhead;
}
