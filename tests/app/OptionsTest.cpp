#include "app/AppOptions.h"

#include <gtest/gtest.h>

using flipline::parseOptions;

namespace {

TEST(OptionsTest, GoodCommandLines) {
    auto parsed = parseOptions({"flipline", "--headless", "--data-dir", "/tmp/x", "--frames", "120", "--now",
                                "2027-01-05T10:00", "--scene", "2", "--level", "7", "--bike", "3", "--seed", "42",
                                "--os-level", "29", "--memory-mb", "3900", "--ads", "rewardedFill=false,loadDelaySeconds=2"});
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.frames, 120);
    ASSERT_TRUE(o.now);
    EXPECT_EQ(o.now->hour, 10);
    EXPECT_EQ(o.scene, 2);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.bike, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.osLevel, 29);
    EXPECT_EQ(o.memoryMb, 3900);
    EXPECT_EQ(o.ads, "rewardedFill=false,loadDelaySeconds=2");
}

TEST(OptionsTest, BadCommandLinesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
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
    };
    for (const Case& c : cases) {
        auto parsed = parseOptions(c.args);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << c.args.back() << " -> " << parsed.error;
    }
}

} // namespace
