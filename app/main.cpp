// Flipline's entry point: reads the flags and runs the game.
#include "app/AppOptions.h"
#include "app/GameApp.h"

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
    flipline::GameApp app(parsed.options);
    return app.run();
}
