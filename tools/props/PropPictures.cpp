// flipline-prop-pictures OUT_DIR: one picture of each prop kind, as the prop
// gallery places it (content/levels/Gallery.json), seen from the riding side:
// OUT_DIR/<kind>.png, 400 x 240 pixels. The gallery builds its track of the
// level's ground alone, so the two plain kinds (box, ramp) are shown past its
// last prop, on the same track. Needs a display (Xvfb will do);
// scripts/prop-pictures.sh makes the pictures of content/levels/README.md.
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "tools/props/PropShots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 400, kHeight = 240; // pixels: small enough to keep in the repository

// A block and a wedge as a level file would place them, alone past the gallery's last prop.
void addPlainKinds(content::LevelData& level) {
    float past = 0;
    for (const content::PropPlacement& p : level.props) past = std::max(past, p.position.x);
    level.props.push_back({"ramp", {past + 20, 0, 0}, {}, {{"length", 6}, {"height", 0.6}}});
    level.props.push_back({"box", {past + 40, 0.5f, 0}, {}, {{"size", {2, 1, 2}}}});
}
// The props nearer the camera than `prop` (it looks from -z) and beside it along the track, hidden
// for its picture: a drum in the near lane would stand in front of the hammer and the far drum.
std::vector<engine::GameObject*> putAwayWhatStandsBefore(const std::vector<engine::GameObject*>& props,
                                                       const engine::GameObject& prop) {
    constexpr float kNearer = 1, kBeside = 12; // metres
    const engine::Vector3 at = prop.transform().position();
    std::vector<engine::GameObject*> hidden;
    for (engine::GameObject* other : props) {
        const engine::Vector3 o = other->transform().position();
        if (other == &prop || !other->activeSelf() || o.z > at.z - kNearer || std::abs(o.x - at.x) > kBeside) continue;
        other->setActive(false);
        hidden.push_back(other);
    }
    return hidden;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flipline-prop-pictures OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "flipline-prop-pictures: cannot make %s: %s\n", out.string().c_str(), made.message().c_str());
        return 1;
    }
    const std::filesystem::path file = content::LevelLibrary::galleryFile(content::LevelLibrary::shippedFolder());
    content::LevelReadResult read = content::LevelFile::readFile(file);
    for (const std::string& line : read.messages) std::fprintf(stderr, "%s\n", line.c_str());
    if (!read.level) return 1;

    engine::EngineHostOptions options;
    options.window = {"prop pictures", kWidth, kHeight, false, false, false, true};
    options.audioDevice = false;
    options.input = false;
    options.ui = false;
    std::string error;
    auto host = engine::EngineHost::windowed(options, error);
    if (!host) {
        std::fprintf(stderr, "flipline-prop-pictures: no window: %s\n", error.c_str());
        return 1;
    }
    content::configureLayers();
    addPlainKinds(*read.level);
    content::PropShots shots(*host, *read.level);
    std::set<std::string> done;
    int failed = 0;
    for (size_t i = 0; i < shots.props().size(); ++i) {
        const std::string& kind = shots.kindOf(i);
        if (!done.insert(kind).second) continue; // the first of each kind
        engine::GameObject& prop = *shots.props()[i];
        const std::vector<engine::GameObject*> between = putAwayWhatStandsBefore(shots.props(), prop);
        shots.frame(prop);
        engine::Image picture;
        const std::filesystem::path png = out / (kind + ".png");
        const bool shot = shots.shoot(picture, error) && picture.writePng(png.string(), error);
        for (engine::GameObject* other : between) other->setActive(true);
        if (!shot) {
            std::fprintf(stderr, "flipline-prop-pictures: %s: %s\n", png.string().c_str(), error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n", png.string().c_str());
    }
    return failed == 0 ? 0 : 1;
}
