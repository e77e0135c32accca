/*
 * Builds the backdrop behind a level's track as one named object per scenery piece.
 * SceneryBuilder::build settles each piece's x range and foot height, finds its kind in the rows()
 * table and runs that row's builder on a Piece, which appends shapes to a lit body mesh and an
 * unlit glow mesh. The random numbers come from a generator seeded by the piece, so the order in
 * which a builder draws them is part of how a level looks. Finished meshes stay in a process-wide
 * store, keyed by the numbers that shaped them.
 */
#include "content/levels/SceneryBuilder.h"

#include "content/levels/SceneryShapes.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace content {

namespace {
using engine::Color;
using engine::MeshData;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
// How far the riding camera sits in front of the track and how wide it sees per metre of depth:
// a piece reaches this far past each end of the track so no edge of it comes into view.
constexpr float kCameraBack = 13;       // metres
constexpr float kViewHalfWidth = 0.95f; // metres across per metre of depth, a little over a 16:9 view
constexpr float kEndMargin = 30;        // metres

// For a Piece, build() has already skipped ranges where to is not beyond from, so the builders may
// divide by a width above zero.
struct Stretch {
    float from, to; // metres along x
};

// The working state of one builder call. It holds references to the piece and to the two meshes
// being filled, so it must not outlive that call; each random draw changes it, which is why the
// helpers that draw take it non-const.
struct Piece {
    const SceneryPiece& p;
    Stretch x;
    float base;    // metres, y of the foot
    MeshData& body;
    MeshData& glow;
    SceneryRandom random;
};

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// The clamp lets callers pass a t with noise added, a little below 0 or above 1, without
// overshooting either colour.
Color mixed(const Color& a, const Color& b, float t) { return Color::lerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

// x of the i-th of n things spread over the stretch, a little off the even spacing.
float spot(Piece& s, int i, int n) {
    const float step = (s.x.to - s.x.from) / std::max(n, 1);
    // With a stretch of 0 to 100 and n = 4 the step is 25, so thing 1 lands between 28.75 and
    // 46.25. Neighbours keep their order and stay at least 0.3 of a step apart.
    return s.x.from + (i + s.random.range(0.15f, 0.85f)) * step;
}
float depth(Piece& s) { return s.p.distance + s.random.range(0, s.p.spread); }

// A row of smooth bumps: count bumps with seeded places and widths over the stretch.
struct Bumps {
    std::vector<float> centre, halfWidth, tall;
    // Draws centre, width and height in that order for each bump; the three vectors share one
    // index. Over 600 m with 8 bumps the even spacing is 75 m and a half width is 52.5 to 97.5 m.
    // A count of zero leaves the vectors empty, and at() then gives 0 everywhere.
    Bumps(Piece& s, int count) {
        for (int i = 0; i < count; ++i) {
            centre.push_back(spot(s, i, count));
            halfWidth.push_back((s.x.to - s.x.from) / std::max(count, 1) * s.random.range(0.7f, 1.3f));
            tall.push_back(s.random.range(0.55f, 1.0f));
        }
    }
    // 0..1 at x: rounded tops (smooth) or sharp ones (peaks).
    float at(float x, bool sharp) const {
        float top = 0;
        for (size_t i = 0; i < centre.size(); ++i) {
            // t is 1 at the bump's centre and falls to 0 at its half width. Beyond that it is
            // negative and must be skipped: pow would give NaN, and the cosine would rise again.
            const float t = 1 - std::fabs(x - centre[i]) / halfWidth[i];
            if (t <= 0) continue;
            // Halfway out, t = 0.5, the smooth shape gives 0.5 and the sharp one about 0.38, so
            // peaks narrow faster towards their tips.
            const float shape = sharp ? std::pow(t, 1.4f) : 0.5f - 0.5f * std::cos(t * kPi);
            // The highest bump wins instead of the sum, so overlapping bumps cannot lift the
            // result above 1.
            top = std::max(top, tall[i] * shape);
        }
        return top;
    }
};

// Across its depth a ridge rises from its front edge and falls away behind.
float ridge(const Piece& s, float z) {
    // The floor of 1 avoids a division by zero for a piece without spread. A piece at distance 90
    // with spread 70 has its crest at z = 125 and is back at foot height at both edges.
    const float t = (z - s.p.distance) / std::max(s.p.spread, 1.0f);
    return std::sin(std::clamp(t, 0.0f, 1.0f) * kPi);
}

void hills(Piece& s) {
    const Bumps bumps(s, s.p.count);
    const float h = s.p.height;
    const Color low = scaled(s.p.colour, 0.72f), high = mixed(s.p.colour, {0.9f, 0.92f, 0.7f, 1}, 0.15f);
    SceneryShapes::heightBand(
        s.body, s.x.from, s.x.to, s.p.distance, s.p.distance + s.p.spread, 6,
        [&](float x, float z) {
            const float roll = 0.08f * std::sin(x * 0.11f + z * 0.07f);
            // The 0.25 keeps a low ridge between the bumps. With the roll of up to 0.08 either
            // way, the crest runs from 0.17 to 1.08 of the height, so a hill can stand slightly
            // taller than its height says.
            return s.base + h * ridge(s, z) * (0.25f + 0.75f * bumps.at(x, false) + roll);
        },
        [&](float x, float z, float y) {
            // The colour follows the share of the height reached; the small wave keeps the shades
            // from forming level stripes.
            const float t = (y - s.base) / h + 0.06f * std::sin(x * 0.37f + z * 0.23f);
            return mixed(low, high, t);
        });
}

void peaks(Piece& s) {
    const Bumps bumps(s, s.p.count);
    const float h = s.p.height;
    const Color rock = s.p.colour, snow{0.93f, 0.95f, 1, 1};
    SceneryShapes::heightBand(
        s.body, s.x.from, s.x.to, s.p.distance, s.p.distance + s.p.spread, 8,
        [&](float x, float z) {
            const float rough = 0.05f * std::sin(x * 0.41f) * std::cos(z * 0.33f);
            // A bump drawn at its lowest, 0.55, reaches about 0.62 of the height before the
            // roughness is added, so low summits can stay without snow while tall ones get it.
            return s.base + h * ridge(s, z) * (0.15f + 0.85f * bumps.at(x, true) + rough);
        },
        [&](float x, float, float y) {
            const float t = (y - s.base) / h;
            const float line = 0.68f + 0.05f * std::sin(x * 0.2f); // the snow line wanders
            // Below the snow line the rock brightens from 0.7 of its colour at the foot to the
            // full colour at the line, which lies between 0.63 and 0.73 of the height.
            return t > line ? snow : mixed(scaled(rock, 0.7f), rock, t / line);
        });
}

// Draws no random numbers and ignores the count: the waves depend on x and z alone, so a different
// seed gives the same ground.
void ground(Piece& s) {
    const Color c = s.p.colour;
    SceneryShapes::heightBand(
        s.body, s.x.from, s.x.to, s.p.distance, s.p.distance + s.p.spread, 10,
        [&](float x, float z) {
            // Flat by the track, rolling further away.
            const float away = std::clamp((z - s.p.distance) / 40.0f, 0.0f, 1.0f);
            // The wave factor stays within 0 to 1, so the ground never dips below its base. The
            // full roll is reached 40 m behind the front edge.
            return s.base + s.p.height * away * (0.5f + 0.5f * std::sin(x * 0.045f + z * 0.06f) * std::cos(z * 0.031f));
        },
        [&](float x, float z, float) { return scaled(c, 0.88f + 0.12f * std::sin(x * 0.13f) * std::cos(z * 0.17f)); });
}

void rocks(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float size = s.p.height * s.random.range(0.35f, 1.0f);
        // Each declaration finishes before the next begins, so x takes its draw before z. Swapping
        // them would move the rocks of existing levels.
        const float x = spot(s, i, s.p.count), z = depth(s) + size * 0.5f;
        const Vector3 radii{size * s.random.range(0.7f, 1.3f), size * 0.5f, size * s.random.range(0.6f, 1.0f)};
        // The centre sits 0.6 of the vertical radius above the foot, which sinks the underside. A
        // rock of size 4 has a radius of 2, so its centre is 1.2 m up and 0.8 m of it lies below
        // the foot.
        SceneryShapes::blob(s.body, {x, s.base + radii.y * 0.6f, z}, radii, 0.35f,
                            scaled(s.p.colour, s.random.range(0.8f, 1.1f)), s.random);
    }
}

// Shared by trees and pines; the piece's own colour tints only the foliage.
const Color kTrunk{0.38f, 0.26f, 0.16f, 1};

void trees(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.6f, 1.0f);
        const float x = spot(s, i, s.p.count), z = depth(s) + tall * 0.3f;
        const Vector3 foot{x, s.base, z};
        // The trunk ends inside the crown so no gap shows. For a 10 m tree it is 5.5 m tall, and
        // the main crown spans roughly 4.3 to 9.7 m.
        SceneryShapes::cylinder(s.body, foot, tall * 0.04f, tall * 0.55f, kTrunk);
        const float crown = tall * 0.3f;
        const Color leaf = scaled(s.p.colour, s.random.range(0.8f, 1.15f));
        SceneryShapes::blob(s.body, foot + Vector3{0, tall - crown, 0}, {crown, crown * 0.9f, crown}, 0.2f, leaf,
                            s.random);
        // A smaller, darker second crown sits lower, to the +x side and a little nearer the track,
        // so the outline is not a plain ball.
        SceneryShapes::blob(s.body, foot + Vector3{crown * 0.55f, tall - crown * 1.5f, -crown * 0.2f},
                            Vector3::one() * (crown * 0.7f), 0.2f, scaled(leaf, 0.9f), s.random);
    }
}

void pines(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.55f, 1.0f);
        const float x = spot(s, i, s.p.count), z = depth(s) + tall * 0.2f;
        const Vector3 foot{x, s.base, z};
        SceneryShapes::cylinder(s.body, foot, tall * 0.035f, tall * 0.3f, kTrunk);
        const Color needle = scaled(s.p.colour, s.random.range(0.8f, 1.15f));
        for (int tier = 0; tier < 3; ++tier) {
            // k goes 1, 0.72, 0.44, so each tier is smaller than the one below. The tiers are
            // placed at 0.18, 0.42 and 0.66 of the tree's height, closer together than they are
            // tall, so they overlap.
            const float k = 1 - tier * 0.28f;
            SceneryShapes::cone(s.body, foot + Vector3{0, tall * (0.18f + tier * 0.24f), 0}, tall * 0.22f * k,
                                tall * 0.45f * k, scaled(needle, 1 + tier * 0.08f));
        }
    }
}

void cacti(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.5f, 1.0f), r = tall * 0.07f;
        const float x = spot(s, i, s.p.count), z = depth(s);
        const Vector3 foot{x, s.base, z};
        const Color green = scaled(s.p.colour, s.random.range(0.85f, 1.1f));
        SceneryShapes::cylinder(s.body, foot, r, tall, green);
        // Rounds off the flat top of the column with a ball of the same radius.
        SceneryShapes::blob(s.body, foot + Vector3{0, tall, 0}, Vector3::one() * r, 0, green, s.random);
        for (float side : {-1.0f, 1.0f}) {
            // Each arm draws its own height, so the two sides differ. An arm tops out at no more
            // than 0.6 + 0.3 = 0.9 of the column, below its tip.
            const float at = tall * s.random.range(0.35f, 0.6f), out = r * 2.6f;
            SceneryShapes::beam(s.body, foot + Vector3{0, at, 0}, foot + Vector3{side * out, at, 0}, r * 1.4f, green);
            // The upright starts half a column radius below the arm's axis, so the elbow is
            // filled.
            SceneryShapes::cylinder(s.body, foot + Vector3{side * out, at - r * 0.5f, 0}, r * 0.8f, tall * 0.3f, green);
        }
    }
}

void mesas(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.6f, 1.0f);
        const float wide = tall * s.random.range(1.2f, 2.4f);
        // Half the width is added to the depth because the box is centred on z. Even at the full
        // 20 degree turn the lowest layer's nearest corner only just comes up to the drawn depth.
        const float x = spot(s, i, s.p.count), z = depth(s) + wide * 0.5f;
        const float yaw = s.random.range(-20, 20);
        // Layers of rock, wider below, each band a shade of its own.
        const int layers = 4;
        for (int l = 0; l < layers; ++l) {
            // The layers shrink to 1, 0.88, 0.76 and 0.64 of the width. A 40 m mesa stacks four 10
            // m bands, shaded about 0.85, 0.79, 0.95 and 0.88, so neighbouring bands stand apart.
            const float k = 1 - 0.12f * l;
            const float band = tall / layers;
            const Color shade = scaled(s.p.colour, (l % 2 ? 0.88f : 1.0f) * (0.85f + 0.05f * l));
            SceneryShapes::box(s.body, {x, s.base + band * l, z}, {wide * k, band, wide * 0.7f * k}, yaw, shade);
        }
    }
}

// Windows in rows on a building's face that looks at the track.
void windows(Piece& s, const Vector3& foot, float wide, float tall, float deep, float yaw) {
    const Color dark{0.16f, 0.2f, 0.28f, 1}, lit{1, 0.82f, 0.45f, 1};
    // A face 9 m wide and 30 m tall gets 2 columns and 7 rows. One row is given up so the top
    // windows stay clear of the roof; the minimum of 1 keeps a small building from having none.
    const int columns = std::max(1, static_cast<int>(wide / 3.2f)), rows = std::max(1, static_cast<int>(tall / 3.5f) - 1);
    const float c = std::cos(yaw * kPi / 180), sn = std::sin(yaw * kPi / 180);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            // The draw happens only when the piece has lights. Switching lights on therefore uses
            // one number per window and changes the size and place of the buildings that follow.
            const bool on = s.p.lights && s.random.next() < 0.55f;
            const float lx = (col + 0.5f) / columns * wide - wide * 0.5f, ly = 2.2f + row * 3.5f;
            const float lz = -deep * 0.5f - 0.05f;
            // Turns the window's place about the building's foot. This must follow the same
            // direction as the box's yaw, or the windows would leave the wall; the extra 0.05 m in
            // lz puts the 0.1 m thick pane just in front of it.
            const Vector3 at = foot + Vector3{lx * c + lz * sn, ly, -lx * sn + lz * c};
            SceneryShapes::box(on ? s.glow : s.body, at, {1.5f, 1.8f, 0.1f}, yaw, on ? lit : dark);
        }
    }
}

void buildings(Piece& s) {
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.35f, 1.0f);
        const float wide = s.random.range(9, 18), deep = s.random.range(8, 14);
        // Half the depth is added so the front face, not the centre, stands at the drawn distance.
        const float x = spot(s, i, s.p.count), z = depth(s) + deep * 0.5f;
        const float yaw = s.random.range(-4, 4);
        const Vector3 foot{x, s.base, z};
        const Color wall = scaled(s.p.colour, s.random.range(0.75f, 1.15f));
        SceneryShapes::box(s.body, foot, {wide, tall, deep}, yaw, wall);
        SceneryShapes::box(s.body, foot + Vector3{0, tall, 0}, {wide + 0.6f, 0.6f, deep + 0.6f}, yaw, scaled(wall, 0.7f));
        windows(s, foot, wide, tall, deep, yaw);
    }
}

void cranes(Piece& s) {
    const Color steel = s.p.colour, weight{0.4f, 0.4f, 0.42f, 1};
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.75f, 1.0f), m = 1.6f; // mast width, metres
        const float x = spot(s, i, s.p.count), z = depth(s);
        // The sign of jib is the side it points to, and back always points the other way. A 40 m
        // crane that draws below 0.5 gets jib = -36 and back = 10.8.
        const float jib = tall * 0.9f * (s.random.next() < 0.5f ? -1 : 1), back = -jib * 0.3f;
        // The lattice mast: four legs and zig-zag braces.
        for (int leg = 0; leg < 4; ++leg) {
            // The two low bits of leg choose the side in x and in z, which gives the four corners
            // of the mast.
            const float lx = (leg & 1 ? 0.5f : -0.5f) * m, lz = (leg & 2 ? 0.5f : -0.5f) * m;
            SceneryShapes::beam(s.body, {x + lx, s.base, z + lz}, {x + lx, s.base + tall, z + lz}, 0.22f, steel);
        }
        // Stops one brace short of the top, so y + m never passes the mast. The front and back
        // faces lean opposite ways.
        for (float y = s.base; y < s.base + tall - m; y += m) {
            SceneryShapes::beam(s.body, {x - m / 2, y, z - m / 2}, {x + m / 2, y + m, z - m / 2}, 0.12f, steel);
            SceneryShapes::beam(s.body, {x + m / 2, y, z + m / 2}, {x - m / 2, y + m, z + m / 2}, 0.12f, steel);
        }
        const float top = s.base + tall;
        SceneryShapes::box(s.body, {x, top - 2.2f, z - m}, {2.2f, 2.2f, 1.6f}, 0, {0.9f, 0.9f, 0.88f, 1}); // the cab
        SceneryShapes::beam(s.body, {x + back, top + 0.6f, z}, {x + jib, top + 0.6f, z}, 1.1f, steel);
        SceneryShapes::beam(s.body, {x, top + 4.5f, z}, {x + jib, top + 1.1f, z}, 0.15f, steel);
        SceneryShapes::beam(s.body, {x, top + 4.5f, z}, {x + back, top + 1.1f, z}, 0.15f, steel);
        SceneryShapes::beam(s.body, {x, top, z}, {x, top + 4.5f, z}, 0.5f, steel);
        SceneryShapes::box(s.body, {x + back * 0.9f, top - 1.6f, z}, {3, 2.2f, 2}, 0, weight);
        // The hook hangs 40 to 90 percent of the way along the jib. Multiplying by the signed jib
        // keeps it on the right side for both directions.
        const float hook = x + jib * s.random.range(0.4f, 0.9f), drop = tall * s.random.range(0.3f, 0.7f);
        SceneryShapes::beam(s.body, {hook, top + 0.1f, z}, {hook, top - drop, z}, 0.06f, weight);
        SceneryShapes::box(s.body, {hook, top - drop - 0.8f, z}, {0.8f, 0.8f, 0.8f}, 0, weight);
        // The warning light takes no draw, so unlike the windows it can be switched without
        // changing any crane.
        if (s.p.lights) SceneryShapes::box(s.glow, {x + jib, top + 0.9f, z}, {0.5f, 0.5f, 0.5f}, 0, {1, 0.2f, 0.15f, 1});
    }
}

void lamps(Piece& s) {
    const Color pole{0.3f, 0.32f, 0.35f, 1}, light{1, 0.9f, 0.6f, 1};
    for (int i = 0; i < s.p.count; ++i) {
        // The post stands behind its lamp, whose arm leans out over the track's far edge.
        const float x = s.x.from + (i + 0.5f) * (s.x.to - s.x.from) / s.p.count, z = s.p.distance + 1.9f;
        // Lamps take no random draws and ignore the spread: they are evenly spaced and equally
        // tall. The arm reaches 1.6 m back from a post 1.9 m behind the distance, which leaves the
        // lamp 0.3 m behind it.
        const float tall = s.p.height;
        SceneryShapes::cylinder(s.body, {x, s.base, z}, 0.12f, tall, pole);
        SceneryShapes::beam(s.body, {x, s.base + tall, z}, {x, s.base + tall, z - 1.6f}, 0.14f, pole);
        SceneryShapes::box(s.p.lights ? s.glow : s.body, {x, s.base + tall - 0.3f, z - 1.6f}, {0.7f, 0.3f, 0.5f}, 0,
                           light);
    }
}

void turbines(Piece& s) {
    const Color white = s.p.colour;
    for (int i = 0; i < s.p.count; ++i) {
        const float tall = s.p.height * s.random.range(0.8f, 1.0f);
        const float x = spot(s, i, s.p.count), z = depth(s);
        SceneryShapes::cylinder(s.body, {x, s.base, z}, tall * 0.025f, tall, white);
        const Vector3 hub{x, s.base + tall, z - tall * 0.04f};
        // Subtracting a negative z moves the housing back over the mast, while the hub stays in
        // front so the blades clear the tower.
        SceneryShapes::box(s.body, hub - Vector3{0, tall * 0.025f, -tall * 0.04f}, {tall * 0.05f, tall * 0.05f, tall * 0.1f},
                           0, white);
        // Three equal blades look the same again after 120 degrees, so this range covers every
        // pose. At 0.45 of the height a blade's tip stays above the foot by at least 0.55 of it.
        const float turn = s.random.range(0, 120), blade = tall * 0.45f;
        for (int b = 0; b < 3; ++b) {
            const float a = (turn + b * 120) * kPi / 180;
            SceneryShapes::beam(s.body, hub, hub + Vector3{std::cos(a), std::sin(a), 0} * blade, tall * 0.025f, white);
        }
    }
}

using KindBuilder = void (*)(Piece&);
struct KindRow {
    SceneryKind kind;
    KindBuilder build;
};

// Pairs each kind's catalogue entry with its builder. A new kind needs a row here and nothing else
// to be listed, found and built. Names must be unique, since lookups take the first match.
const std::vector<KindRow>& rows() {
    static const std::vector<KindRow> table = {
        {{"ground", 6, 300, 2, 0, {0.42f, 0.6f, 0.3f, 1}, false}, ground},
        {{"hills", 90, 70, 25, 8, {0.38f, 0.56f, 0.3f, 1}, false}, hills},
        {{"peaks", 220, 140, 90, 7, {0.45f, 0.48f, 0.55f, 1}, false}, peaks},
        {{"mesas", 120, 80, 40, 6, {0.72f, 0.4f, 0.25f, 1}, true}, mesas},
        {{"rocks", 12, 30, 4, 20, {0.5f, 0.47f, 0.44f, 1}, true}, rocks},
        {{"trees", 12, 40, 9, 30, {0.3f, 0.52f, 0.24f, 1}, true}, trees},
        {{"pines", 12, 50, 14, 40, {0.17f, 0.36f, 0.22f, 1}, true}, pines},
        {{"cacti", 10, 40, 5, 20, {0.3f, 0.5f, 0.28f, 1}, true}, cacti},
        {{"buildings", 30, 60, 30, 14, {0.62f, 0.6f, 0.58f, 1}, true}, buildings},
        {{"cranes", 40, 40, 35, 3, {0.95f, 0.72f, 0.1f, 1}, true}, cranes},
        {{"lamps", 6, 0, 7, 12, {1, 0.9f, 0.6f, 1}, true}, lamps},
        {{"turbines", 100, 60, 45, 5, {0.92f, 0.93f, 0.95f, 1}, true}, turbines},
    };
    return table;
}

// Needs at least one track piece, each with points, which build() relies on after checking that
// the track is not empty. It reads only the first and last point of a piece, so points must run in
// rising x.
Stretch levelStretch(const LevelData& level) {
    Stretch s{level.track.front().points.front().x, level.track.front().points.back().x};
    for (const TrackProfile& piece : level.track) {
        s.from = std::min(s.from, piece.points.front().x);
        s.to = std::max(s.to, piece.points.back().x);
    }
    return s;
}

// The first ground piece decides the foot height of pieces that give none, so trees stand on it.
// With ground at -3 and water at -8 they stand at -3; without ground, or when it names no base,
// the water height is used.
float defaultBase(const LevelData& level) {
    for (const SceneryPiece& piece : level.scenery) {
        if (piece.kind == "ground") return piece.base.value_or(level.waterHeight);
    }
    return level.waterHeight;
}
} // namespace

const std::vector<SceneryKind>& SceneryBuilder::kinds() {
    static const std::vector<SceneryKind> list = [] {
        std::vector<SceneryKind> out;
        for (const KindRow& row : rows()) out.push_back(row.kind);
        return out;
    }();
    return list;
}

// The pointer stays valid for the rest of the process because the list is static and never
// changed. An unknown name gives nullptr.
const SceneryKind* SceneryBuilder::find(const std::string& name) {
    for (const SceneryKind& kind : kinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

namespace {
// A piece's meshes, built once per process: a retry, the ride bot's thousands of tries and a test
// that replays many rides all build the same backdrop again. The same numbers give the same mesh
// (SceneryRandom is seeded by the piece), so a built one can be handed out again; a mesh keeps no
// renderer state of its own (the backend keys its copies on the mesh's id).
struct PieceMeshes {
    // Either one is null when the builder put nothing into that mesh.
    std::shared_ptr<engine::Mesh> body, glow;
};

std::string pieceKey(const std::string& name, const SceneryPiece& p, float from, float to, float base) {
    std::ostringstream key;
    // Hexfloat writes floats exactly, so values that differ only in the last bit get separate
    // keys. Any new field a builder reads must be added here, or an edited piece would be handed
    // the old mesh.
    key << std::hexfloat << name << ' ' << p.kind << ' ' << from << ' ' << to << ' ' << base << ' ' << p.distance << ' '
        << p.spread << ' ' << p.height << ' ' << p.count << ' ' << p.colour.r << ' ' << p.colour.g << ' ' << p.colour.b
        << ' ' << p.colour.a << ' ' << p.seed << ' ' << p.lights;
    return key.str();
}

// The shipped levels have about a hundred pieces; files made up on the fly (a fuzzer's) must not
// grow the store without end.
constexpr size_t kMostPiecesKept = 512;

template <class Build> PieceMeshes meshesOf(const std::string& key, const std::string& name, Build build) {
    // These statics belong to one instantiation. A second caller with its own lambda type would
    // get a separate store and a separate lock.
    static std::mutex guard;
    static std::map<std::string, PieceMeshes> made;
    // Held while the piece is built, so two threads asking for the same key build it once. A
    // builder must not call back into this function, since the mutex is not recursive.
    std::lock_guard lock(guard);
    if (auto it = made.find(key); it != made.end()) return it->second;
    // Empties the whole store instead of picking an entry to drop. Meshes still held through a
    // shared_ptr live on, and the result is returned by value, so a later clear cannot pull it
    // from the caller.
    if (made.size() >= kMostPiecesKept) made.clear();
    MeshData body, glow;
    build(body, glow);
    PieceMeshes meshes;
    if (!body.positions.empty()) meshes.body = engine::Mesh::create(name, std::move(body));
    if (!glow.positions.empty()) meshes.glow = engine::Mesh::create(name + " lights", std::move(glow));
    return made.emplace(key, meshes).first->second;
}
} // namespace

void SceneryBuilder::build(engine::GameObject& levelRoot, const LevelData& level) {
    // levelStretch reads the first track piece without checking, so an empty track must stop here.
    if (level.scenery.empty() || level.track.empty()) return;
    engine::GameObject* root = engine::GameObject::create(kScenery, &levelRoot.transform());
    // One pair of materials serves all pieces of this level. They are white because the builders
    // give the colours to the shapes themselves.
    auto solid = engine::Material::create("scenery", Color::white());
    solid->specular = 0.05f;
    solid->castShadows = false; // far off the shadow map, and many triangles
    auto glowing = engine::Material::create("scenery lights", Color::white());
    glowing->unlit = true;
    glowing->castShadows = false;
    const Stretch track = levelStretch(level);
    const float base = defaultBase(level);
    for (size_t i = 0; i < level.scenery.size(); ++i) {
        const SceneryPiece& p = level.scenery[i];
        const auto row = std::find_if(rows().begin(), rows().end(), [&](const KindRow& r) { return p.kind == r.kind.name; });
        if (row == rows().end()) continue;
        // For distance 90 and spread 70 the reach is (90 + 35 + 13) * 0.95 + 30 = 161.1 m. A track
        // from 0 to 400 then gets a backdrop from -161.1 to 561.1, unless the piece sets its own
        // ends.
        const float reach = (p.distance + p.spread * 0.5f + kCameraBack) * kViewHalfWidth + kEndMargin;
        const float from = p.from.value_or(track.from - reach), to = p.to.value_or(track.to + reach);
        const float foot = p.base.value_or(base);
        if (to <= from) continue;
        // The index keeps names apart when a kind appears twice. It is also part of the store's
        // key, so moving a piece in the list builds its mesh anew.
        const std::string name = p.kind + std::to_string(i);
        const PieceMeshes meshes = meshesOf(pieceKey(name, p, from, to, foot), name, [&](MeshData& body, MeshData& glow) {
            // Each piece starts its own generator from its seed, so adding or removing one piece
            // leaves the shapes of the others alone.
            Piece piece{p, {from, to}, foot, body, glow, SceneryRandom(p.seed)};
            row->build(piece);
        });
        engine::GameObject* o = engine::GameObject::create(name, &root->transform());
        if (meshes.body) o->addComponent<engine::MeshRenderer>(meshes.body, solid);
        if (meshes.glow) {
            // The glow gets a child object of its own, so it can carry the unlit material beside
            // the body's lit one.
            engine::GameObject* lights = engine::GameObject::create("Lights", &o->transform());
            lights->addComponent<engine::MeshRenderer>(meshes.glow, glowing);
        }
    }
}

} // namespace content
