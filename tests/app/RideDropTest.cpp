// A ride file dropped on the game's window, in a real window under Xvfb: it is checked by a replay
// in the game binary before it counts; a valid ride is kept as the best of its level and bike, and
// a tampered or foreign file is refused with one line naming the file and the reason, shown in the
// menu's message box, with the kept best left as it was. Skipped with the reason when Xvfb is missing.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "game/menu/MainMenu.h"
#include "game/replay/RideCheck.h"
#include "game/replay/RideFile.h"
#include "platform/ui/Text.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void drop(const fs::path& file) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(file.string().c_str()); // the window frees it
    SDL_PushEvent(&event);
}

std::string menuMessage() {
    const MainMenu* menu = MainMenu::Instance.get();
    const engine::Text* line = menu ? menu->iswhBuymoneytxt.get() : nullptr;
    return line ? line->text() : std::string();
}

TEST(RideDropTest, ADroppedRideIsCheckedBeforeItCountsAndABadOneIsRefusedWithItsReason) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path dir = fs::temp_directory_path() / ("flipline-ride-drop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto checked = test_support::runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                               " --ride-out " + (dir / "friend.ride").string());
    ASSERT_EQ(checked.exitCode, 0) << checked.output;
    const std::string good = readText(dir / "friend.ride");
    const std::string hash = RideFile::parse(good, "friend.ride").ride.meta.hash;
    std::string tampered = good;
    tampered.replace(tampered.find("hash " + hash), 5 + hash.size(), "hash " + std::string(hash.size(), '0'));
    std::ofstream(dir / "tampered.ride", std::ios::binary) << tampered;
    std::ofstream(dir / "notes.txt") << "not a ride\n";

    RideCheck::setGameBinary(FLIPLINE_BINARY); // as the game's main() does
    flipline::AppOptions options;
    options.dataDir = dir / "data";
    options.scene = 1;
    options.noSound = true;
    flipline::GameApp app(options);
    ASSERT_TRUE(app.begin());
    const fs::path best = dir / "data" / "rides" / "level1-bike0.ride";
    // Steps the game until `done` (a check runs meanwhile, in real time).
    auto stepUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 3min;
        while (std::chrono::steady_clock::now() < deadline && app.step()) {
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    };
    auto stepUntilSaid = [&](const std::string& what) {
        return stepUntil([&] { return menuMessage().find(what) != std::string::npos; });
    };
    ASSERT_TRUE(stepUntil([] { return MainMenu::Instance.get() != nullptr; })) << "the menu did not open";

    drop(dir / "friend.ride");
    ASSERT_TRUE(stepUntilSaid("import kept: ride " + (dir / "friend.ride").string())) << menuMessage();
    ASSERT_TRUE(fs::exists(best));
    const std::string kept = readText(best);
    EXPECT_EQ(RideFile::parse(kept, best.string()).ride.meta.hash, hash);

    struct Case {
        fs::path file;
        std::string said;
        const char* name;
    };
    for (const Case& c : {Case{dir / "tampered.ride", "import refused: ride " + (dir / "tampered.ride").string() + ": refused: its replay ends in hash " + hash, "a tampered hash"},
                          Case{dir / "notes.txt", "import refused: " + (dir / "notes.txt").string() + ": is not a ride file", "not a ride"},
                          Case{dir / "missing.ride", "import refused: " + (dir / "missing.ride").string() + ": cannot be read", "no such file"}}) {
        drop(c.file);
        EXPECT_TRUE(stepUntilSaid(c.said)) << c.name << ": " << menuMessage();
        EXPECT_EQ(readText(best), kept) << c.name << ": the kept best is as it was";
    }
    EXPECT_EQ(app.end(), 0);
    RideCheck::setGameBinary({});
    fs::remove_all(dir);
}

} // namespace
