// Level files: every kind of fault gets one message naming the file, the JSON
// path and what was expected, and a fault that leaves no start, finish, track
// or 3-star time refuses the file; the shipped levels read clean and make a
// template with their start, checkpoints and finish.
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::LevelFile;
using nlohmann::json;

// The smallest level that reads clean: a start, a finish, one track piece and a 3-star time.
json minimalLevel() {
    // Any message this text raised by itself would be added to the single one each fault case
    // below expects, so whatever is added here has to be something the reader accepts. Each call
    // parses afresh, and the caller may spoil its copy.
    return json::parse(R"({
        "format": 1, "target_time_for_3_stars": 30,
        "start": {"position": [0, 1, 0]}, "finish": {"position": [50, 0, 0]},
        "track": [{"kind": "profile", "points": [[-10, 0], [60, 0]]}]
    })");
}

// One row of the fault table: spoil edits a good level in place, then the reader's message and
// verdict are compared with the other two fields. A row must cause a single fault, since a second
// message fails its case.
struct FaultCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message;   // the whole message after the file name
    bool refused;          // the file cannot work at all
};

TEST(LevelFileTest, EachFaultIsOneMessageWithFilePathAndExpectation) {
    // Paths count list entries from 0. A second piece pushed onto the track is /track/1, and its
    // faults do not refuse the file because piece 0 still gives a track; spoiling the points of
    // the only piece leaves none, so that does. In the backwards profile the points have x 5 and
    // then 4, where at least 5.05 is needed, so the path ends in /points/1/0: point 1, its x.
    const std::vector<FaultCase> cases = {
        {"format missing", [](json& l) { l.erase("format"); }, "/format: expected the format version 1 (missing)", true},
        {"newer format", [](json& l) { l["format"] = 2; }, "/format: expected the format version 1 (got 2)", true},
        {"no start", [](json& l) { l.erase("start"); }, "/start: expected an object (missing)", true},
        {"start not an object", [](json& l) { l["start"] = 3; }, "/start: expected an object (got 3)", true},
        {"start position wrong type", [](json& l) { l["start"]["position"] = "here"; },
         "/start/position: expected [x, y, z], each from -10000 to 10000 (got \"here\")", true},
        {"start off the plane", [](json& l) { l["start"]["position"] = {0, 1, 45}; },
         "/start/position/2: expected a z from -30 to 30 (the level lies in the x-y plane) (got 45)", true},
        {"unknown heading", [](json& l) { l["start"]["heading"] = "north"; },
         "/start/heading: expected one of \"+x\", \"-x\" (got \"north\")", false},
        {"no finish", [](json& l) { l.erase("finish"); }, "/finish: expected an object (missing)", true},
        {"no 3-star time", [](json& l) { l.erase("target_time_for_3_stars"); },
         "/target_time_for_3_stars: expected a number from 1 to 3600 (missing)", true},
        {"3-star time out of range", [](json& l) { l["target_time_for_3_stars"] = -5; },
         "/target_time_for_3_stars: expected a number from 1 to 3600 (got -5)", true},
        {"track not a list", [](json& l) { l["track"] = json::object(); }, "/track: expected a list (got {})", true},
        {"only piece unusable", [](json& l) { l["track"][0]["points"] = {{0, 0}}; },
         "/track/0/points: expected from 2 to 4096 [x, y] points (got [[0,0]])", true},
        {"unknown piece kind", [](json& l) { l["track"].push_back({{"kind", "loop"}}); },
         "/track/1/kind: expected one of \"profile\" (got \"loop\")", false},
        {"profile running backwards", [](json& l) { l["track"].push_back({{"kind", "profile"}, {"points", {{5, 0}, {4, 1}}}}); },
         "/track/1/points/1/0: expected an x at least 0.05 m past the point before (a profile runs along +x) (got 4)", false},
        {"width out of range", [](json& l) { l["track"][0]["width"] = 0.1; },
         "/track/0/width: expected a number from 2 to 60 (got 0.1)", false},
        {"thin piece", [](json& l) { l["track"][0]["thickness"] = 0.05; },
         "/track/0/thickness: expected a number from 0.5 to 200 (got 0.05)", false},
        {"unknown look", [](json& l) { l["track"][0]["look"] = "lava"; },
         "/track/0/look: expected one of \"asphalt\", \"dirt\", \"grass\", \"concrete\", \"wood\", \"ramp\", \"metal\", \"sand\", \"snow\", \"rock\" (got \"lava\")", false},
        {"unknown sky", [](json& l) { l["sky"] = "storm"; },
         "/sky: expected one of \"day\", \"sunny\", \"sunset\", \"night\", \"overcast\", \"dawn\" (got \"storm\")", false},
        {"water height wrong type", [](json& l) { l["water"] = {{"height", "low"}}; },
         "/water/height: expected a number from -10000 to 10000 (got \"low\")", false},
        {"checkpoint without position", [](json& l) { l["checkpoints"] = {json::object()}; },
         "/checkpoints/0/position: expected [x, y, z], each from -10000 to 10000 (missing)", false},
        {"unknown prop kind", [](json& l) { l["props"] = {{{"kind", "rocket"}, {"position", {1, 2, 0}}}}; },
         "/props/0/kind: expected one of \"box\", \"ramp\", \"launchPad\", \"punchPad\", \"jumpingBall\", "
         "\"jumpingCreature\", \"spinningObstacle\", \"animatedObstacle\", \"spikes\", \"breakable\", "
         "\"explosiveCrate\", \"tube\", \"fallingStone\", \"headingReversal\", \"helicopter\", \"sound\", \"zone\", "
         "\"timedMarker\" (got \"rocket\")", false},
        {"prop setting out of range", [](json& l) {
             // The pairs make an object and the braces around it a list of one, hence /props/0.
             // The length of 6 raises no message; the height is out of range, 900 against at most
             // 500.
             l["props"] = {{{"kind", "ramp"}, {"position", {1, 0, 0}}, {"settings", {{"length", 6}, {"height", 900}}}}};
         }, "/props/0/settings/height: expected a number from 0.1 to 500 (got 900)", false},
        {"unknown key", [](json& l) { l["colour"] = "red"; }, "/colour: expected no entry of this name (unknown key, ignored)", false},
    };
    for (const FaultCase& c : cases) {
        // Built anew for each row, so one case's fault does not carry over into the next.
        json level = minimalLevel();
        c.spoil(level);
        // The reader gets text, not a path: the name is a label that comes back at the front of
        // the message.
        const content::LevelReadResult result = LevelFile::read(level.dump(), "Level9.json");
        // This has to be an ASSERT: with no messages, messages[0] below would read past the end of
        // an empty list. It also ends the whole test, so rows after the first wrong count are not
        // tried.
        ASSERT_EQ(result.messages.size(), 1u) << c.name << ": " << ::testing::PrintToString(result.messages);
        EXPECT_EQ(result.messages[0], std::string("Level9.json: ") + c.message) << c.name;
        EXPECT_EQ(!result.level, c.refused) << c.name;
    }
}

TEST(LevelFileTest, NotJsonOrNotAnObjectIsRefusedWithOneMessage) {
    // The first text breaks off after a comma and is no JSON at all; the second parses, but its
    // root is a list. Both faults belong to the root, so the path is a bare slash.
    for (const char* text : {"{\"format\": 1,", "[1, 2]"}) {
        const content::LevelReadResult result = LevelFile::read(text, "Broken.json");
        ASSERT_EQ(result.messages.size(), 1u) << text;
        // rfind with start 0 can match at the very beginning only, which makes this a starts-with
        // test. What follows "expected" is left open.
        EXPECT_EQ(result.messages[0].rfind("Broken.json: /: expected ", 0), 0u) << result.messages[0];
        EXPECT_FALSE(result.level) << text;
    }
}

TEST(LevelFileTest, ABadPartIsLeftOutAndTheRestKept) {
    json level = minimalLevel();
    // The bad checkpoint stands in the middle, so the test sees that reading goes on after it and
    // that the list closes up: x 40 is entry 2 in the file and entry 1 in the result.
    level["checkpoints"] = {{{"position", {20, 0, 0}}}, {{"position", "x"}}, {{"position", {40, 0, 0}}}};
    const content::LevelReadResult result = LevelFile::read(level.dump(), "Level9.json");
    ASSERT_TRUE(result.level);
    ASSERT_EQ(result.level->checkpoints.size(), 2u);
    EXPECT_EQ(result.level->checkpoints[1].x, 40.0f);
}

TEST(LevelFileTest, ShippedLevelsReadCleanAndMakeTheirObjects) {
    const int count = content::LevelLibrary::shippedCount();
    ASSERT_GE(count, 3) << "levels 1 to 3 ship";
    for (int n = 1; n <= count; ++n) {
        const content::LevelReadResult result = LevelFile::readFile(content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), n));
        ASSERT_TRUE(result.level) << "level " << n;
        EXPECT_TRUE(result.messages.empty()) << "level " << n << ": " << ::testing::PrintToString(result.messages);
        const content::LevelData& data = *result.level;
        EXPECT_EQ(data.name, "Level" + std::to_string(n));
        // Level 1 is held to this as well, because Checkpoint1 is looked up for each level further
        // down.
        EXPECT_GE(data.checkpoints.size(), 1u) << "level " << n;
        // This also settles what the heading check below may expect: a start facing -x would have
        // its forward x at -1.
        EXPECT_GT(data.finish.x, data.start.x) << "level " << n << " rides along +x";

        auto templ = content::LevelBuilder::build(data);
        engine::GameObject* finish = templ->findChild(content::LevelBuilder::kFinish);
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(finish->tag(), "Complete");
        ASSERT_NE(finish->getComponent<engine::Collider>(), nullptr);
        EXPECT_TRUE(finish->getComponent<engine::Collider>()->isTrigger());
        engine::GameObject* checkpoint = templ->findChild("Checkpoint1");
        ASSERT_NE(checkpoint, nullptr) << "level " << n;
        EXPECT_EQ(checkpoint->tag(), "Checkpoint");
        EXPECT_NE(checkpoint->findChild("Marker")->getComponent<engine::MeshRenderer>(), nullptr);
        engine::GameObject* start = templ->findChild(content::LevelBuilder::kStart);
        ASSERT_NE(start, nullptr);
        // The bike's local +z (forward) along world +x.
        EXPECT_NEAR(start->transform().forward().x, 1.0f, 1e-5f) << "level " << n;
        EXPECT_EQ(templ->findChild(content::LevelBuilder::kTrack)->childCount(), data.track.size());
    }
}

TEST(LevelFileTest, OnlyPlainLevelNamesFindAFile) {
    // 0 stands for "not a level", which works because numbers start at 1. Level07 is turned down
    // along with Level0, so a level has one spelling, without leading zeros. The rest cover a
    // sign, trailing text, missing digits, a step to another folder and a path that is not under
    // Level.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Level/Level1", 1}, {"Level/Level12", 12}, {"Level/Level0", 0}, {"Level/Level07", 0},
        {"Level/Level-1", 0}, {"Level/Level1x", 0}, {"Level/Level", 0}, {"Level/Level../x", 0}, {"Bike/Bike1", 0},
    };
    for (const auto& [path, level] : cases) EXPECT_EQ(content::LevelLibrary::levelOfPath(path), level) << path;
}

} // namespace
} // namespace content_test
