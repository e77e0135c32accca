// The shipped levels as a set: twenty of them, each with a title of its own;
// every prop kind in at least two; checkpoints from level 2 on; level 1 shows
// the controls in tutorial zones; the every-third-level sunset is what those
// levels name (so their light and fog match it); and no two neighbours look
// alike: another sky and another backdrop, with something far off for depth;
// and each lies on ground of its own, not on another level's plan in other looks.
#include "content/levels/LevelLibrary.h"
#include "content/props/PropKinds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::LevelData;
using content::LevelLibrary;

constexpr int kLevels = 20;
constexpr float kFarOff = 60; // metres behind the track: a piece this far gives the picture depth

const LevelData& level(int n) {
    const LevelData* data = LevelLibrary::shipped(n);
    if (!data) throw std::runtime_error("level " + std::to_string(n) + " does not read");
    return *data;
}

// The sky a player sees: every third level shows the scene's sunset whatever its file says.
std::string skySeen(int n) { return n % 3 == 0 ? "sunset" : level(n).sky; }

std::set<std::string> sceneryKinds(const LevelData& data) {
    std::set<std::string> kinds;
    for (const auto& piece : data.scenery) kinds.insert(piece.kind);
    return kinds;
}

TEST(LevelContentTest, TwentyLevelsEachWithItsOwnTitleAndCheckpointsFromLevelTwoOn) {
    ASSERT_EQ(LevelLibrary::shippedCount(), kLevels);
    std::set<std::string> titles;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_FALSE(level(n).title.empty());
        EXPECT_TRUE(titles.insert(level(n).title).second) << level(n).title << " is taken";
        if (n >= 2) {
            EXPECT_GE(level(n).checkpoints.size(), 1u);
        }
    }
}

TEST(LevelContentTest, EveryPropKindAppearsInAtLeastTwoLevels) {
    std::map<std::string, std::set<int>> levelsOf;
    for (int n = 1; n <= kLevels; ++n) {
        for (const auto& prop : level(n).props) levelsOf[prop.kind].insert(n);
    }
    for (const std::string& kind : content::PropKinds::names()) {
        EXPECT_GE(levelsOf[kind].size(), 2u) << kind << " is in " << levelsOf[kind].size() << " level(s)";
    }
}

TEST(LevelContentTest, LevelOneShowsTheControlsInTutorialZones) {
    int tutorials = 0;
    for (const auto& prop : level(1).props) {
        tutorials += prop.kind == "zone" && prop.settings.value("rule", std::string("tutorial")) == "tutorial";
    }
    EXPECT_GE(tutorials, 2) << "throttle and lean each get a zone";
}

TEST(LevelContentTest, EveryThirdLevelNamesTheSunsetItShows) {
    for (int n = 3; n <= kLevels; n += 3) EXPECT_EQ(level(n).sky, "sunset") << "level " << n;
}

TEST(LevelContentTest, NoTwoNeighboursLookAlike) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelData& here = level(n);
        EXPECT_GE(here.scenery.size(), 3u) << "a place, not a test bench";
        bool far = false;
        for (const auto& piece : here.scenery) far = far || piece.distance >= kFarOff;
        EXPECT_TRUE(far) << "something far off for depth";
        if (n == 1) continue;
        const LevelData& before = level(n - 1);
        EXPECT_NE(skySeen(n), skySeen(n - 1)) << "the same sky as level " << n - 1;
        EXPECT_NE(sceneryKinds(here), sceneryKinds(before)) << "the same backdrop as level " << n - 1;
    }
}

// Where the ground breaks (each piece's first point: the lip of a pit, the foot of a drop) is
// the plan of a level; looks, props and backdrop left aside, two levels that break in the
// same places ride the same.
std::vector<std::pair<float, float>> groundBreaks(const LevelData& data) {
    std::vector<std::pair<float, float>> breaks;
    for (const auto& piece : data.track) breaks.emplace_back(piece.points.front().x, piece.points.front().y);
    return breaks;
}

TEST(LevelContentTest, EveryLevelLiesOnGroundOfItsOwn) {
    for (int n = 1; n <= kLevels; ++n) {
        for (int other = 1; other < n; ++other) {
            EXPECT_NE(groundBreaks(level(n)), groundBreaks(level(other)))
                << "level " << n << " is laid on the ground plan of level " << other;
        }
    }
}

} // namespace
} // namespace content_test
