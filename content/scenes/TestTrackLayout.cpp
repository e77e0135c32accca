#include "content/scenes/TestTrackLayout.h"

#include <algorithm>

namespace content {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kBehindStart = -20.0f; // metres of ground behind the spawn point
constexpr float kRollerLength = 12.0f; // metres per roller
constexpr float kRollerHeight = 0.5f;  // metres
constexpr int kRollers = 3;

// Height of the top edge of a convex outline at x, or nothing where it does not reach.
bool topAt(const std::vector<Vector2>& outline, float x, float& height) {
    bool found = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo || x > hi || hi - lo < 1e-4f) continue;
        const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        if (!found || y > height) height = y;
        found = true;
    }
    return found;
}
} // namespace

std::vector<TestTrackSlab> TestTrackLayout::slabs() {
    std::vector<TestTrackSlab> out;
    for (float x = kBehindStart; x < kEndWallX; x += kSlabLength) {
        const float length = std::min(kSlabLength, kEndWallX - x);
        out.push_back({{x + length * 0.5f, -kSlabDepth * 0.5f, 0}, {length, kSlabDepth, kWidth}});
    }
    return out;
}

std::vector<TestTrackRamp> TestTrackLayout::ramps() {
    std::vector<TestTrackRamp> out;
    // A long, low hump to feel the suspension before the first jump.
    out.push_back({{{40, 0}, {64, 0}, {56, 0.6f}, {48, 0.6f}}});
    // Table-top: up at 8.5 degrees, a flat top to land on, down at 7.3 degrees.
    out.push_back({{{100, 0}, {136, 0}, {122, 1.8f}, {112, 1.8f}}});
    for (int i = 0; i < kRollers; ++i) {
        const float x = 150.0f + kRollerLength * float(i);
        out.push_back({{{x, 0}, {x + kRollerLength, 0}, {x + kRollerLength * 0.5f, kRollerHeight}}});
    }
    // Gap jump: a kicker, eight metres of road, a landing that runs back down.
    out.push_back({{{200, 0}, {212, 0}, {212, 2.2f}}});
    out.push_back({{{220, 0}, {240, 0}, {222, 2.0f}, {220, 2.0f}}});
    // A step up onto a platform and back down.
    out.push_back({{{250, 0}, {282, 0}, {276, 1.0f}, {256, 1.0f}}});
    return out;
}

float TestTrackLayout::surfaceHeight(float x) {
    float height = 0;
    for (const TestTrackRamp& ramp : ramps()) {
        float top = 0;
        if (topAt(ramp.outline, x, top)) height = std::max(height, top);
    }
    return height;
}

} // namespace content
