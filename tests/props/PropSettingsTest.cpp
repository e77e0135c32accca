// The prop entries of a level file: each bad setting is one message naming the
// file, the JSON path and what was expected, the level loads without that
// prop, and every kind builds from its defaults and from each end of every
// range. content/levels/README.md lists every kind with its settings and picture.
#include "tests/props/PropsFixture.h"

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/props/PropKinds.h"
#include "content/props/PropSettings.h"
#include "content/scenes/SceneList.h"
#include "platform/core/Layers.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace props_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The source root is fixed at compile time, so the readme and pictures are found whatever
// directory the tests run from.
const fs::path kSource = FLIPLINE_SOURCE_DIR;

// A level that reads clean with one good prop, so a bad entry beside it shows what is left out.
json levelWith(const json& prop) {
    json level = json::parse(R"({
        "format": 1, "target_time_for_3_stars": 30,
        "start": {"position": [0, 1, 0]}, "finish": {"position": [50, 0, 0]},
        "track": [{"kind": "profile", "points": [[-10, 0], [60, 0]]}],
        "props": [{"kind": "jumpingBall", "position": [10, 1, 0]}]
    })");
    // The good prop is at index 0, so the added one is at index 1. This is why the expected
    // messages start with /props/1.
    level["props"].push_back(prop);
    return level;
}

json entry(const char* kind, const json& settings) {
    // In nlohmann's braces a list of pairs that each start with a string becomes an object, and
    // other lists become arrays. So the position is an array here, while {{"radius", 9}} in the
    // cases below is an object.
    return {{"kind", kind}, {"position", {20, 0, 0}}, {"settings", settings}};
}

// One bad entry and the start of the message it must give. The text may stop early, as it does
// where the full list of kinds or sounds would follow.
struct SettingFault {
    const char* name;
    json prop;
    const char* message; // after the file name
};

// Covers unknown names, wrong types, values out of range, bad shapes and missing parts. Each case
// goes through the whole reader as text, so the path in the message is the one a level's author
// would see.
TEST(PropSettingsTest, EachBadSettingIsOneMessageAndOnlyThatPropIsLeftOut) {
    const std::vector<SettingFault> cases = {
        {"unknown kind", {{"kind", "catapult"}, {"position", {20, 0, 0}}}, "/props/1/kind: expected one of \"box\""},
        {"unknown setting", entry("jumpingBall", {{"radios", 1}}),
         "/props/1/settings/radios: expected a setting of this kind (radius)"},
        {"number out of range", entry("jumpingBall", {{"radius", 9}}),
         "/props/1/settings/radius: expected a number from 0.2 to 4 (got 9)"},
        {"number of the wrong type", entry("launchPad", {{"width", "wide"}}),
         "/props/1/settings/width: expected a number from 0.5 to 20 (got \"wide\")"},
        {"switch of the wrong type", entry("spinningObstacle", {{"startsOn", "yes"}}),
         "/props/1/settings/startsOn: expected true or false (got \"yes\")"},
        {"whole number given a fraction", entry("breakable", {{"count", 2.5}}),
         "/props/1/settings/count: expected a whole number from 1 to 12 (got 2.5)"},
        {"rule the game does not know", entry("zone", {{"rule", "lava"}}),
         "/props/1/settings/rule: expected one of \"DontFail\", \"tutorial\", \"boost\", \"cam\", \"gravity\", \"fly\", "
         "\"CheckStart\" (got \"lava\")"},
        {"size with a flat side", entry("zone", {{"size", {0, 6, 8}}}),
         "/props/1/settings/size: expected [x, y, z], each from 0.1 to 500 (got [0,6,8])"},
        {"size of the wrong shape", entry("headingReversal", {{"size", {1, 6}}}),
         "/props/1/settings/size: expected [x, y, z], each from 0.1 to 500 (got [1,6])"},
        {"style the tube does not have", entry("tube", {{"style", "tube2"}}),
         "/props/1/settings/style: expected one of \"tube\", \"tube1\" (got \"tube2\")"},
        {"trigger of the wrong type", entry("animatedObstacle", {{"trigger", 3}}),
         "/props/1/settings/trigger: expected one of \"rotatenow\", \"animatorEnabler\" (got 3)"},
        {"sound the bank does not have", entry("sound", {{"sound", "Moo"}}), "/props/1/settings/sound: expected one of "},
        {"settings not an object", {{"kind", "spikes"}, {"position", {20, 0, 0}}, {"settings", {1, 2}}},
         "/props/1/settings: expected an object (got [1,2])"},
        {"position missing", {{"kind", "spikes"}}, "/props/1/position: expected [x, y, z], each from -10000 to 10000 (missing)"},
    };
    // The asserts guard the indexing after them: messages[0] needs exactly one message and
    // props[0] needs a level with one prop. A failed assert ends the whole test, so later cases
    // don't run.
    for (const SettingFault& c : cases) {
        const content::LevelReadResult result = content::LevelFile::read(levelWith(c.prop).dump(), "Level9.json");
        ASSERT_EQ(result.messages.size(), 1u) << c.name << ": " << ::testing::PrintToString(result.messages);
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // starts-with check.
        EXPECT_EQ(result.messages[0].rfind(std::string("Level9.json: ") + c.message, 0), 0u)
            << c.name << ": " << result.messages[0];
        ASSERT_TRUE(result.level) << c.name << ": a bad prop does not refuse the level";
        ASSERT_EQ(result.level->props.size(), 1u) << c.name << ": the bad prop is left out, the good one kept";
        EXPECT_EQ(result.level->props[0].kind, "jumpingBall") << c.name;
    }
}

// The counterpart to a bad prop: without a start or a finish there is no level at all. The spikes
// entry is valid, so the missing part is the sole message.
TEST(PropSettingsTest, ALevelWithoutItsStartOrFinishIsRefusedWhateverItsProps) {
    for (const char* part : {"start", "finish"}) {
        json level = levelWith(entry("spikes", json::object()));
        level.erase(part);
        const content::LevelReadResult result = content::LevelFile::read(level.dump(), "Level9.json");
        EXPECT_FALSE(result.level) << part;
        ASSERT_EQ(result.messages.size(), 1u) << part;
        EXPECT_EQ(result.messages[0], std::string("Level9.json: /") + part + ": expected an object (missing)");
    }
}

// Each kind's settings at their defaults, then each setting in turn at every end of what it takes.
std::vector<std::pair<std::string, json>> everySettingAtItsEnds(const content::PropKind& kind) {
    json base = json::object();
    for (const content::PropSettingInfo& s : kind.settings()) {
        // A null fallback means there is no default, so the first end is used to make the base
        // valid. Optional settings stay out of the base, which leaves their defaults to the build.
        if (s.fallback.is_null()) base[s.key] = s.ends.front(); // a required setting
    }
    std::vector<std::pair<std::string, json>> out = {{"defaults", base}};
    for (const content::PropSettingInfo& s : kind.settings()) {
        for (const json& end : s.ends) {
            // A fresh copy for each end keeps the change of one case out of the next.
            json settings = base;
            settings[s.key] = end;
            // The label holds the key and the JSON value, so a failure names the exact case.
            out.push_back({s.key + " = " + end.dump(), settings});
        }
    }
    return out;
}

// With the game's layers, as a level is built in the game.
class PropBuildTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // The layers must be set up before any prop is built, and TearDown resets them because
        // they are static.
        content::configureLayers();
    }
    void TearDown() override {
        Layers::reset();
        PropsFixture::TearDown();
    }
};

TEST_F(PropBuildTest, EveryKindBuildsFromItsDefaultsAndFromEachEndOfItsRanges) {
    // The loop below would pass without checking anything if the list were empty or cut short, so
    // the size is tested first. Adding kinds does not break this bound.
    ASSERT_GE(content::PropKinds::names().size(), 18u) << "the track kinds and every level prop";
    for (const std::string& name : content::PropKinds::names()) {
        const content::PropKind& kind = *content::PropKinds::find(name);
        for (const auto& [what, settings] : everySettingAtItsEnds(kind)) {
            SCOPED_TRACE(name + ", " + what);
            content::DataReader r("Gallery.json");
            // The level is put together in memory below and never passes through the file reader,
            // so the settings are checked here first, as the reader's rules would have them.
            ASSERT_TRUE(kind.check(r, settings, "/props/0/settings")) << ::testing::PrintToString(r.messages());
            content::LevelData level;
            level.track.push_back({{{-10, 0}, {60, 0}}});
            level.props.push_back({name, {5, 0, 0}, {}, settings});
            // Cleared just before the build, so whatever the log holds afterwards comes from
            // building this one case.
            Log::clear();
            auto templ = content::LevelBuilder::build(level);
            // The level has one prop, so it is the first child under the props object.
            GameObject* prop = templ->findChild(content::LevelBuilder::kProps)->child(0);
            ASSERT_NE(prop, nullptr);
            // A prop may be made of children or of components on the object itself. A single
            // component and no children counts as nothing made.
            EXPECT_TRUE(prop->childCount() > 0 || prop->components().size() > 1) << "something was made";
            // Any logged line fails the case, even when the prop was built.
            EXPECT_TRUE(Log::recent().empty()) << ::testing::PrintToString(Log::recent());
        }
    }
}

// Returns the whole file, or an empty string if it can't be opened. The caller has to test for
// empty, since no error is raised.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PropSettingsTest, TheLevelReadmeListsEveryKindWithItsSettingsAndPicture) {
    const std::string readme = readText(kSource / "content" / "levels" / "README.md");
    ASSERT_FALSE(readme.empty());
    for (const std::string& name : content::PropKinds::names()) {
        // The bars and code quotes around the name make the match exact, so the row for tube1
        // could not pass for a row for tube.
        const size_t row = readme.find("| `" + name + "` |");
        ASSERT_NE(row, std::string::npos) << name << " has no row in content/levels/README.md";
        // Cuts out just this row, so a setting listed under another kind does not count. On a last
        // line without a newline, substr stops at the end of the text.
        const std::string line = readme.substr(row, readme.find('\n', row) - row);
        for (const content::PropSettingInfo& s : content::PropKinds::find(name)->settings()) {
            EXPECT_NE(line.find("`" + s.key + "`"), std::string::npos) << name << "'s row does not list " << s.key;
        }
        const std::string picture = "docs/props/" + name + ".png";
        // The link is relative to content/levels, hence the two steps up. The file check after it
        // starts from the source root instead, so both the link and the picture itself are
        // covered.
        EXPECT_NE(line.find("(../../" + picture + ")"), std::string::npos) << name << "'s row shows no picture";
        EXPECT_TRUE(fs::exists(kSource / picture)) << picture << ": run bash scripts/prop-pictures.sh";
    }
}

} // namespace
} // namespace props_test
