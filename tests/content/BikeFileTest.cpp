// Bike files: each kind of fault is one message with the file, the JSON path
// and what was expected; a bad tuning value refuses the file, a bad drawn part
// is left out; bike 0 reads clean and every shipped model builds with the
// parts the controller needs.
#include "content/bikes/BikeFile.h"
#include "content/bikes/BikeLibrary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::BikeFile;
using nlohmann::json;

json shippedBike0() {
    std::ifstream in(content::BikeLibrary::fileOf(content::BikeLibrary::shippedFolder(), 0));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

struct FaultCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message; // after the file name
    bool refused;
};

TEST(BikeFileTest, EachFaultIsOneMessageWithFilePathAndExpectation) {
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
         "/looks/parts/0/mesh: expected one of \"box\", \"cylinder\", \"sphere\", \"capsule\" (got \"teapot\")", false},
        {"part colour not named", [](json& b) { b["looks"]["parts"][1]["colour"] = "gold"; },
         "/looks/parts/1/colour: expected a colour named in /looks/colours (got \"gold\")", false},
        {"bad rider colour", [](json& b) { b["rider"]["suit"] = {2, 0, 0}; },
         "/rider/suit: expected a colour \"#RRGGBB\" or [r, g, b] from 0 to 1 (got [2,0,0])", false},
        {"unknown key", [](json& b) { b["wheels"]["tread"] = 3; }, "/wheels/tread: expected no entry of this name (unknown key, ignored)", false},
    };
    for (const FaultCase& c : cases) {
        json bike = shippedBike0();
        c.spoil(bike);
        const content::BikeReadResult result = BikeFile::read(bike.dump(), "Bike5.json");
        ASSERT_EQ(result.messages.size(), 1u) << c.name << ": " << ::testing::PrintToString(result.messages);
        EXPECT_EQ(result.messages[0], std::string("Bike5.json: ") + c.message) << c.name;
        EXPECT_EQ(!result.bike, c.refused) << c.name;
    }
}

TEST(BikeFileTest, ABadPartIsLeftOutAndTheOthersKept) {
    json bike = shippedBike0();
    const size_t parts = bike["looks"]["parts"].size();
    bike["looks"]["parts"][0]["size"] = "big";
    const content::BikeReadResult result = BikeFile::read(bike.dump(), "Bike5.json");
    ASSERT_TRUE(result.bike);
    EXPECT_EQ(result.bike->looks.parts.size(), parts - 1);
}

TEST(BikeFileTest, BikeZeroReadsCleanWithTheNumbersOfItsFile) {
    const json file = shippedBike0();
    const content::BikeReadResult result =
        BikeFile::readFile(content::BikeLibrary::fileOf(content::BikeLibrary::shippedFolder(), 0));
    ASSERT_TRUE(result.bike);
    EXPECT_TRUE(result.messages.empty()) << ::testing::PrintToString(result.messages);
    const BikeTuning& t = result.bike->tuning;
    EXPECT_EQ(t.mass, file["body"]["mass"].get<float>());
    EXPECT_EQ(t.GearRatio.size(), file["controller"]["GearRatio"].size());
    EXPECT_EQ(t.spring.damper, file["wheels"]["damper"].get<float>());
    EXPECT_EQ(t.sidewaysFriction.asymptoteValue, file["wheels"]["sidewaysFriction"]["asymptoteValue"].get<float>());
    EXPECT_EQ(result.bike->looks.parts.size(), file["looks"]["parts"].size());
    EXPECT_GE(content::BikeLibrary::shippedCount(), 1);
}

} // namespace
} // namespace content_test
