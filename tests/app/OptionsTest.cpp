/*
 * Checks how a command line becomes game options and how a recording hands part of them to its
 * replay. parseOptions takes the whole argument list, program name first, and gives the options
 * together with an error text that is empty on success. recordedFlags reduces parsed options to
 * name and value pairs that describe the start of a run, and applyRecordedFlags puts such pairs
 * into fresh options, reporting errors the same way. The functions are called directly, without
 * starting the game, and errors are matched by a part of their text so that the rest of the
 * wording can change.
 */
#include "app/AppOptions.h"
#include "app/RecordedFlags.h"

#include <gtest/gtest.h>

using flipline::parseOptions;

namespace {

TEST(OptionsTest, GoodCommandLines) {
    // The numbers all differ, so a value that lands in the wrong field shows up. Scene 2 is the
    // upper end of its range, 0 to 2.
    auto parsed = parseOptions({"flipline", "--headless", "--data-dir", "/tmp/x", "--frames", "120", "--now",
                                "2027-01-05T10:00", "--scene", "2", "--level", "7", "--bike", "3", "--seed", "42",
                                "--os-level", "29", "--memory-mb", "3900", "--ads", "rewardedFill=false,loadDelaySeconds=2",
                                "--debug-keys", "--gallery"});
    // The fields below are worth reading only if the parse succeeded, so an error ends the test
    // here.
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.frames, 120);
    // The next line reads through this optional, which must not be empty by then.
    ASSERT_TRUE(o.now);
    EXPECT_EQ(o.now->hour, 10);
    EXPECT_EQ(o.scene, 2);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.bike, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.osLevel, 29);
    EXPECT_EQ(o.memoryMb, 3900);
    // The ads settings are checked while parsing but kept as the text that was given, so they can
    // be written to a recording unchanged.
    EXPECT_EQ(o.ads, "rewardedFill=false,loadDelaySeconds=2");
    EXPECT_TRUE(o.debugKeys);
    EXPECT_TRUE(o.gallery);
    EXPECT_FALSE(parseOptions({"flipline", "--headless"}).options.debugKeys) << "players ride without the tuning keys";
    EXPECT_FALSE(parseOptions({"flipline", "--headless"}).options.gallery) << "players ride the levels";
}

TEST(OptionsTest, BadCommandLinesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected error. Some rows give just the flag's name, where it matters only
        // that the message points to the right flag.
        std::string mentions;
    };
    // The rows cover bad values first, then flags that are good alone but not together. 2027-02-30
    // has the right form but is no real day, so the calendar is checked too. Levels start at 1 and
    // bikes at 0, so "1:0" is a valid LEVEL:BIKE while "0:1" is not. The seed row puts its flag
    // before --replay: a clash must be found in either order. With --verify-ride the message still
    // speaks of --replay, because the check runs as one.
    const Case cases[] = {
        {{"flipline", "--fullscreen"}, "unknown flag '--fullscreen'"},
        {{"flipline", "--frames"}, "--frames needs a value"},
        {{"flipline", "--frames", "ten"}, "--frames expects a whole number"},
        {{"flipline", "--frames", "-5"}, "--frames"},
        {{"flipline", "--scene", "3"}, "--scene expects a whole number from 0 to 2"},
        {{"flipline", "--now", "tomorrow"}, "--now expects a local date"},
        {{"flipline", "--now", "2027-02-30T10:00"}, "--now"},
        {{"flipline", "--level", "0"}, "--level"},
        {{"flipline", "--seed", "1.5"}, "--seed"},
        {{"flipline", "--ads", "rewardedFil=false"}, "--ads expects ad stand-in settings: unknown ads option 'rewardedFil'"},
        {{"flipline", "--ads", "rewardedFill"}, "--ads expects ad stand-in settings: ads option 'rewardedFill' is not name=value"},
        {{"flipline", "--ads", "loadDelaySeconds=-5"}, "--ads expects ad stand-in settings: bad ads options"},
        {{"flipline", "--record", ""}, "--record expects a file path"},
        {{"flipline", "--replay"}, "--replay needs a value"},
        // A replay takes its start and its input from the recording alone.
        {{"flipline", "--replay", "r.rec", "--level", "3"}, "flag --level cannot go with --replay"},
        {{"flipline", "--seed", "1", "--replay", "r.rec"}, "flag --seed cannot go with --replay"},
        {{"flipline", "--replay", "r.rec", "--script", "s.txt"}, "flag --script cannot go with --replay"},
        {{"flipline", "--replay", "r.rec", "--record", "again.rec"}, "flag --record cannot go with --replay"},
        {{"flipline", "--replay", "r.rec", "--scene", "0"}, "flag --scene cannot go with --replay"},
        // A ride's check replays it as a replay does; import and export are runs of their own.
        {{"flipline", "--verify-ride", "r.ride", "--level", "3"}, "flag --level cannot go with --replay"},
        {{"flipline", "--ride-out", "o.ride"}, "flag --ride-out goes with --verify-ride"},
        {{"flipline", "--verify-ride", "r.ride", "--keep-faster"}, "flag --keep-faster goes with --ride-out"},
        {{"flipline", "--import-ride", "r.ride", "--script", "s.txt"}, "flag --import-ride cannot go with"},
        {{"flipline", "--import-ride", "r.ride", "--export-ride", "1:0"}, "are runs of their own"},
        {{"flipline", "--export-ride", "1"}, "--export-ride expects LEVEL:BIKE"},
        {{"flipline", "--export-ride", "0:1"}, "--export-ride expects LEVEL:BIKE"},
        {{"flipline", "--export-ride", "2:x"}, "--export-ride expects LEVEL:BIKE"},
        {{"flipline", "--replay", "r.rec", "--now", "2027-01-05T10:00"}, "flag --now cannot go with --replay"},
        {{"flipline", "--replay", "r.rec", "--gallery"}, "flag --gallery cannot go with --replay"},
    };
    for (const Case& c : cases) {
        auto parsed = parseOptions(c.args);
        // Only the last argument is printed to tell the rows apart; the error beside it usually
        // names the flag.
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << c.args.back() << " -> " << parsed.error;
    }
}

// The counterpart to the clashes above: these flags change where output goes, what is printed or
// when the run stops, but not what is replayed.
TEST(OptionsTest, AReplayMayChooseWhereItWritesAndHowLongItRuns) {
    auto parsed = parseOptions({"flipline", "--replay", "r.rec", "--headless", "--data-dir", "/tmp/x", "--frames", "9",
                                "--dump-state", "d.json", "--print-hash"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.replay, "r.rec");
    EXPECT_TRUE(parsed.options.printHash);
}

TEST(OptionsTest, RecordedFlagsGiveTheSameStartBack) {
    // Mixes flags that belong to the start with others that do not, so the test can see which ones
    // recordedFlags drops.
    auto parsed = parseOptions({"flipline", "--level", "7", "--bike", "3", "--now", "2027-01-05T10:00", "--os-level",
                                "29", "--memory-mb", "3900", "--ads", "rewardedFill=false", "--data-dir", "/tmp/x",
                                "--frames", "5", "--seed", "4", "--scene", "2", "--debug-keys", "--gallery"});
    ASSERT_EQ(parsed.error, "");
    const flipline::FlagList flags = flipline::recordedFlags(parsed.options);
    // Begins with the defaults, so the values chosen above can arrive only through the recorded
    // list.
    flipline::AppOptions replayed;
    ASSERT_EQ(flipline::applyRecordedFlags(flags, replayed), "");
    const flipline::AppOptions& o = parsed.options;
    EXPECT_EQ(replayed.level, o.level);
    EXPECT_EQ(replayed.bike, o.bike);
    EXPECT_EQ(replayed.now, o.now);
    EXPECT_EQ(replayed.osLevel, o.osLevel);
    EXPECT_EQ(replayed.memoryMb, o.memoryMb);
    EXPECT_EQ(replayed.ads, o.ads);
    EXPECT_TRUE(replayed.debugKeys) << "the tuning keys change the ride, so a replay needs them too";
    EXPECT_TRUE(replayed.gallery) << "a ride of the prop gallery replays on the gallery";
    // Where a run writes and how long it lasts are not part of its start.
    EXPECT_EQ(flags.size(), 8u);
    EXPECT_TRUE(replayed.dataDir.empty());
    EXPECT_FALSE(replayed.frames);
}

TEST(OptionsTest, ARecordingMayNotSetFlagsOutsideTheStart) {
    struct Case {
        flipline::FlagList flags;
        std::string mentions;
    };
    // The first two rows name flags a recording may not carry. The others name permitted flags
    // with bad values, which get the same checks as on the command line. --debug-keys and
    // --gallery take no value there, but a recorded flag is a pair, so they are stored with the
    // value "on" and any other text is refused.
    const Case cases[] = {
        {{{"--data-dir", "/home/someone"}}, "flag --data-dir is not one a recording may set"},
        {{{"--script", "x.txt"}}, "flag --script is not one a recording may set"},
        {{{"--level", "zero"}}, "--level expects a whole number"},
        {{{"--now", "yesterday"}}, "--now expects a local date"},
        {{{"--debug-keys", "yes"}}, "flag --debug-keys takes the value on, not 'yes'"},
        {{{"--gallery", "1"}}, "flag --gallery takes the value on, not '1'"},
    };
    for (const Case& c : cases) {
        // New options for each row, so nothing applied by an earlier one can affect the result.
        flipline::AppOptions options;
        const std::string error = flipline::applyRecordedFlags(c.flags, options);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.flags[0].first << " -> " << error;
    }
}

} // namespace
