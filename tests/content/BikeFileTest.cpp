// Bike files: each kind of fault is one message with the file, the JSON path
// and what was expected; a bad tuning value refuses the file, a bad drawn part
// is left out; bike 0 reads clean and every shipped model builds with the
// parts the controller needs.
#include "content/bikes/BikeFile.h"
#include "content/bikes/BikeLibrary.h"
#include "game/bike/BikeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::BikeFile;
using nlohmann::json;
namespace fs = std::filesystem;

// Parses the file anew on each call, so a caller may spoil its copy without touching the next one.
// If the file cannot be opened the text is empty and json::parse throws, which fails the calling
// test.
json shippedBike0() {
    std::ifstream in(content::BikeLibrary::fileOf(content::BikeLibrary::shippedFolder(), 0));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// One way to break a good bike file, and what the reader must say about it. The spoil function
// edits the parsed JSON in place, before it is turned back into text for the reader.
struct FaultCase {
    const char* name;
    std::function<void(json&)> spoil;
    std::string message; // after the file name
    // True when the read must return no bike at all, false when the fault is reported but a bike
    // still comes back.
    bool refused;
};

// Shared by the title cases below, so the expected wording stands in one place. It is a plain C
// string, which is why those cases start their message with a std::string before adding to it.
constexpr const char* kTitleRule = "a name of 1 to 14 letters, digits, spaces or hyphens, starting with a letter";

// Starts from a file that reads without messages and makes one change per case, so whatever the
// reader reports was caused by that change.
TEST(BikeFileTest, EachFaultIsOneMessageWithFilePathAndExpectation) {
    // Several expectations rest on numbers in bike 0's own file, and must follow if that file
    // changes. Lowering MaxEngineRPM to 3000 fails because MinEngineRPM is 3500 there, raising
    // idleRPM to 9500 is reported at maxRPM because that is 9000, and the added Fin is part 25
    // because the file has parts 0 to 24.
    const std::vector<FaultCase> cases = {
        {"newer format", [](json& b) { b["format"] = 3; }, "/format: expected the format version 1 (got 3)", true},
        {"no controller", [](json& b) { b.erase("controller"); }, "/controller: expected an object (missing)", true},
        {"torque missing", [](json& b) { b["controller"].erase("EngineTorque"); },
         "/controller/EngineTorque: expected a number from 0.01 to 10000 (missing)", true},
        {"torque wrong type", [](json& b) { b["controller"]["EngineTorque"] = "lots"; },
         "/controller/EngineTorque: expected a number from 0.01 to 10000 (got \"lots\")", true},
        {"upshift below downshift", [](json& b) { b["controller"]["MaxEngineRPM"] = 3000; },
         "/controller/MaxEngineRPM: expected more than MinEngineRPM (3500) (got 3000)", true},
        {"no gears", [](json& b) { b["controller"]["GearRatio"] = json::array(); },
         "/controller/GearRatio: expected from 1 to 12 ratios, first gear first (got [])", true},
        {"negative gear", [](json& b) { b["controller"]["GearRatio"][2] = -1; },
         "/controller/GearRatio/2: expected a ratio above 0 and up to 1000 (got -1)", true},
        {"centre of mass above the origin", [](json& b) { b["controller"]["normalCoM"] = 0.4; },
         "/controller/normalCoM: expected a number from -2 to 0 (got 0.4)", true},
        {"mass out of range", [](json& b) { b["body"]["mass"] = 0; }, "/body/mass: expected a number from 1 to 100000 (got 0)", true},
        {"inertia not three numbers", [](json& b) { b["body"]["inertia"] = {40, 40}; },
         "/body/inertia: expected [x, y, z], each from -100000 to 100000 (got [40,40])", true},
        {"zero inertia", [](json& b) { b["body"]["inertia"] = {0, 40, 40}; },
         "/body/inertia: expected three moments above 0 kg m^2 (got [0,40,40])", true},
        {"friction curve inverted", [](json& b) { b["wheels"]["sidewaysFriction"]["asymptoteSlip"] = 0.1; },
         "/wheels/sidewaysFriction/asymptoteSlip: expected more than extremumSlip (got 0.1)", true},
        {"rear axle ahead", [](json& b) { b["wheels"]["rearZ"] = 0.5; }, "/wheels/rearZ: expected a number from -5 to -0.05 (got 0.5)", true},
        {"required colour missing", [](json& b) { b["looks"]["colours"].erase("tyre"); },
         "/looks/colours/tyre: expected a colour (missing)", true},
        {"bad colour", [](json& b) { b["looks"]["colours"]["spare"] = "#12"; },
         "/looks/colours/spare: expected a colour \"#RRGGBB\" or [r, g, b] from 0 to 1 (got \"#12\")", false},
        {"unknown mesh", [](json& b) { b["looks"]["parts"][0]["mesh"] = "teapot"; },
         "/looks/parts/0/mesh: expected one of \"box\", \"cylinder\", \"sphere\", \"capsule\", \"tube\", \"profile\" (got \"teapot\")",
         false},
        {"part colour not named", [](json& b) { b["looks"]["parts"][1]["colour"] = "gilt"; },
         "/looks/parts/1/colour: expected a colour named in /looks/colours (got \"gilt\")", false},
        {"unknown key", [](json& b) { b["wheels"]["tread"] = 3; }, "/wheels/tread: expected no entry of this name (unknown key, ignored)", false},
        // The parts the rules cannot do without refuse the bike.
        {"no wheel colliders", [](json& b) { b.erase("wheels"); }, "/wheels: expected an object (missing)", true},
        {"no centre of mass", [](json& b) { b["controller"].erase("normalCoM"); },
         "/controller/normalCoM: expected a number from -2 to 0 (missing)", true},
        {"engine top of 0 rpm", [](json& b) { b["controller"]["MaxEngineRPM"] = 0; },
         "/controller/MaxEngineRPM: expected a number from 1 to 30000 (got 0)", true},
        {"no turn limit", [](json& b) { b["body"].erase("maxAngularVelocity"); },
         "/body/maxAngularVelocity: expected a number from 1 to 50 (missing)", true},
        {"no rider skin", [](json& b) { b.erase("rider"); }, "/rider: expected an object (missing)", true},
        {"rider skin without its suit", [](json& b) { b["rider"].erase("suit"); },
         "/rider/suit: expected a colour of the rider's skin (missing)", true},
        {"bad rider colour", [](json& b) { b["rider"]["suit"] = {2, 0, 0}; },
         "/rider/suit: expected a colour \"#RRGGBB\" or [r, g, b] from 0 to 1 (got [2,0,0])", true},
        {"no engine sound", [](json& b) { b.erase("sound"); }, "/sound: expected an object (missing)", true},
        {"sound top of 0 rpm", [](json& b) { b["sound"]["maxRPM"] = 0; },
         "/sound/maxRPM: expected a number from 1000 to 30000 (got 0)", true},
        {"sound top below idle", [](json& b) { b["sound"]["idleRPM"] = 9500; },
         "/sound/maxRPM: expected more than idleRPM (9500) (got 9000)", true},
        {"unknown timbre", [](json& b) { b["sound"]["timbre"] = "v12"; },
         "/sound/timbre: expected one of \"single\", \"twin\", \"four\", \"twostroke\" (got \"v12\")", false},
        {"no nitro sound", [](json& b) { b["sound"].erase("nitroClip"); },
         "/sound/nitroClip: expected the name of a sound longer than 2 s (missing)", true},
        {"nitro sound unknown", [](json& b) { b["sound"]["nitroClip"] = "Rocket"; },
         "/sound/nitroClip: expected the name of a sound of the game's sound bank (got \"Rocket\")", true},
        {"nitro sound of 2 s or less", [](json& b) { b["sound"]["nitroClip"] = "CoinTick"; },
         "/sound/nitroClip: expected a sound longer than 2 s (its intro is all but the last 2 s), not 0.12 s (got \"CoinTick\")",
         true},
        // Bad looks leave the part out or keep the default.
        {"outline of two points", [](json& b) { b["looks"]["parts"].push_back({{"name", "Fin"}, {"mesh", "profile"}, {"colour", "paint"},
                                                                              {"width", 0.1}, {"outline", {{0, 0}, {1, 1}}}}); },
         "/looks/parts/25/outline: expected from 3 to 64 side-view points [z, y] (got [[0,0],[1,1]])", false},
        {"tube without radius", [](json& b) { b["looks"]["parts"][0].erase("radius"); },
         "/looks/parts/0/radius: expected a number from 0.003 to 1 (missing)", false},
        {"unknown wheel style", [](json& b) { b["looks"]["wheels"]["style"] = "wooden"; },
         "/looks/wheels/style: expected one of \"spokes\", \"cast\", \"disc\" (got \"wooden\")", false},
        {"glow in a colour not named", [](json& b) { b["looks"]["glow"] = {"neon"}; },
         "/looks/glow/0: expected a colour named in /looks/colours (got \"neon\")", false},
        {"fork in a colour not named", [](json& b) { b["looks"]["chassis"]["fork"] = "gold leaf"; },
         "/looks/chassis/fork: expected a colour named in /looks/colours (got \"gold leaf\")", false},
        // A bad title is named; the bike rides on, shown by its number.
        {"title not a text", [](json& b) { b["title"] = 7; }, std::string("/title: expected ") + kTitleRule + " (got 7)", false},
        {"title too long for the caption", [](json& b) { b["title"] = "super long name bike"; },
         std::string("/title: expected ") + kTitleRule + " (got \"super long name bike\")", false},
        {"title with markup", [](json& b) { b["title"] = "<b>bike</b>"; },
         std::string("/title: expected ") + kTitleRule + " (got \"<b>bike</b>\")", false},
        {"empty title", [](json& b) { b["title"] = ""; }, std::string("/title: expected ") + kTitleRule + " (got \"\")", false},
    };
    for (const FaultCase& c : cases) {
        // A fresh copy for each case, since the spoiling changes it and faults would otherwise
        // pile up from one case to the next.
        json bike = shippedBike0();
        c.spoil(bike);
        // The name is only a label for the messages, as the text comes from memory. Using a number
        // other than bike 0's shows that the prefix is taken from this argument.
        const content::BikeReadResult result = BikeFile::read(bike.dump(), "Bike5.json");
        // Exactly one message also means no follow-on complaints: with the whole wheels object
        // gone, its missing entries must not be listed as well. The check stops the test on
        // failure because the next line reads the first message.
        ASSERT_EQ(result.messages.size(), 1u) << c.name << ": " << ::testing::PrintToString(result.messages);
        EXPECT_EQ(result.messages[0], std::string("Bike5.json: ") + c.message) << c.name;
        // The bike is tested apart from the message, since a fault can be reported with the bike
        // kept.
        EXPECT_EQ(!result.bike, c.refused) << c.name;
    }
}

// Every shipped bike has a name a player reads, each its own, and a bad one leaves the bike riding.
TEST(BikeFileTest, EveryShippedBikeHasItsOwnTitle) {
    // Collects the titles seen so far. Inserting one that is already there returns false in the
    // second field, which is how a shared title is caught.
    std::set<std::string> titles;
    // Runs over every model index and not just the files that loaded, so a shipped bike that was
    // refused fails here too.
    for (int i = 0; i < content::BikeData::kModels; ++i) {
        const content::BikeData* data = content::BikeLibrary::shipped(i);
        ASSERT_NE(data, nullptr) << "bike " << i;
        EXPECT_FALSE(data->title.empty()) << "bike " << i << " has no title";
        EXPECT_TRUE(titles.insert(data->title).second) << "bike " << i << " shares the title " << data->title;
    }
    // The second half checks what a bad title leaves behind: the bike is still returned, with an
    // empty title in place of the rejected value.
    json bike = shippedBike0();
    bike["title"] = 7;
    const content::BikeReadResult result = BikeFile::read(bike.dump(), "Bike5.json");
    ASSERT_TRUE(result.bike) << "a bad title refuses nothing";
    EXPECT_TRUE(result.bike->title.empty());
}

// Spoils one drawn part and counts how many survive, which the fault table does not check: there a
// kept bike only has to exist.
TEST(BikeFileTest, ABadPartIsLeftOutAndTheOthersKept) {
    json bike = shippedBike0();
    // A reference into the document, so the change made through the iterator below ends up in the
    // text given to the reader.
    json& parts = bike["looks"]["parts"];
    // Looks for a part that has a size instead of naming an index, so the order of parts in the
    // file can change without breaking the test.
    const auto sized = std::find_if(parts.begin(), parts.end(), [](const json& p) { return p.contains("size"); });
    ASSERT_NE(sized, parts.end());
    (*sized)["size"] = "big";
    // Spoiling replaces a value and removes nothing, so this count still includes the bad part.
    // With 25 parts in the file, 24 must remain.
    const size_t count = parts.size();
    const content::BikeReadResult result = BikeFile::read(bike.dump(), "Bike5.json");
    ASSERT_TRUE(result.bike);
    EXPECT_EQ(result.bike->looks.parts.size(), count - 1);
}

// Expected values come from the same file, parsed separately, so retuning bike 0 needs no change
// here. What is tested is that each number lands in the right field.
TEST(BikeFileTest, BikeZeroReadsCleanWithTheNumbersOfItsFile) {
    const json file = shippedBike0();
    // Goes through the reader's own file access, where the other tests hand it text already in
    // memory.
    const content::BikeReadResult result =
        BikeFile::readFile(content::BikeLibrary::fileOf(content::BikeLibrary::shippedFolder(), 0));
    ASSERT_TRUE(result.bike);
    EXPECT_TRUE(result.messages.empty()) << ::testing::PrintToString(result.messages);
    const BikeTuning& t = result.bike->tuning;
    // The JSON number is narrowed to float before comparing. Left as a double, a value such as 0.1
    // would differ from the float in the tuning and the exact comparison would fail.
    EXPECT_EQ(t.mass, file["body"]["mass"].get<float>());
    EXPECT_EQ(t.GearRatio.size(), file["controller"]["GearRatio"].size());
    EXPECT_EQ(t.spring.damper, file["wheels"]["damper"].get<float>());
    EXPECT_EQ(t.sidewaysFriction.asymptoteValue, file["wheels"]["sidewaysFriction"]["asymptoteValue"].get<float>());
    // Equal counts mean that no part was left out on the way.
    EXPECT_EQ(result.bike->looks.parts.size(), file["looks"]["parts"].size());
    EXPECT_GE(content::BikeLibrary::shippedCount(), 1);
}

// A refused file in the middle keeps its index: the bikes after it stay where the garage put them.
TEST(BikeFileTest, ARefusedBikeKeepsItsPlaceInTheContainer) {
    // The refusal below is provoked on purpose, so its log lines are kept off the console. They
    // can still be searched, as the end of the test does.
    engine::Log::setEcho(false);
    engine::EngineHost host(engine::EngineHostOptions::bare());
    // The process id keeps test runs going on at the same time from writing into each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("flipline-bike-folder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Only the middle file is broken, with a good one on each side, so a skipped slot would show
    // as a shift of the last bike.
    json broken = shippedBike0();
    broken.erase("wheels");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before buildModels reads them.
    std::ofstream(content::BikeLibrary::fileOf(dir, 0)) << shippedBike0().dump();
    std::ofstream(content::BikeLibrary::fileOf(dir, 1)) << broken.dump();
    std::ofstream(content::BikeLibrary::fileOf(dir, 2)) << shippedBike0().dump();
    engine::GameObject* container = engine::GameObject::create("PlayerBike");
    content::BikeLibrary::buildModels(*container, dir);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the folder behind. The models are already built by now.
    fs::remove_all(dir);
    // The refused bike still counts as a child. This must hold before the loop asks for children 0
    // to 2.
    ASSERT_EQ(container->childCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(container->child(i)->name(), i == 1 ? "Bike1" : "Bike0") << i; // the copies keep bike 0's name
        // The slot of the refused bike is there but has no controller, which is how it differs
        // from a bike that can be ridden.
        EXPECT_EQ(container->child(i)->getComponent<BikeController>() != nullptr, i != 1) << i;
        // Holds for all three, the refused one included: building the models switches none of them
        // on.
        EXPECT_FALSE(container->child(i)->activeSelf()) << i;
    }
    // The log must carry the reader's message with the name of the file in the folder, and also
    // say what it means for the bike.
    EXPECT_TRUE(engine::Log::contains("Bike1.json: /wheels: expected an object (missing)"));
    EXPECT_TRUE(engine::Log::contains("cannot be ridden"));
}

} // namespace
} // namespace content_test
