// Flipline's entry point: reads the flags and runs the game.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "game/replay/RideCheck.h"
#include "platform/device/ChildProcess.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    flipline::ParsedOptions parsed = flipline::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "flipline: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(flipline::usageText().c_str(), stdout);
        return 0;
    }
    // Rides are checked by this very binary, and only here is it known to be the game: a tool or
    // test that runs GameApp inside itself names the game binary itself, or checks nothing.
    RideCheck::setGameBinary(engine::ChildProcess::ownExecutable());
    flipline::GameApp app(parsed.options);
    return app.run();
}
