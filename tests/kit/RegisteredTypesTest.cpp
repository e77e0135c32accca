// Every engine component type a template file can name, checked through its own
// field table (tests/support/RegisteredTypeSweep.h), and a named bad value per type.
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateFile.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/KitTemplateTypes.h"
#include "platform/physics/PhysicsTemplateTypes.h"
#include "platform/render/RenderTemplateTypes.h"
#include "platform/ui/UiTemplateTypes.h"
#include "tests/support/RegisteredTypeSweep.h"

#include <gtest/gtest.h>

using namespace engine;
using test_support::tableTypes;
using test_support::templateWith;

namespace {

// Registers the four groups of template types before each test, so registration runs again for
// every test in the process and has to tolerate that. The log is cleared too, because the checks
// below look for messages in it.
class RegisteredTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        UiTemplateTypes::registerAll();
        PhysicsTemplateTypes::registerAll();
        RenderTemplateTypes::registerAll();
        KitTemplateTypes::registerAll();
    }
    EngineHost host;
};

// Checks only that the named types are present, so adding a type needs no change here, while
// renaming or dropping one of these fails with its name.
TEST_F(RegisteredTypesTest, PhysicsRenderAndKitTypesAreRegistered) {
    const std::vector<std::string> types = tableTypes();
    for (const char* expected : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                                 "WheelCollider", "HingeJoint", "FixedJoint", "CharacterJoint", "MeshRenderer", "Light",
                                 "Camera", "Water", "Sky", "TrailRenderer", "ParticleSystem", "FollowCamera",
                                 "CameraShake", "RiderAnimation", "StarReveal", "EffectPlayer", "EngineSoundSynth",
                                 "AudioSource", "Button", "Slider"}) {
        EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected;
    }
}

// The type list comes from the registered tables themselves, so a newly registered type is covered
// without editing this test. The next test works the same way.
TEST_F(RegisteredTypesTest, InstantiateCopiesEveryFieldOfEveryType) {
    test_support::expectInstantiateCopiesEveryField(tableTypes());
}

TEST_F(RegisteredTypesTest, ABadValueInAnyFieldIsOneMessageAndTheRestLoads) {
    test_support::expectABadValueIsOneMessage(tableTypes());
}

// Each case builds a template with one component from a single JSON member and looks for a piece
// of text in the log. Messages are matched as substrings, so some stop before a list of accepted
// names that may grow.
TEST_F(RegisteredTypesTest, NamedBadValuesPerType) {
    struct Case {
        std::string type;
        std::string entry;
        std::string message;
    };
    // Index 0 in the paths is the only component of the probe object. The cases rely on the
    // helper's template having an object 'Target' without a Rigidbody and none called 'Bike': the
    // first gives a wrong-kind message, the second a missing-path message. The mass case names the
    // object instead of a path, since the value is a proper number that is out of range.
    const Case cases[] = {
        {"Rigidbody", R"("interpolation": "Smooth")", R"(/components/0/interpolation: expected one of None, Interpolate, not "Smooth")"},
        {"Rigidbody", R"("mass": -3)", "mass -3 on 'Probe' must be a positive number of kg"},
        {"BoxCollider", R"("size": [1, 2])", "/components/0/size: expected 3 numbers, not [1,2]"},
        {"CapsuleCollider", R"("direction": "W")", R"(/components/0/direction: expected one of X, Y, Z, not "W")"},
        {"WheelCollider", R"("forwardFriction": {"stifness": 2})", "/components/0/forwardFriction: unknown member 'stifness'"},
        {"HingeJoint", R"("connectedBody": "Target")", "/components/0/connectedBody: 'Target' has no Rigidbody"},
        {"Light", R"("color": "orange")", R"(/components/0/color: expected "#RRGGBB" or "#RRGGBBAA", not "orange")"},
        {"Camera", R"("fieldOfVeiw": 50)", "/components/0/fieldOfVeiw: Camera has no field 'fieldOfVeiw'"},
        {"MeshCollider", R"("mesh": {"shape": "ramp", "slope": 3})", "/components/0/mesh: a ramp has no setting 'slope'"},
        {"MeshRenderer", R"("mesh": "cube")", "/components/0/mesh: unknown shape 'cube' (expected box, capsule"},
        {"MeshRenderer", R"("material": "chrome")", "/components/0/material: no look named 'chrome'"},
        {"FollowCamera", R"("target": "Bike")", "/components/0/target: no object at path 'Bike'"},
        {"EngineSoundSynth", R"("timbre": "V8")", R"(/components/0/timbre: expected one of Single, Twin, Four, TwoStroke, not "V8")"},
        {"StarReveal", R"("stars": "Target")", R"(/components/0/stars: expected a list of an object path)"},
        {"AudioSource", R"("clip": "Horn")", "/components/0/clip: no sound named 'Horn' (expected one of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.entry);
        // Clearing per case keeps a message from an earlier entry from satisfying this one.
        Log::clear();
        auto templ = templateWith(c.type, c.entry);
        // A null template ends the whole test, because the next line dereferences it; the other
        // checks let the remaining cases run.
        ASSERT_NE(templ, nullptr);
        EXPECT_EQ(templ->components().size(), 1u) << "the component is still made";
        // The last logged message is printed on failure; the empty check comes first because
        // back() on an empty container is undefined.
        EXPECT_TRUE(Log::contains(c.message)) << (Log::recent().empty() ? "no message" : Log::recent().back());
    }
}

} // namespace
