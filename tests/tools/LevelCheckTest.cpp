// The level checker: the shipped levels check clean with one summary line each;
// broken files get one message naming the file, the JSON path and what was
// expected; rides off a person's pace and star times off the rule are named;
// the star-time rule itself.
#include "content/levels/LevelLibrary.h"
#include "tests/support/ScratchFolder.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/StarRule.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kContent = fs::path(FLIPLINE_SOURCE_DIR) / "content";

// Joins the faults of all reports, one to a line, so that a test can compare the whole with an
// empty string or search it without knowing which report holds a message.
std::string allFaults(const std::vector<levelcheck::LevelReport>& reports) {
    std::string out;
    for (const auto& r : reports) {
        for (const auto& f : r.faults) out += f + "\n";
    }
    return out;
}

TEST(LevelCheckTest, TheShippedLevelsCheckCleanWithOneSummaryLineEach) {
    levelcheck::CheckOptions o;
    o.levels = kContent / "levels";
    o.bikes = kContent / "bikes";
    o.rides = kContent / "rides";
    const auto reports = levelcheck::LevelCheck::run(o);
    EXPECT_EQ(allFaults(reports), "");
    const int levels = levelcheck::LevelCheck::levelCount(o.levels);
    ASSERT_GE(levels, 3);
    // This has to be an ASSERT: the loop below indexes reports[n - 1] and would read past the end
    // of a shorter list.
    ASSERT_EQ(reports.size(), static_cast<size_t>(levels) + 1) << "a line per level and one for the set";
    for (int n = 1; n <= levels; ++n) {
        const std::string& line = reports[n - 1].summary;
        SCOPED_TRACE(line);
        // Searching backwards from position 0 can match only at the start of the line, and the
        // space after the number keeps Level1 from accepting a line about Level10.
        EXPECT_EQ(line.rfind("Level" + std::to_string(n) + " ", 0), 0u);
        for (const char* part : {" m, ", "checkpoint", "3 stars <= ", "2 stars <= ", "bot: bike 0 "}) {
            EXPECT_NE(line.find(part), std::string::npos) << "the summary says " << part;
        }
    }
}

// A small content tree in a scratch folder, with one bike file and no levels or rides yet. A test
// writes its level files, and recordings if it needs them, then passes `o` to the checker. The
// bikes folder is the scratch root itself, with levels and rides below it.
class BrokenLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "rides");
        std::ofstream(dir / "Bike0.json") << "{}";
        o.levels = dir / "levels";
        o.bikes = dir;
        o.rides = dir / "rides";
        // Off by default because most of these tests write no recordings; a test about rides or
        // star times turns it on before it runs the checker.
        o.checkRides = false;
    }
    // A level to spoil, parsed afresh on each call so that one case's change never reaches the
    // next. It rides along +x from 0 past a checkpoint at 100 to the finish at 200, on ground from
    // -10 to 250. Its star time of 16 is one second short of what the ride tests expect.
    static json good() {
        return json::parse(R"({
            "format": 1, "target_time_for_3_stars": 16,
            "start": {"position": [0, 0.9, 0]}, "checkpoints": [{"position": [100, 0, 0]}],
            "finish": {"position": [200, 0, 0]},
            "track": [{"kind": "profile", "points": [[-10, 0], [250, 0]]}]
        })");
    }
    // Replaces the level file if it is there. The temporary stream closes at the end of the
    // statement, so the text is on disk before the checker opens it.
    void write(int level, const std::string& text) { std::ofstream(dir / "levels" / ("Level" + std::to_string(level) + ".json")) << text; }
    // The path as text, built just as in write(), because the expected messages begin with it.
    std::string file(int level) const { return (dir / "levels" / ("Level" + std::to_string(level) + ".json")).string(); }
    test_support::ScratchFolder dir{"levelcheck"};
    levelcheck::CheckOptions o;
};

// Each case changes one entry of a good level. Turning the heading to -x moves nothing, yet the
// finish at 200 now lies behind the start at 0. The added checkpoint at 50 comes after the one at
// 100, so the message points at index 1, the later entry.
TEST_F(BrokenLevelTest, EachBrokenFileGetsOneMessageWithItsFileAndPath) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* message; // after "FILE: "
    } cases[] = {
        {"finish behind the start", [](json& j) { j["finish"]["position"][0] = -5; },
         "/finish/position/0: expected a finish ahead of the start along its heading"},
        {"finish behind a -x start", [](json& j) { j["start"]["heading"] = "-x"; },
         "/finish/position/0: expected a finish ahead of the start along its heading"},
        {"checkpoint past the finish", [](json& j) { j["checkpoints"][0]["position"][0] = 300; },
         "/checkpoints/0/position/0: expected checkpoints in riding order between the start and the finish"},
        {"checkpoints out of order", [](json& j) { j["checkpoints"].push_back({{"position", {50, 0, 0}}}); },
         "/checkpoints/1/position/0: expected checkpoints in riding order between the start and the finish"},
        {"start in the air", [](json& j) { j["start"]["position"][1] = 30; },
         "/start/position: expected ground at most 5 m under the start"},
        {"a typo", [](json& j) { j["chekpoints"] = json::array(); }, "/chekpoints: expected no entry of this name (unknown key, ignored)"},
        {"NaN-like text for a number", [](json& j) { j["target_time_for_3_stars"] = "NaN"; },
         "/target_time_for_3_stars: expected a number from 1 to 3600 (got \"NaN\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json level = good();
        c.spoil(level);
        write(1, level.dump());
        const std::string faults = allFaults(levelcheck::LevelCheck::run(o));
        EXPECT_NE(faults.find(file(1) + ": " + c.message), std::string::npos) << faults;
    }
}

TEST_F(BrokenLevelTest, FilesThatCannotBeLoadedAreNamed) {
    // The text breaks off after 23 bytes, so the parser reports byte 24, the first position past
    // the end.
    write(1, "{\"format\": 1, \"start\": ");
    json two = good();
    // Taken out of level 2 because the rule on checkpoints starts there.
    two.erase("checkpoints");
    write(2, two.dump());
    // Level 3 is left out on purpose; the gap is reported against Level4.json, the file behind it.
    write(4, good().dump());
    const auto reports = levelcheck::LevelCheck::run(o);
    const std::string faults = allFaults(reports);
    EXPECT_NE(faults.find(file(1) + ": /: expected JSON text (not valid at byte 24)"), std::string::npos) << faults;
    EXPECT_EQ(reports[0].summary, "Level1: refused (1 fault)");
    EXPECT_NE(faults.find(file(2) + ": /checkpoints: expected at least one checkpoint from level 2 on"), std::string::npos) << faults;
    EXPECT_NE(faults.find(file(4) + ": expected level numbers without a gap (Level3.json is missing, so the game never loads it)"),
              std::string::npos) << faults;
}

TEST_F(BrokenLevelTest, RidesOffAPersonsPaceAndStarTimesOffTheRuleAreNamed) {
    o.checkRides = true;
    write(1, good().dump());
    // Key changes belong on frames 1 + 6k: frame 7 fits with k = 1, while frame 10 falls between 7
    // and 13 and must be named.
    const fs::path ride = dir / "rides" / "level1-bike0.rec";
    std::ofstream(ride) << "flipline-recording 1\nseed 7\nscene 2\nflag --level 1\nscreen 1280 720\nframes\n"
                           "7 key-down Space\n10 key-down D\nend 900\n";
    // The bot's time is read from this line: 14.57 s plus a tenth is 16.027 s, which rounds up to
    // 17, against the 16 stored in the level.
    std::ofstream(dir / "rides" / "release-hashes.txt") << "level1-bike0.rec 0123456789abcdef 14.57 0 1\n";
    const std::string faults = allFaults(levelcheck::LevelCheck::run(o));
    EXPECT_NE(faults.find(ride.string() + ": frame 10: expected input changes on frames 1, 7, 13, ... (every 6 frames)"),
              std::string::npos) << faults;
    EXPECT_NE(faults.find(file(1) + ": /target_time_for_3_stars: expected 17 (the bot's time on bike 0, 14.57 s, plus 10 %, rounded up "
                                    "to whole seconds) (got 16.00)"),
              std::string::npos) << faults;

    // Setting the star times writes the rule's number into that entry alone.
    const auto lines = levelcheck::LevelCheck::setStarTimes(o);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], file(1) + ": target_time_for_3_stars 16 -> 17 (bot time on bike 0 14.57 s)");
    json expected = good();
    expected["target_time_for_3_stars"] = 17;
    // Compared as parsed JSON, so layout does not matter but a change to any other entry fails the
    // test.
    EXPECT_EQ(json::parse(std::ifstream(file(1))), expected);
    // Looks for the star-time fault alone, since the recording still has its key change on frame
    // 10 and that fault stays.
    EXPECT_EQ(allFaults(levelcheck::LevelCheck::run(o)).find("target_time_for_3_stars"), std::string::npos);
}

// In doubles 50 * 1.1 comes out slightly above 55, so a bare round-up would give 56; the rule has
// to give 55 and still lift 13.897 to 14.
TEST(StarRuleTest, TheStarterBikesBotTimePlusATenthRoundedUpToWholeSeconds) {
    struct Case {
        double bot;
        int stars;
        const char* name;
    } cases[] = {
        {12.6333, 14, "13.90 rounds up"},
        {10.0, 11, "exactly 11 stays 11 though 1.1 is not exact in binary"},
        {14.5666, 17, "16.02 rounds up"},
        {0.5, 1, "a very short ride still has a whole second"},
        {50.0, 55, "a whole number"},
    };
    for (const Case& c : cases) EXPECT_EQ(levelcheck::StarRule::threeStarSeconds(c.bot), c.stars) << c.name;
}

// Another bike's faster ride does not set the pace: every player has the starter bike.
TEST_F(BrokenLevelTest, TheStarTimeFollowsTheStarterBikeNotTheFastest) {
    o.checkRides = true;
    std::ofstream(dir / "Bike1.json") << "{}";
    write(1, good().dump());
    // Both recordings change keys on frame 7 only, which fits the six-frame grid, and differ just
    // in the bike they name.
    for (int bike : {0, 1}) {
        std::ofstream(dir / "rides" / ("level1-bike" + std::to_string(bike) + ".rec"))
            << "flipline-recording 1\nseed 7\nscene 2\nflag --level 1\nflag --bike " << bike
            << "\nscreen 1280 720\nframes\n7 key-down Space\nend 900\n";
    }
    // The times are far enough apart to tell which bike was used: 9.2 s on bike 1 would give 10.12
    // and so 11, while 14.57 s on bike 0 gives 17.
    std::ofstream(dir / "rides" / "release-hashes.txt") << "level1-bike0.rec 0123456789abcdef 14.57 0 0\n"
                                                         << "level1-bike1.rec 0123456789abcdef 9.2 0 0\n";
    const auto lines = levelcheck::LevelCheck::setStarTimes(o);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], file(1) + ": target_time_for_3_stars 16 -> 17 (bot time on bike 0 14.57 s)");
    // Checks the rewritten file again, so that setting the star times and checking them must agree
    // on the same bike.
    EXPECT_EQ(allFaults(levelcheck::LevelCheck::run(o)).find("target_time_for_3_stars"), std::string::npos);
}

} // namespace
