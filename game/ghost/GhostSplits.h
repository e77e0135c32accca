#pragma once
// Ahead or behind the ghost at a checkpoint: when the rider's box first
// touches a checkpoint, the seconds ridden so far against the seconds the
// ghost had ridden when its rider's box first touched it. Both are read off
// drawn poses frame by frame by the same rule, so a player who rides the
// ghost's ride again is 0.00 s off at every checkpoint.
#include "game/ghost/PoseTrack.h"

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"

#include <optional>
#include <string>

class GhostSplits {
public:
    /// The rider's collider in the bike's own frame.
    struct RiderBox {
        engine::Vector3 centre;  // metres from the bike's origin
        engine::Vector3 extents; // half sizes, metres
    };

    /// True when the rider's box on a bike at `bike` touches `gate` (boxes compared axis-aligned).
    static bool touches(const PoseTrack::Pose& bike, const RiderBox& rider, const engine::Bounds& gate);
    /// Seconds into the ghost's ride at which its rider first touches `gate` (body `bike` of the
    /// track is the bike), or nothing when it never does.
    static std::optional<double> reachedAt(const PoseTrack& track, size_t bike, const RiderBox& rider,
                                           const engine::Bounds& gate);
    /// "+1.24 s" behind the ghost, "-0.80 s" ahead of it, "0.00 s" level with it.
    static std::string text(double behindSeconds);
    /// Red behind, green ahead, white level; each reads at 4.5:1 or more on the split's backing.
    static engine::Color colour(double behindSeconds);
};
