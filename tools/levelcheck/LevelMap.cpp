/*
 * Turns a level and the bot's ride into one side-view picture. The world box is measured first
 * from the gates, track, props and path, and one scale for both axes follows from it. The drawing
 * then goes from back to front on a MapCanvas: sky, water, track, props, gates, path and last the
 * text and legend. Later shapes cover earlier ones, so the order of the calls is the layering.
 * Shapes are passed in world metres, the legend in pixels.
 */
#include "tools/levelcheck/LevelMap.h"

#include "content/props/PropKinds.h"
#include "tools/levelcheck/MapCanvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace levelcheck {

namespace {
using engine::Rgba8;
constexpr int kWidth = 1800;          // pixels
constexpr int kMargin = 30;           // pixels around the drawing
constexpr int kFooter = 90;           // pixels under it for the legend
constexpr float kMinScale = 1.5f, kMaxScale = 12; // pixels a metre
constexpr float kMaxHeightPixels = 900;
constexpr float kGroundShown = 4;     // metres of ground shown under the lowest surface
constexpr float kGateHeight = 8;      // metres drawn of a gate
constexpr float kDegToRad = 0.017453292f;

const Rgba8 kEarth{110, 84, 60, 255}, kSurface{60, 60, 60, 255}, kWater{50, 110, 200, 150};
const Rgba8 kCheckpoint{240, 200, 30, 255}, kStart{40, 170, 60, 255}, kInk{20, 20, 20, 255};

Rgba8 skyColour(const std::string& sky) {
    if (sky == "night") return {40, 50, 90, 255};
    if (sky == "sunset") return {250, 200, 160, 255};
    if (sky == "sunny") return {190, 225, 255, 255};
    return {210, 230, 245, 255};
}

// A colour per prop kind, by the kind's place in the table: stable from map to map.
Rgba8 kindColour(const std::string& kind) {
    static const Rgba8 palette[] = {{200, 60, 50, 255},  {230, 140, 30, 255}, {120, 80, 200, 255}, {30, 150, 150, 255},
                                    {200, 60, 160, 255}, {90, 160, 40, 255},  {40, 90, 200, 255},  {160, 110, 60, 255},
                                    {230, 90, 120, 255}, {20, 120, 70, 255},  {150, 150, 30, 255}, {100, 100, 100, 255}};
    const auto names = content::PropKinds::names();
    // A kind missing from the table gives the index one past its end, and the modulo still yields
    // a colour. With more than 12 kinds the colours repeat, so the 13th looks like the first.
    const size_t at = static_cast<size_t>(std::find(names.begin(), names.end(), kind) - names.begin());
    return palette[at % std::size(palette)];
}

// Blue when slow, through green and yellow, red at the fastest.
Rgba8 speedColour(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // Share 0 gives (40, 40, 255), 0.5 gives (147, 220, 40) and 1 gives (255, 40, 40). The base of
    // 40 plus at most 215 keeps every channel within a byte.
    const float r = std::clamp(share * 2 - 0.5f, 0.0f, 1.0f), g = 1 - std::fabs(share * 2 - 1), b = std::clamp(1 - share * 2, 0.0f, 1.0f);
    return {static_cast<uint8_t>(40 + 215 * r), static_cast<uint8_t>(40 + 180 * g), static_cast<uint8_t>(40 + 215 * b), 255};
}

// The side-view shape in world metres, or empty when the kind or its settings give none, which
// write() draws as a disc. A box is centred on its position; a ramp starts there with its low end.
std::vector<Point> outline(const content::PropPlacement& prop) {
    std::vector<Point> shape;
    const bool mirrored = std::fabs(prop.rotation.y) > 90;
    if (prop.kind == "box" && prop.settings.contains("size")) {
        const float hx = prop.settings["size"][0].get<float>() / 2, hy = prop.settings["size"][1].get<float>() / 2;
        shape = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    } else if (prop.kind == "ramp" && prop.settings.contains("length")) {
        // A prop turned by more than 90 degrees about y runs towards smaller x: a ramp of length 6
        // at x 50 then ends at x 44. Its tilt changes sign below for the same reason.
        const float l = prop.settings["length"].get<float>() * (mirrored ? -1 : 1), h = prop.settings["height"].get<float>();
        shape = {{0, 0}, {l, 0}, {l, h}};
    } else {
        return {};
    }
    const float a = prop.rotation.z * (mirrored ? -1 : 1) * kDegToRad;
    for (auto& [x, y] : shape) {
        // Both results are needed before x and y change, because x and y refer to the point
        // itself.
        const float rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
        x = prop.position.x + rx;
        y = prop.position.y + ry;
    }
    return shape;
}
} // namespace

std::string LevelMap::write(const content::LevelData& level, const std::string& title, const std::vector<PathSample>& path,
                            const std::filesystem::path& file) {
    float x0 = std::min(level.start.x, level.finish.x), x1 = std::max(level.start.x, level.finish.x);
    float y0 = std::min(level.start.y, level.finish.y), y1 = std::max(level.start.y, level.finish.y) + kGateHeight;
    for (const auto& piece : level.track) {
        for (const auto& p : piece.points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y + 2);
        }
    }
    for (const auto& prop : level.props) y1 = std::max(y1, prop.position.y + 2);
    for (const auto& s : path) y1 = std::max(y1, s.y + 1), y0 = std::min(y0, s.y - 1);
    y0 -= kGroundShown;
    // Water up to 4 m below the view still pulls the view down to a metre under its surface. With
    // y0 at -4, water at -6 moves y0 to -7, while water at -9 is left out.
    if (level.waterHeight > y0 - kGroundShown && level.waterHeight < y1) y0 = std::min(y0, level.waterHeight - 1);
    // The tighter direction decides: 400 m by 30 m gives min(1740 / 400, 900 / 30) = 4.35 pixels a
    // metre. The floor of 1 m keeps an empty extent from dividing by zero.
    const float scale = std::clamp(std::min((kWidth - 2.0f * kMargin) / std::max(1.0f, x1 - x0),
                                            kMaxHeightPixels / std::max(1.0f, y1 - y0)), kMinScale, kMaxScale);
    const int width = std::min(kWidth, static_cast<int>((x1 - x0) * scale) + 2 * kMargin);
    const int height = static_cast<int>((y1 - y0) * scale) + kMargin + kFooter + 24;
    // The margin is turned into metres so that x0 lands on column 30. The picture is 54 pixels
    // taller than drawing and footer together, which leaves room for the title.
    MapCanvas map(width, height, x0 - kMargin / scale, y0, scale, kFooter);
    map.fill(skyColour(level.sky));
    if (level.waterHeight > y0) {
        // The band runs 100 m past both ends to fill the side margins, and the canvas clips the
        // rest.
        map.polygon({{x0 - 100, y0}, {x1 + 100, y0}, {x1 + 100, level.waterHeight}, {x0 - 100, level.waterHeight}}, kWater);
    }
    for (const auto& piece : level.track) {
        std::vector<Point> body;
        for (const auto& p : piece.points) body.emplace_back(p.x, p.y);
        // The underside is walked backwards so that the outline goes round the body without
        // crossing itself.
        for (auto it = piece.points.rbegin(); it != piece.points.rend(); ++it) body.emplace_back(it->x, it->y - piece.thickness);
        map.polygon(body, kEarth);
        for (size_t i = 0; i + 1 < piece.points.size(); ++i) {
            map.line({piece.points[i].x, piece.points[i].y}, {piece.points[i + 1].x, piece.points[i + 1].y}, 3, kSurface);
        }
    }
    std::map<std::string, int> kinds;
    for (const auto& prop : level.props) {
        ++kinds[prop.kind];
        const Rgba8 colour = kindColour(prop.kind);
        const auto shape = outline(prop);
        if (!shape.empty()) map.polygon(shape, colour);
        else map.disc({prop.position.x, prop.position.y}, 6, colour);
    }
    for (const auto& c : level.checkpoints) map.line({c.x, c.y}, {c.x, c.y + kGateHeight}, 4, kCheckpoint);
    map.line({level.start.x, level.start.y - 0.9f}, {level.start.x, level.start.y + kGateHeight}, 4, kStart);
    for (int i = 0; i < 8; ++i) {
        const float y = level.finish.y + i * kGateHeight / 8;
        map.line({level.finish.x, y}, {level.finish.x, y + kGateHeight / 8}, 6, i % 2 ? Rgba8{255, 255, 255, 255} : kInk);
    }
    // Starting at 1 m/s keeps a ride that stands still from dividing by zero below.
    float fastest = 1;
    for (const auto& s : path) fastest = std::max(fastest, s.speed);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        map.line({path[i].x, path[i].y}, {path[i + 1].x, path[i + 1].y}, 3, speedColour(path[i].speed / fastest));
    }
    map.text(kMargin, 6, title, kInk);
    // Legend: the fixed marks, the props by kind, the speed scale.
    int x = kMargin;
    const int row1 = height - kFooter + 12, row2 = row1 + 26, row3 = row2 + 26;
    // Moves x past its label, so the next swatch follows on the same row; x must be set back to
    // the margin before a new row.
    auto swatch = [&](int row, Rgba8 colour, const std::string& label) {
        map.rect(x, row + 2, 14, 14, colour);
        x += 20 + map.text(x + 20, row, label, kInk) + 16;
    };
    swatch(row1, kStart, "start");
    swatch(row1, kCheckpoint, "checkpoint");
    swatch(row1, kInk, "finish (chequered)");
    swatch(row1, kEarth, "track");
    if (level.waterHeight > y0) swatch(row1, kWater, "water");
    x = kMargin;
    if (kinds.empty()) map.text(x, row2, "no props", kInk);
    for (const auto& [kind, count] : kinds) swatch(row2, kindColour(kind), kind + " x" + std::to_string(count));
    x = kMargin;
    if (!path.empty()) {
        x += map.text(x, row3, "bot's path by speed: 0", kInk) + 8;
        // Dividing by 119 makes the last of the 120 columns exactly the fastest colour.
        for (int i = 0; i < 120; ++i) map.rect(x + i, row3 + 2, 1, 14, speedColour(i / 119.0f));
        std::ostringstream top;
        top.precision(3);
        top << fastest * 3.6f << " km/h";
        map.text(x + 128, row3, top.str(), kInk);
    } else {
        map.text(x, row3, "no bot ride to draw", kInk);
    }
    std::string error;
    if (!map.image().writePng(file.string(), error)) return error;
    return "";
}

} // namespace levelcheck
