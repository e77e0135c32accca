// flipline-prop-pictures OUT_DIR: one picture of each prop kind, as the prop
// gallery places it (content/levels/Gallery.json), seen from the riding side:
// OUT_DIR/<kind>.png, 400 x 240 pixels. Needs a display (Xvfb will do);
// scripts/prop-pictures.sh makes the pictures of content/levels/README.md.
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "tools/props/PropShots.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {
constexpr int kWidth = 400, kHeight = 240; // pixels: small enough to keep in the repository
}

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
    const content::LevelReadResult read = content::LevelFile::readFile(file);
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
    content::PropShots shots(*host, *read.level);
    std::set<std::string> done;
    int failed = 0;
    for (size_t i = 0; i < shots.props().size(); ++i) {
        const std::string& kind = shots.kindOf(i);
        if (!done.insert(kind).second) continue; // the first of each kind
        shots.frame(*shots.props()[i]);
        engine::Image picture;
        const std::filesystem::path png = out / (kind + ".png");
        if (!shots.shoot(picture, error) || !picture.writePng(png.string(), error)) {
            std::fprintf(stderr, "flipline-prop-pictures: %s: %s\n", png.string().c_str(), error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n", png.string().c_str());
    }
    return failed == 0 ? 0 : 1;
}
