// The level loader on hostile files (what the fuzz target found and what it
// keeps checking): text nested too deep or too large is refused with one
// message before it is parsed; brackets inside a text do not count as nesting;
// a file past the size limit is refused unread.
#include "content/levels/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const std::string kValid = R"({"format": 1, "target_time_for_3_stars": 20, "start": {"position": [0, 1, 0]},
    "finish": {"position": [50, 0, 0]}, "track": [{"kind": "profile", "points": [[0, 0], [60, 0]]}]})";

TEST(LevelLoaderLimitsTest, DeepOrHugeTextIsRefusedWithOneMessage) {
    struct Case {
        std::string text;
        const char* message; // "" when the file reads
        const char* name;
    } cases[] = {
        {"{\"format\": 1, \"name\": " + nested(100000) + "}",
         "Deep.json: /: expected lists and objects nested at most 64 deep (deeper at byte 85)", "a hundred thousand lists deep"},
        {"{\"x\": " + nested(63) + "}", "", "63 lists inside the root object is still fine"},
        {std::string(kValid).insert(1, "\"name\": \"" + std::string(500, '[') + "\", "), "", "brackets inside a text"},
        {std::string(kValid).insert(1, "\"name\": \"\\\"" + std::string(500, '{') + "\", "), "", "after an escaped quote"},
        {"{\"format\": 1e400}", "Deep.json: /: expected JSON text (a number beyond the range of a double)",
         "a number no double holds (it used to escape the reader as an exception)"},
        {std::string(17 * 1024 * 1024, ' '), "Deep.json: /: expected a file of at most 16 MB (it has 17825792 bytes)", "17 MB of spaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::LevelReadResult read = content::LevelFile::read(c.text, "Deep.json");
        if (!*c.message) {
            for (const std::string& m : read.messages) {
                EXPECT_EQ(m.find("nested"), std::string::npos) << m;
                EXPECT_EQ(m.find("MB"), std::string::npos) << m;
            }
            continue;
        }
        ASSERT_EQ(read.messages.size(), 1u);
        EXPECT_EQ(read.messages[0], c.message);
        EXPECT_FALSE(read.level.has_value());
    }
}

TEST(LevelLoaderLimitsTest, AFilePastTheLimitIsRefusedUnread) {
    const auto file = std::filesystem::temp_directory_path() / ("flipline-huge-level-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << kValid;
    }
    std::filesystem::resize_file(file, 20u * 1024 * 1024); // sparse: no need to write 20 MB
    const content::LevelReadResult read = content::LevelFile::readFile(file);
    std::filesystem::remove(file);
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0], file.string() + ": /: expected a file of at most 16 MB (it has 20971520 bytes)");
    EXPECT_FALSE(read.level.has_value());
}

} // namespace
