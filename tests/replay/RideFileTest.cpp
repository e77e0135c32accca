// Ride files: what reads back, and every kind of bad file refused with its file and reason.
#include "game/replay/RideFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A short ride of level 3 with bike 2: the smallest file that shows every line.
constexpr const char* kRide = R"(flipline-ride 1
level 3
bike 2
time 41.2333336
flips 2 1
stars 3
hash 0f1e2d3c4b5a6978
frames 1 31 300
checkpoint 120 2.5
recording
flipline-recording 1
seed 7
scene 2
flag --level 3
flag --bike 2
screen 1280 720
state Ride.clock {"fixedAccumulator":0.0123,"physicsTime":12.5,"realtime":13.0,"time":12.5123,"unscaledTime":13.0}
frames
31 key-down Up
120 pose "PlayerBike/Trail" 1 2 3 0 0 0 1
200 key-up Up
end 300
)";

// Swaps the first match of `from` and leaves later ones, which the bad-file table relies on: "bike
// 2\n" occurs in the head and again in the recording's --bike flag, and just the head's is
// changed. EXPECT is used since ASSERT cannot return from a function that gives back a value. Text
// without a match comes back unchanged, as replace() at npos would throw and end the test there.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Takes the good text through parse, toText and parse again. The counts show how the recording is
// split: its two key lines become events and its pose line goes to poses, so events.size() is 2
// and not 3.
TEST(RideFileTest, ARideReadsBackAsItWasWritten) {
    const ReadRide read = RideFile::parse(kRide, "best.ride");
    ASSERT_EQ(read.error, "");
    const RideMeta& m = read.ride.meta;
    EXPECT_EQ(m.level, 3);
    EXPECT_EQ(m.bike, 2);
    EXPECT_FLOAT_EQ(m.seconds, 41.2333336f);
    EXPECT_EQ(m.frontFlips, 2);
    EXPECT_EQ(m.backFlips, 1);
    EXPECT_EQ(m.stars, 3);
    EXPECT_EQ(m.hash, "0f1e2d3c4b5a6978");
    EXPECT_EQ(m.startFrame, 1);
    EXPECT_EQ(m.timerStartFrame, 31);
    EXPECT_EQ(m.finishFrame, 300);
    ASSERT_EQ(m.checkpoints.size(), 1u);
    EXPECT_EQ(m.checkpoints[0].frame, 120);
    EXPECT_EQ(read.ride.recording.events.size(), 2u);
    EXPECT_EQ(read.ride.recording.poses.size(), 1u);
    EXPECT_EQ(read.ride.recording.lastFrame, 300);
    // Written again, it is the same text, and the time keeps every bit.
    const std::string written = RideFile::toText(read.ride);
    const ReadRide again = RideFile::parse(written, "again.ride");
    ASSERT_EQ(again.error, "");
    // The second writing is compared with the first, not with kRide, so the writer may lay out its
    // text differently from the sample as long as its own output is stable.
    EXPECT_EQ(RideFile::toText(again.ride), written);
    // Compared exactly, where EXPECT_FLOAT_EQ above allows a few units in the last place. The
    // writer has to print enough digits for this; nine significant ones, as in 41.2333336, are
    // enough for a float.
    EXPECT_EQ(again.ride.meta.seconds, m.seconds);
}

TEST(RideFileTest, EveryKindOfBadFileIsRefusedNamingTheFileAndTheReason) {
    struct Case {
        std::string from, to;      // the change to the good file
        std::string expected;      // part of the message
        const char* name;
    };
    const std::vector<Case> cases = {
        {"flipline-ride 1", "flipline-ride 2", "best.ride:1: expected format version 1", "another format version"},
        {"flipline-ride 1", "flipline-recording 1", "best.ride:1: expected 'flipline-ride 1'", "a bare recording"},
        {"level 3\n", "", "expected a 'level' line before 'recording'", "no level line"},
        {"bike 2\n", "bike two\n", "best.ride:3: expected 'bike N'", "a bike that is not a number"},
        {"time 41.2333336", "time -4", "best.ride:4: expected 'time SECONDS'", "a negative time"},
        {"stars 3", "stars 4", "best.ride:6: expected 'stars N' (0 to 3)", "four stars"},
        {"hash 0f1e2d3c4b5a6978", "hash 0F1E", "best.ride:7: expected 'hash HEX'", "a short hash"},
        {"frames 1 31 300", "frames 300 31 1", "best.ride:8: expected 'frames START TIMER FINISH'", "frames backwards"},
        {"stars 3\n", "stars 3\nstars 2\n", "best.ride:7: expected each line once", "a line twice"},
        {"checkpoint 120 2.5", "speed 120", "best.ride:9: expected level, bike", "an unknown line"},
        {std::string(kRide).substr(std::string(kRide).find("recording\n")), "", "expected a 'recording' line, got the end of the file",
         "no recording"},
        {std::string(kRide).substr(std::string(kRide).find("ars 3\n")), "ar", "best.ride:6: the file ends inside this line (cut short)",
         "a file cut in its head"},
        {"end 300\n", "", "best.ride:", "a recording cut short"},
        {"1 2 3 0 0 0 1\n200 key-up Up\nend 300\n", "1 2 3 0", "best.ride:20: the file ends inside this line (cut short)",
         "a file cut inside a pose line"},
        {"flag --level 3", "flag --level 4", "best.ride: it says level 3 but its recording starts level 4", "a level not the recording's"},
        {"flag --bike 2", "flag --bike 5", "best.ride: it says bike 2 but its recording rides bike 5", "a bike not the recording's"},
        {"scene 2", "scene 1", "best.ride: its recording starts in scene 1", "a recording of the menu"},
        {"flag --bike 2\n", "flag --bike 2\nflag --gallery on\n", "prop gallery", "a gallery ride"},
        {"end 300", "end 299", "its finish (frame 300) is after its recording ends (frame 299)", "a finish after the end"},
        {"31 key-down Up", "31 key-down NoSuchKey", "best.ride:19: expected", "an unknown key in the recording"},
    };
    for (const Case& c : cases) {
        const ReadRide read = RideFile::parse(replaced(kRide, c.from, c.to), "best.ride");
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.name << ": " << read.error;
        // The good text says level 3, so a 0 here shows that the half-read ride was dropped. This
        // matters most for the late refusals, where the head had been read before the recording
        // was found wrong.
        EXPECT_EQ(read.ride.meta.level, 0) << c.name << ": a refused file gives no ride";
    }
}

class RideFileOnDisk : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed to a loader. Binary mode keeps the byte count equal to
        // text.size().
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    test_support::ScratchFolder dir{"ridefile"};
};

TEST_F(RideFileOnDisk, TheHeadAloneReadsFastAndStillSeesAFileCutShort) {
    const ReadRide whole = RideFile::loadMeta(write("good.ride", kRide));
    ASSERT_EQ(whole.error, "");
    EXPECT_FLOAT_EQ(whole.ride.meta.seconds, 41.2333336f);
    const std::string text = kRide;
    // Forty bytes take away the end line, the key-up line and the pose's numbers, and stop within
    // the quoted name. The head is still whole, so loadMeta can notice the cut only by looking at
    // the end of the file as well.
    const ReadRide cut = RideFile::loadMeta(write("cut.ride", text.substr(0, text.size() - 40)));
    EXPECT_NE(cut.error.find("cut.ride: its recording has no end line"), std::string::npos) << cut.error;
    const ReadRide missing = RideFile::loadMeta(dir / "none.ride");
    EXPECT_NE(missing.error.find("none.ride: cannot be read"), std::string::npos) << missing.error;
}

TEST_F(RideFileOnDisk, AFileLargerThanARideMayBeIsRefusedUnread) {
    const fs::path big = write("big.ride", kRide);
    // One byte over the limit is the smallest size that must be refused. The file still begins
    // with a good ride, so a message about its size shows that the size was tested before the
    // content.
    fs::resize_file(big, RideFile::kMaxBytes + 1); // sparse: nothing is written
    for (const ReadRide& read : {RideFile::load(big), RideFile::loadMeta(big)}) {
        EXPECT_NE(read.error.find("big.ride: is " + std::to_string(RideFile::kMaxBytes + 1) + " bytes, more than a ride may be"),
                  std::string::npos)
            << read.error;
    }
}

} // namespace
