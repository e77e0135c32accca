// Test helper: writes <prefix>0, <prefix>1, ... = 0, 1, ... into the stored
// settings of a data folder and prints "ack N" after each write that returned
// as saved. With count "forever" it runs until it is killed. With a batch size
// B, write N is one batch of the keys <prefix>N_0 .. <prefix>N_<B-1>, all = N.
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool writeOne(const std::string& prefix, long i, long batchSize) {
    if (batchSize == 0) return engine::Prefs::setInt(prefix + std::to_string(i), static_cast<int>(i));
    engine::PrefsBatch batch;
    for (long k = 0; k < batchSize; ++k) {
        batch.setInt(prefix + std::to_string(i) + "_" + std::to_string(k), static_cast<int>(i));
    }
    return engine::Prefs::write(batch);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: flipline_prefs_writer DATA_DIR PREFIX COUNT|forever [BATCH_SIZE]\n");
        return 2;
    }
    engine::Log::setEcho(false);
    if (!engine::Prefs::open(argv[1])) {
        for (const std::string& line : engine::Log::recent()) std::fprintf(stderr, "%s\n", line.c_str());
        return 3;
    }
    const std::string prefix = argv[2];
    const bool forever = std::string(argv[3]) == "forever";
    const long count = forever ? 0 : std::stol(argv[3]);
    const long batchSize = argc == 5 ? std::stol(argv[4]) : 0;
    for (long i = 0; forever || i < count; ++i) {
        if (!writeOne(prefix, i, batchSize)) return 4;
        std::string line = "ack " + std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
    }
    engine::Prefs::close();
    return 0;
}
