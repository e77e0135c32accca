/*
 * Reduces a level to a flat list of sloped segments and answers height, slope and landing
 * questions by scanning it. The constructor passes track pieces as open lines and props as closed
 * outlines to addOutline, which stores each segment left to right and drops near-vertical ones, so
 * heightAt can divide by a segment's width. Slopes and landings are both built on heightAt.
 * Queries change nothing, so they may come in any order.
 */
#include "tools/ridebot/GroundLine.h"

#include <algorithm>
#include <cmath>

namespace ridebot {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kGravity = 9.81f;        // m/s^2
constexpr float kStep = 0.02f;           // seconds per step of the flight prediction
constexpr float kLongestFlight = 4.0f;   // seconds
constexpr float kSlopeSpan = 0.5f;       // metres either side over which a slope is measured
constexpr float kStepTolerance = 0.05f;  // metres: a surface this far above still counts as under
constexpr float kRideHeight = 0.5f;      // metres from the bike's body down to its wheels' contact

using Outline = std::vector<std::pair<float, float>>;

// Turns the points counter-clockwise about their own origin and then moves them to (x, y): at 90
// degrees the point (1, 0) ends up one metre above it.
Outline rotated(Outline points, float x, float y, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    for (auto& [px, py] : points) {
        const float rx = px * c - py * s, ry = px * s + py * c;
        px = x + rx;
        py = y + ry;
    }
    return points;
}
} // namespace

GroundLine::GroundLine(const content::LevelData& level) : heading_(level.headingPlusX ? 1.0f : -1.0f) {
    // Starting from the rider's start height gives a level without track a usable value. Track
    // points lower it by the thickness of their piece; props do not count.
    lowest_ = level.start.y;
    for (const content::TrackProfile& piece : level.track) {
        Outline line;
        for (const engine::Vector2& p : piece.points) line.emplace_back(p.x, p.y);
        addOutline(line, false);
        for (const engine::Vector2& p : piece.points) lowest_ = std::min(lowest_, p.y - piece.thickness);
    }
    for (const content::PropPlacement& prop : level.props) {
        // Only a prop turned in the level's plane keeps its side outline.
        if (std::fabs(prop.rotation.x) > 1 || (std::fabs(prop.rotation.y) > 1 && std::fabs(std::fabs(prop.rotation.y) - 180) > 1)) continue;
        // A half turn about y flips the prop's local x, so its turn about z runs the other way in
        // the plane: 10 degrees becomes -10.
        const float mirror = std::fabs(prop.rotation.y) > 90 ? -1.0f : 1.0f;
        Outline shape;
        if (prop.kind == "box" && prop.settings.contains("size")) {
            const float hx = prop.settings["size"][0].get<float>() / 2, hy = prop.settings["size"][1].get<float>() / 2;
            shape = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        } else if (prop.kind == "ramp" && prop.settings.contains("length") && prop.settings.contains("height")) {
            // A ramp's outline starts at its low corner, while a box is centred on its position.
            const float length = prop.settings["length"].get<float>(), height = prop.settings["height"].get<float>();
            shape = {{0, 0}, {length * mirror, 0}, {length * mirror, height}};
        } else {
            continue;
        }
        addOutline(rotated(shape, prop.position.x, prop.position.y, prop.rotation.z * mirror), true);
    }
}

void GroundLine::addOutline(const std::vector<std::pair<float, float>>& points, bool closed) {
    const size_t n = points.size();
    // An open line of n points has n - 1 edges and a closed one n, the last joining back to the
    // first. Adding on the left avoids an unsigned wrap when there are no points.
    for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        auto a = points[i], b = points[(i + 1) % n];
        if (a.first > b.first) std::swap(a, b);
        if (b.first - a.first < 1e-4f) continue; // a wall: nothing stands on it
        edges_.push_back({a.first, a.second, b.first, b.second});
    }
}

std::optional<float> GroundLine::heightAt(float x, float below) const {
    std::optional<float> best;
    for (const Edge& e : edges_) {
        if (x < e.x0 || x > e.x1) continue;
        // Linear interpolation: an edge from (0, 0) to (10, 5) gives 2 at x = 4.
        const float y = e.y0 + (e.y1 - e.y0) * (x - e.x0) / (e.x1 - e.x0);
        if (y <= below + kStepTolerance && (!best || y > *best)) best = y;
    }
    return best;
}

float GroundLine::slopeAt(float x, float below) const {
    const auto here = heightAt(x, below);
    if (!here) return 0;
    // The neighbours are sought from half a metre above this surface, so rises up to about 45
    // degrees are followed. A side without ground drops out and halves the run. With 5.2 ahead and
    // 4.8 behind, the rise of 0.4 over 1 m gives about 22 degrees.
    const auto ahead = heightAt(x + kSlopeSpan * heading_, *here + kSlopeSpan);
    const auto behind = heightAt(x - kSlopeSpan * heading_, *here + kSlopeSpan);
    const float rise = ahead.value_or(*here) - behind.value_or(*here);
    const float run = (ahead ? kSlopeSpan : 0) + (behind ? kSlopeSpan : 0);
    return run > 0 ? std::atan2(rise, run) / kDegToRad : 0;
}

float GroundLine::landingX(float x, float y, float vx, float vy) const {
    float px = x, py = y - kRideHeight;
    for (float t = 0; t < kLongestFlight; t += kStep) {
        const float nx = px + vx * kStep, ny = py + vy * kStep;
        vy -= kGravity * kStep;
        // The ground is looked up from the height before the step, so a fast fall cannot skip
        // through it: dropping from 1 to -0.2 still finds a surface at 0.
        const auto ground = heightAt(nx, py);
        if (ground && ny <= *ground) return nx;
        px = nx;
        py = ny;
    }
    return x;
}

} // namespace ridebot
