// libFuzzer target for the level loader: any bytes as a level file are read and
// checked as the game reads them (LevelFile), and a file that reads is built
// into its template (LevelBuilder) and thrown away. Neither may crash, hang or
// keep memory: libFuzzer with AddressSanitizer and UBSan says when one does.
// tools/fuzz/README.md says how to run it.
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
engine::EngineHost& host() {
    static engine::EngineHost bare{engine::EngineHostOptions::bare()};
    return bare;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const content::LevelReadResult read = content::LevelFile::read(text, "fuzz.json");
    if (read.level) {
        std::unique_ptr<engine::GameObject> level = content::LevelBuilder::build(*read.level);
        level.reset();
    }
    return 0;
}
