// Every component type a template file can name, checked through its own field
// table: each field survives Instantiate, and a bad value in any field is one
// message naming the file and the JSON path while the rest of the entry loads.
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

#include <gtest/gtest.h>

using namespace engine;

namespace {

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
    /// An inactive template (nothing in it runs, in the copy neither) holding one component of `type`
    /// read from `entry`, and a child "Target" with a picture for references to point at.
    static std::unique_ptr<GameObject> templateWith(const std::string& type, const std::string& entry = "") {
        return TemplateFile::fromJson(R"({"version": 1, "name": "Probe", "active": false, "components": [{"type": ")" + type +
                                          "\"" + (entry.empty() ? "" : ", " + entry) +
                                          R"(}], "children": [{"name": "Target", "components": [{"type": "Image"}]}]})",
                                      "types.json");
    }
    /// The types whose class reads, copies and dumps through a table of its own.
    static std::vector<std::string> tableTypes() {
        std::vector<std::string> out;
        for (const std::string& type : TemplateFile::registeredTypes()) {
            auto templ = templateWith(type);
            const Component& c = *templ->components().back();
            if (c.fields().describes(typeid(c))) out.push_back(type);
        }
        return out;
    }
    EngineHost host;
};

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

TEST_F(RegisteredTypesTest, InstantiateCopiesEveryFieldOfEveryType) {
    for (const std::string& type : tableTypes()) {
        SCOPED_TRACE(type);
        auto templ = templateWith(type);
        Component& original = *templ->components().back();
        GameObject& target = *templ->findChild("Target");
        const std::vector<FieldPtr>& fields = original.fields().fields();
        for (const FieldPtr& f : fields) {
            if (f->inData()) EXPECT_TRUE(f->vary(original, target)) << f->name() << " could not be given another value";
        }
        GameObject* copy = instantiate(*templ);
        ASSERT_EQ(copy->components().size(), templ->components().size());
        const Component& copied = *copy->components().back();
        for (const FieldPtr& f : fields) {
            if (!f->inData()) continue;
            std::string copiedText = f->write(copied).dump();
            for (size_t at; (at = copiedText.find("Probe(Clone)")) != std::string::npos;) copiedText.replace(at, 12, "Probe");
            EXPECT_EQ(copiedText, f->write(original).dump()) << f->name();
        }
        destroy(copy);
    }
}

TEST_F(RegisteredTypesTest, ABadValueInAnyFieldIsOneMessageAndTheRestLoads) {
    // An object with a stray member is wrong for every kind of field: numbers, flags, texts,
    // vectors, colours, enums, references, lists, and structs (which name the stray member).
    for (const std::string& type : tableTypes()) {
        auto templ = templateWith(type);
        const Component& made = *templ->components().back();
        for (const FieldPtr& f : made.fields().fields()) {
            if (!f->inData() || f->name() == "enabled") continue;
            SCOPED_TRACE(type + "." + f->name());
            Log::clear();
            auto loaded = templateWith(type, "\"" + f->name() + R"(": {"stray": []}, "enabled": false)");
            ASSERT_NE(loaded, nullptr);
            const Component& c = *loaded->components().back();
            EXPECT_TRUE(Log::contains("types.json: /components/0/" + f->name() + ": "))
                << (Log::recent().empty() ? "no message" : Log::recent().back());
            EXPECT_EQ(Log::recent().size(), 1u) << Log::recent().back();
            EXPECT_EQ(f->write(c), f->write(made)) << "the field keeps its value";
            EXPECT_FALSE(c.enabled()) << "the next field still reads";
        }
    }
}

TEST_F(RegisteredTypesTest, NamedBadValuesPerType) {
    struct Case {
        std::string type;
        std::string entry;
        std::string message;
    };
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
        Log::clear();
        auto templ = templateWith(c.type, c.entry);
        ASSERT_NE(templ, nullptr);
        EXPECT_EQ(templ->components().size(), 1u) << "the component is still made";
        EXPECT_TRUE(Log::contains(c.message)) << (Log::recent().empty() ? "no message" : Log::recent().back());
    }
}

} // namespace
