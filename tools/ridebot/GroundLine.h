#pragma once
// The level's ground seen from the side, as the bot plans with it: the track
// profiles and the solid props it knows the shape of (boxes and ramps), each
// reduced to its outline in the x-y plane. Heights are the top of whatever
// solid lies under a point; slopes are in degrees rising along the heading.
#include "content/levels/LevelData.h"

#include <optional>
#include <vector>

namespace ridebot {

class GroundLine {
public:
    explicit GroundLine(const content::LevelData& level);

    /// The top of the highest solid at x that is no higher than `below` (metres), if any.
    std::optional<float> heightAt(float x, float below) const;
    /// The rise of that surface along the heading at x, degrees.
    float slopeAt(float x, float below) const;
    /// Where a body now at (x, y) moving at (vx, vy) m/s comes down on the ground under gravity,
    /// world x; x itself when it is on the ground already or comes down nowhere within 4 s.
    float landingX(float x, float y, float vx, float vy) const;
    /// The lowest point of all ground, metres (below it the bike has fallen off the level).
    float lowest() const { return lowest_; }

private:
    struct Edge {
        float x0, y0, x1, y1; // x0 < x1, a piece of some solid's outline
    };
    void addOutline(const std::vector<std::pair<float, float>>& points, bool closed);

    std::vector<Edge> edges_;
    float lowest_ = 0;
    float heading_ = 1; // +1 along +x, -1 along -x
};

} // namespace ridebot
