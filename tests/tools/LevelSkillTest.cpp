// From level 3 on a level needs skill: a ride on the throttle alone, and rides that hold one lean
// all the way, never reach the finish. One test per shipped level, so ctest -j spreads them; each
// rides the slowest and the fastest bike (the checker's --skill rides every bike in Release).
// Level 1, which the throttle alone finishes, shows that the check names such a level.
#include "content/levels/LevelLibrary.h"
#include "tools/levelcheck/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(FLIPLINE_SOURCE_DIR) / "content";
constexpr int kFirstSkillLevel = 3;
constexpr int kLastLevel = 20;

int bikeCount() {
    int n = 0;
    while (fs::exists(kContent / "bikes" / ("Bike" + std::to_string(n) + ".json"))) ++n;
    return n;
}

std::string faultsOf(const levelcheck::CheckOptions& o) {
    std::string out;
    for (const auto& report : levelcheck::LevelCheck::run(o)) {
        for (const auto& f : report.faults) out += f + "\n";
    }
    return out;
}

levelcheck::CheckOptions skillCheck(const fs::path& levels, int level) {
    levelcheck::CheckOptions o;
    o.levels = levels;
    o.bikes = kContent / "bikes";
    o.rides = kContent / "rides";
    o.checkRides = false;
    o.skill = true;
    o.only = level;
    o.skillBikes = {0, bikeCount() - 1};
    return o;
}

class LevelSkillTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelSkillTest, NoThrottleOnlyOrFixedLeanRideFinishesTheLevel) {
    const int level = GetParam();
    const fs::path levels = kContent / "levels";
    if (level > levelcheck::LevelCheck::levelCount(levels)) {
        GTEST_SKIP() << "the game ships " << levelcheck::LevelCheck::levelCount(levels) << " levels, not " << level;
    }
    EXPECT_EQ(faultsOf(skillCheck(levels, level)), "");
}

INSTANTIATE_TEST_SUITE_P(Level, LevelSkillTest, ::testing::Range(kFirstSkillLevel, kLastLevel + 1));

// Level 1 is ridden on the throttle: held to the rule of the later levels, the check names it.
TEST(LevelSkillCheckTest, ALevelAThrottleOnlyRideFinishesIsNamed) {
    levelcheck::CheckOptions o = skillCheck(kContent / "levels", 1);
    o.firstSkillLevel = 1;
    o.skillBikes = {0};
    const std::string faults = faultsOf(o);
    EXPECT_NE(faults.find("Level1.json: expected a level that needs skill from level 1 on (a throttle-only ride with bike 0 "
                          "reaches the finish in "),
              std::string::npos)
        << faults;
}

} // namespace
