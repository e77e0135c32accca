// The components around the ride in template files: every field a file can
// set survives Instantiate, and a bad value is one message naming the place.
#include "game/bike/BikeTemplateTypes.h"
#include "game/play/PlayTemplateTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/UiTemplateTypes.h"
#include "tests/support/RegisteredTypeSweep.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs two shared sweeps over the ride's component types, given by their template names: one for
// copying fields through Instantiate, one for reporting bad values. The types must be registered
// before a sweep looks them up, which SetUp does once the host member exists.
class RideLifeTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        UiTemplateTypes::registerAll(); // the probe's target carries a picture
        BikeTemplateTypes::registerAll();
        PlayTemplateTypes::registerAll();
    }
    const std::vector<std::string> types{"BikeRotationScript", "BikeAudio",      "BikeSkid",
                                         "SkidMarksDestr",     "RagdollView",    "RagdollRest",    "AnimWinCharactorScripts",
                                         "ViewPlayerAnimControler", "carScript", "RideSounds",
                                         "RiderPose",          "SpeedoMeter",    "CameraRotateSwitcher",
                                         "InspectCamera",      "MusicDucking"};
    EngineHost host{EngineHostOptions::bare()};
};

TEST_F(RideLifeTypesTest, InstantiateCopiesEveryField) {
    for (const std::string& type : types) {
        auto templ = test_support::templateWith(type);
        ASSERT_NE(templ, nullptr) << type;
        const Component& made = *templ->components().back();
        // A component could otherwise answer with a field table inherited from its base. The sweep
        // would then compare the base's fields alone and pass, although the type's own fields were
        // missing from the table.
        ASSERT_TRUE(made.fields().describes(typeid(made))) << type << " has no table of its own";
    }
    test_support::expectInstantiateCopiesEveryField(types);
}

// The sweep takes the same list, so a component added to it is covered by both tests.
TEST_F(RideLifeTypesTest, ABadValueIsOneMessageAndTheRestLoads) {
    test_support::expectABadValueIsOneMessage(types);
}

} // namespace
