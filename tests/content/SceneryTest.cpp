// A level's backdrop: every fault of the "scenery" and "light" tables is one
// message and leaves only that part out; what the builder makes stays behind
// the track, reaches past both ends of it, never collides (so it cannot change
// a ride), and is the same picture for the same seed.
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/levels/SceneryBuilder.h"
#include "content/levels/SceneryReader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::LevelFile;
using content::SceneryBuilder;
using nlohmann::json;

// The smallest level these tests need, with the given scenery put in. The numbers matter to the
// tests below: the track runs from x = -10 to x = 160 and is 8 wide, and the limits on the
// backdrop's extent are taken from that.
json levelWith(const json& scenery) {
    json level = json::parse(R"({
        "format": 1, "target_time_for_3_stars": 30,
        "start": {"position": [0, 1, 0]}, "finish": {"position": [150, 0, 0]},
        "track": [{"kind": "profile", "points": [[-10, 0], [160, 0]], "width": 8}]
    })");
    level["scenery"] = scenery;
    return level;
}

// For levels that are meant to be good: one message already fails the test. The level goes through
// text, as a file does, so the parsing is covered as well as the builder.
content::LevelData read(const json& level) {
    const content::LevelReadResult result = LevelFile::read(level.dump(), "Level9.json");
    EXPECT_TRUE(result.messages.empty()) << ::testing::PrintToString(result.messages);
    return *result.level;
}

// One fault, made by spoil in a level that is otherwise good, and what the reader must answer.
struct FaultCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message;      // after the file name
    size_t piecesLeft;        // of the two good pieces every case starts with
};

TEST(SceneryTest, EachFaultIsOneMessageAndLeavesOnlyThatPartOut) {
    // Piece 0 is hills and piece 1 is trees with a count of 5, so the index in each message tells
    // which one was spoilt. A bad value or kind costs its own piece (1 left), an unknown key or a
    // fault outside the scenery costs none (2 left), and a scenery that is no list costs both (0
    // left).
    const std::vector<FaultCase> cases = {
        {"unknown kind", [](json& l) { l["scenery"][0]["kind"] = "volcano"; },
         "/scenery/0/kind: expected one of \"ground\", \"hills\", \"peaks\", \"mesas\", \"rocks\", \"trees\", \"pines\", "
         "\"cacti\", \"buildings\", \"cranes\", \"lamps\", \"turbines\" (got \"volcano\")", 1},
        {"no kind", [](json& l) { l["scenery"][1].erase("kind"); }, "/scenery/1/kind: expected a scenery kind (missing)", 1},
        {"on the track", [](json& l) { l["scenery"][0]["distance"] = 2; },
         "/scenery/0/distance: expected a number from 5 to 1500 (got 2)", 1},
        {"too many objects", [](json& l) { l["scenery"][1]["count"] = 5000; },
         "/scenery/1/count: expected a whole number from 1 to 400 (got 5000)", 1},
        {"no objects", [](json& l) { l["scenery"][1]["count"] = 0; },
         "/scenery/1/count: expected a whole number from 1 to 400 (got 0)", 1},
        {"bad colour", [](json& l) { l["scenery"][0]["colour"] = "green"; },
         "/scenery/0/colour: expected a colour \"#RRGGBB\" or [r, g, b] from 0 to 1 (got \"green\")", 1},
        {"stretch backwards", [](json& l) { l["scenery"][1]["from"] = 50; l["scenery"][1]["to"] = 20; },
         "/scenery/1/to: expected an x past \"from\" (got 20)", 1},
        {"typo", [](json& l) { l["scenery"][0]["hieght"] = 3; },
         "/scenery/0/hieght: expected no entry of this name (unknown key, ignored)", 2},
        {"piece not an object", [](json& l) { l["scenery"][0] = "hills"; },
         "/scenery/0: expected an object with a scenery \"kind\" (got \"hills\")", 1},
        {"scenery not a list", [](json& l) { l["scenery"] = 4; }, "/scenery: expected a list (got 4)", 0},
        {"fog backwards", [](json& l) { l["light"] = {{"fog", {300, 100}}}; },
         "/light/fog: expected [start, end] in metres, 0 <= start < end <= 5000 (got [300,100])", 2},
        {"sun too bright", [](json& l) { l["light"] = {{"intensity", 40}}; },
         "/light/intensity: expected a number from 0 to 4 (got 40)", 2},
        {"title not text", [](json& l) { l["title"] = 7; }, "/title: expected a text (got 7)", 2},
    };
    for (const FaultCase& c : cases) {
        // Built anew for each case, so that no fault carries over into the next.
        json level = levelWith({{{"kind", "hills"}}, {{"kind", "trees"}, {"count", 5}}});
        c.spoil(level);
        const content::LevelReadResult result = LevelFile::read(level.dump(), "Level9.json");
        // The level and the message count are asserted before they are used below; a failed
        // assertion ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(result.level) << c.name << ": the backdrop never refuses a level";
        ASSERT_EQ(result.messages.size(), 1u) << c.name << ": " << ::testing::PrintToString(result.messages);
        EXPECT_EQ(result.messages[0], std::string("Level9.json: ") + c.message) << c.name;
        EXPECT_EQ(result.level->scenery.size(), c.piecesLeft) << c.name;
    }
}

TEST(SceneryTest, UnsetValuesTakeTheKindsDefaults) {
    const content::LevelData level = read(levelWith({{{"kind", "pines"}}, {{"kind", "rocks"}, {"height", 9}}}));
    ASSERT_EQ(level.scenery.size(), 2u);
    // The expected values come from the kind's own entry, not from numbers written here, so tuning
    // a default does not break this test.
    const content::SceneryKind& pines = *SceneryBuilder::find("pines");
    EXPECT_EQ(level.scenery[0].distance, pines.distance);
    EXPECT_EQ(level.scenery[0].count, pines.count);
    EXPECT_FALSE(level.scenery[0].from) << "no stretch: the whole level and the view past its ends";
    EXPECT_EQ(level.scenery[1].height, 9.0f);
    EXPECT_NE(level.scenery[0].seed, level.scenery[1].seed) << "two pieces of one level do not repeat each other";
}

// Every vertex of every drawn part under the level's backdrop.
struct Drawn {
    // Positions as the meshes store them, with no transform applied. Comparing them with the
    // track's x and z therefore relies on the backdrop's meshes being built in the level's own
    // coordinates.
    std::vector<engine::Vector3> vertices;
    size_t colliders = 0;
    // Counts drawn parts with an unlit material, not vertices.
    size_t glowing = 0;
};

// Adds this object and then everything under it to out, so the caller passes an empty Drawn.
// Inactive children are counted as well.
void collect(engine::GameObject& o, Drawn& out) {
    out.colliders += o.getComponents<engine::Collider>().size();
    if (auto* r = o.getComponent<engine::MeshRenderer>()) {
        const auto& v = r->mesh->data().positions;
        out.vertices.insert(out.vertices.end(), v.begin(), v.end());
        out.glowing += r->sharedMaterial()->unlit ? 1 : 0;
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

Drawn backdropOf(const content::LevelData& level) {
    // Must stay in scope while scenery is used, as that points into the built tree. The vertices
    // are copied out, so the result may outlive it.
    auto templ = content::LevelBuilder::build(level);
    engine::GameObject* scenery = templ->findChild(SceneryBuilder::kScenery);
    Drawn out;
    if (!scenery) {
        // A gtest ASSERT needs a function that returns void, so the failure is recorded by hand
        // and an empty result is returned.
        ADD_FAILURE() << "no Scenery child";
        return out;
    }
    collect(*scenery, out);
    return out;
}

TEST(SceneryTest, EveryKindStaysBehindTheTrackReachesPastItsEndsAndNeverCollides) {
    // Goes over the builder's own list, so a kind added there is tested without a change here.
    for (const content::SceneryKind& kind : SceneryBuilder::kinds()) {
        SCOPED_TRACE(kind.name);
        // As near as a piece may come, with lights on where a kind has any.
        const content::LevelData level = read(
            levelWith({{{"kind", kind.name}, {"distance", SceneryBuilder::kMinDistance}, {"lights", true}, {"base", 0}}}));
        const Drawn drawn = backdropOf(level);
        ASSERT_FALSE(drawn.vertices.empty());
        EXPECT_EQ(drawn.colliders, 0u) << "the backdrop must not change a ride";
        // Start values far outside any level, so the first vertex replaces each of them.
        float nearest = 1e9f, west = 1e9f, east = -1e9f;
        for (const engine::Vector3& v : drawn.vertices) {
            nearest = std::min(nearest, v.z);
            west = std::min(west, v.x);
            east = std::max(east, v.x);
        }
        EXPECT_GT(nearest, 4.0f) << "past the far edge of an 8 m track";
        // A surface runs on into the view past both ends; things stand all along, the first before the start.
        const float past = kind.objects ? 0.0f : 20.0f;
        EXPECT_LT(west, -10.0f - past) << "reaches back past the start";
        EXPECT_GT(east, 160.0f + past) << "reaches on past the end";
    }
}

TEST(SceneryTest, OneSeedOnePictureAndLitWindowsGlow) {
    const json dark = {{"kind", "buildings"}, {"seed", 5}};
    json lit = dark;
    lit["lights"] = true;
    json other = dark;
    other["seed"] = 6;
    // The two are read and built separately, so equality shows that nothing but the seed decides
    // the picture. The explicit json::array keeps a one-piece list a list; bare braces around a
    // single json value may be taken as a copy of it.
    const Drawn a = backdropOf(read(levelWith(json::array({dark})))), b = backdropOf(read(levelWith(json::array({dark}))));
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) ASSERT_EQ(a.vertices[i], b.vertices[i]) << "vertex " << i;
    const Drawn c = backdropOf(read(levelWith(json::array({other}))));
    // A different vertex count is enough; only when the counts match does the first vertex decide.
    EXPECT_TRUE(c.vertices.size() != a.vertices.size() || c.vertices[0] != a.vertices[0]) << "another seed, another town";
    EXPECT_EQ(a.glowing, 0u);
    EXPECT_EQ(backdropOf(read(levelWith(json::array({lit})))).glowing, 1u) << "lit windows are one unlit mesh";
}

TEST(SceneryTest, TooManyPiecesAreRefusedAsAWhole) {
    json pieces = json::array();
    // The <= makes one piece more than the limit, 65 for a limit of 64. The message below spells
    // both numbers out, so a new kMaxPieces needs a new text there.
    for (size_t i = 0; i <= content::SceneryReader::kMaxPieces; ++i) pieces.push_back({{"kind", "rocks"}, {"count", 1}});
    const content::LevelReadResult result = LevelFile::read(levelWith(pieces).dump(), "Level9.json");
    ASSERT_TRUE(result.level);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], "Level9.json: /scenery: expected at most 64 pieces (got 65)");
    // The first 64 are not kept either: a list that is too long counts as one fault of the whole
    // list.
    EXPECT_TRUE(result.level->scenery.empty());
}

} // namespace
} // namespace content_test
